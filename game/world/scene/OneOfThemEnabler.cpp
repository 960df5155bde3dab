#include "game/world/scene/OneOfThemEnabler.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/Ext.h"

namespace game {

void OneOfThemEnabler::OnEnable() {
    if (_objectParams.empty()) return;
    std::vector<int> weights;
    weights.reserve(_objectParams.size());
    int sum = 0;
    for (const ObjectParam& param : _objectParams) {
        // A missing object can never be shown, and a negative weight would shift
        // the other entries' intervals; both simply take no part in the draw.
        weights.push_back(param.Object ? std::max(param.Weight, 0) : 0);
    }
    const int count = static_cast<int>(weights.size());
    if (_prevIndex >= 0 && _prevIndex < count && _doNotUsePrevious && count > 1) weights[_prevIndex] = 0;
    for (int w : weights)
        sum += w;
    if (sum <= 0) {
        eng::Log::Error("OneOfThemEnabler on " + GameObject().Name() + " ERROR. Weights sum is 0!!");
        return;
    }
    const int chosen = MathExt::GetRandomWeightedItemIndex(weights);
    for (int i = 0; i < count; ++i) {
        if (eng::GameObject* object = _objectParams[i].Object.Get()) object->SetActive(i == chosen);
    }
    _prevIndex = chosen;
}

}  // namespace game

// Each time it is enabled, shows one of several decorations drawn by weight
// and hides the others; optionally never the same one twice in a row.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace game {

class OneOfThemEnabler : public eng::Component {
public:
    struct ObjectParam {
        eng::Ref<eng::GameObject> Object;
        /// Relative chance of being shown; negative counts as 0. [Limit: >= 0]
        int Weight = 1;
        void Reflect(eng::Fields& f) {
            f("Object", Object);
            f("Weight", Weight);
        }
    };

    void OnEnable() override;
    void Reflect(eng::Fields& f) override {
        f("_objectParams", _objectParams);
        f("_doNotUsePrevious", _doNotUsePrevious);
    }

    /// The entry shown last, -1 before the first draw.
    int PreviousIndex() const { return _prevIndex; }

private:
    std::vector<ObjectParam> _objectParams;
    bool _doNotUsePrevious = false;
    int _prevIndex = -1;
};

}  // namespace game

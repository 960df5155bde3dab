// Shows a root exactly while the number of enemies alive in the session's
// chunk lies in an inclusive range; (0, 0) shows it while none is alive,
// also before the first one spawns.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2Int.h"

namespace game {

class Chunk;

class EnableOnEnemiesCount : public eng::Component {
public:
    void OnCreate() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override {
        f("_enablingRoot", _enablingRoot);
        f("_enemiesCountRange", _enemiesCountRange);
    }

private:
    void Follow(const Chunk* chunk);
    void Apply(int aliveCount);

    eng::Ref<eng::GameObject> _enablingRoot;
    /// Inclusive minimum (x) and maximum (y) of alive enemies. [Units: enemies]
    eng::Vector2Int _enemiesCountRange;
    eng::SubscriptionGroup _compositeDisposable;
    eng::SubscriptionGroup _enemiesCountCompositeDisposable;
};

}  // namespace game

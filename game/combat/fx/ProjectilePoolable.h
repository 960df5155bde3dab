// The visible part of a flying missile (a glowing slug with a trail). The
// missile moves it; it plays its particles while rented and is wiped clean of
// particles and trail points when returned.
#pragma once

#include "game/core/PoolableObject.h"

namespace game {

class ProjectilePoolable : public PoolableObject {
public:
    void OnAfterRentFromPool() override;
    void OnBeforeReturnToPool() override;
};

}  // namespace game

/*
 * Turns the object by speed times frame time: 90 degrees/s over 0.02 s gives 1.8 degrees.
 */
#include "game/world/scene/RotateObject.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

void RotateObject::Update() {
    if (IsPause || _speed == eng::Vector3::Zero()) return;
    Transform().Rotate(_speed * eng::Time::DeltaTime());
}

}  // namespace game

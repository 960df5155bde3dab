// Every engine module's component types, as the game registers them, for tests that load the
// shipped game scene (its templates name physics, navigation, animation and camera types).
#pragma once

#include "engine/anim/AnimTypes.h"
#include "engine/camera/CameraTypes.h"
#include "engine/joystick/JoystickTypes.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/spline/SplineTypes.h"
#include "game/core/GameLayers.h"

namespace game::testing {

/// The types UiSceneTest does not register already, the animation asset kinds and the game's
/// layer table.
inline void RegisterGameSceneTypes(eng::AssetDatabase& assets) {
    eng::RegisterAnimTypes();
    eng::RegisterCameraTypes();
    eng::RegisterNavTypes();
    eng::RegisterPhysicsTypes();
    eng::RegisterSplineTypes();
    eng::RegisterJoystickTypes();
    eng::RegisterAnimationKinds(assets);
    GameLayers::Install(assets);
}

}  // namespace game::testing

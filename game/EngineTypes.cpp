/*
 * Calls one registration function for each engine module, so a module whose types appear in game
 * content needs both its include and its call here. No state is kept in this function; that it can
 * be repeated rests on the functions it calls.
 */
#include "game/EngineTypes.h"

#include "engine/anim/AnimTypes.h"
#include "engine/assets/AssetTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/camera/CameraTypes.h"
#include "engine/joystick/JoystickTypes.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/spline/SplineTypes.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/UiTypes.h"

namespace game {

void RegisterEngineTypes() {
    eng::RegisterAnimTypes();
    eng::RegisterAssetTypes();
    eng::RegisterAudioTypes();
    eng::RegisterCameraTypes();
    eng::RegisterNavTypes();
    eng::RegisterPhysicsTypes();
    eng::RegisterRenderTypes();
    eng::RegisterSplineTypes();
    eng::RegisterTweenTypes();
    eng::RegisterUiTypes();
    eng::RegisterJoystickTypes();
}

}  // namespace game

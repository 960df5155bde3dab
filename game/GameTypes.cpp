#include "game/GameTypes.h"

#include "game/actors/ActorsTypes.h"
#include "game/camera/CameraTypes.h"
#include "game/combat/events/GameEventsTypes.h"
#include "game/core/CoreTypes.h"
#include "game/input/InputTypes.h"
#include "game/services/ServicesTypes.h"
#include "game/ui/UiTypes.h"
#include "game/world/WorldTypes.h"

namespace game {

void RegisterGameTypes() {
    RegisterCoreTypes();
    RegisterActorsTypes();
    RegisterGameEventsTypes();
    RegisterGameCameraTypes();
    RegisterInputTypes();
    RegisterServicesTypes();
    RegisterUiTypes();
    RegisterWorldTypes();
}

}  // namespace game

/*
 * Calls one registration function for each area of the game; weapons and combat events have calls
 * of their own beside the combat one.
 */
#include "game/GameTypes.h"

#include "game/actors/ActorsTypes.h"
#include "game/ai/AiTypes.h"
#include "game/camera/CameraTypes.h"
#include "game/combat/CombatTypes.h"
#include "game/combat/events/GameEventsTypes.h"
#include "game/combat/weapons/WeaponTypes.h"
#include "game/core/CoreTypes.h"
#include "game/input/InputTypes.h"
#include "game/services/ServicesTypes.h"
#include "game/shop/ShopTypes.h"
#include "game/ui/UiTypes.h"
#include "game/world/WorldTypes.h"

namespace game {

void RegisterGameTypes() {
    RegisterCoreTypes();
    RegisterActorsTypes();
    RegisterAiTypes();
    RegisterCombatTypes();
    RegisterWeaponTypes();
    RegisterGameEventsTypes();
    RegisterGameCameraTypes();
    RegisterInputTypes();
    RegisterServicesTypes();
    RegisterShopTypes();
    // Inside this namespace the name means the game's own function; the engine's namesake is
    // called from RegisterEngineTypes.
    RegisterUiTypes();
    RegisterWorldTypes();
}

}  // namespace game

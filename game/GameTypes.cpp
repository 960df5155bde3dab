#include "game/GameTypes.h"

#include "game/core/CoreTypes.h"
#include "game/services/ServicesTypes.h"
#include "game/ui/UiTypes.h"

namespace game {

void RegisterGameTypes() {
    RegisterCoreTypes();
    RegisterServicesTypes();
    RegisterUiTypes();
}

}  // namespace game

#include "game/ui/UiTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/ui/FadeScreen.h"
#include "game/ui/UIManager.h"

namespace game {

void RegisterUiTypes() {
    using eng::TypeRegistry;
    TypeRegistry::Component<UIManager>("UIManager");
    TypeRegistry::Component<FadeScreen>("FadeScreen");
}

}  // namespace game

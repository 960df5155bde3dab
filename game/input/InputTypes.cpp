/*
 * Enters the component classes of drawing and steering input in the engine's type registry, each
 * under a string name. The single function makes one call per class and keeps no state of its own,
 * so a new component of this kind needs both its include and a line here.
 */
#include "game/input/InputTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/input/DrawGestureHint.h"
#include "game/input/DrawScreen.h"
#include "game/input/InputDrawer.h"
#include "game/input/InputManager.h"
#include "game/input/JoystickSwitcher.h"
#include "game/input/MovingPointsController.h"
#include "game/input/PathDrawer.h"
#include "game/input/SplineDrawInput.h"
#include "game/input/SplineDrawPointer.h"
#include "game/input/StrokeFeedback.h"
#include "game/input/TrailCleaner.h"
#include "game/input/WrongInputDrawer.h"
#include "game/input/WrongPathDrawer.h"

namespace game {

// Each name is passed apart from its class and matches it letter for letter today. Renaming a
// class leaves the registered string as it was, so the two have to be changed together.
void RegisterInputTypes() {
    using eng::TypeRegistry;
    TypeRegistry::Component<InputManager>("InputManager");
    TypeRegistry::Component<MovingPointsController>("MovingPointsController");
    TypeRegistry::Component<JoystickSwitcher>("JoystickSwitcher");
    TypeRegistry::Component<SplineDrawInput>("SplineDrawInput");
    TypeRegistry::Component<SplineDrawPointer>("SplineDrawPointer");
    TypeRegistry::Component<InputDrawer>("InputDrawer");
    TypeRegistry::Component<PathDrawer>("PathDrawer");
    TypeRegistry::Component<WrongInputDrawer>("WrongInputDrawer");
    TypeRegistry::Component<WrongPathDrawer>("WrongPathDrawer");
    TypeRegistry::Component<TrailCleaner>("TrailCleaner");
    TypeRegistry::Component<DrawScreen>("DrawScreen");
    TypeRegistry::Component<StrokeFeedback>("StrokeFeedback");
    TypeRegistry::Component<DrawGestureHint>("DrawGestureHint");
}

}  // namespace game

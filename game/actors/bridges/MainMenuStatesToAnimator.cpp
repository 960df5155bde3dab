#include "game/actors/bridges/MainMenuStatesToAnimator.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "game/ui/MainMenuManager.h"

namespace game {

void MainMenuStatesToAnimator::OnCreate() {
    ParamsToAnimatorBase::OnCreate();
    // The menu's manager is one per scene, looked up the way the menu's own screens find it.
    if (eng::Engine* engine = eng::Engine::Current())
        _mainMenuManager.Reset(engine->ActiveScene().FindObjectOfType<MainMenuManager>(true));
    if (MainMenuManager* menu = _mainMenuManager.Get()) {
        menu->State()
            .Subscribe([this](const MainMenuStates& state) { SetInteger(_keyName, static_cast<int>(state)); })
            .AddTo(_compositeDisposable);
    }
}

}  // namespace game

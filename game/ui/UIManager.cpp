#include "game/ui/UIManager.h"

#include "engine/core/Engine.h"

namespace game {

FadeScreen* UIManager::GetFadeScreen() {
    if (!_fadeScreen) {
        if (eng::Engine* engine = eng::Engine::Current()) {
            _fadeScreen.Reset(engine->ActiveScene().FindObjectOfType<FadeScreen>(true));
        }
    }
    return _fadeScreen.Get();
}

}  // namespace game

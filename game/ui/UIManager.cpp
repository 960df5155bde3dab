/*
 * Finds the scene's UI parts on demand through one shared template, which fills a cached reference
 * and reuses it while it still resolves.
 */
#include "game/ui/UIManager.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "game/actors/healthbar/HealthBarController.h"
#include "game/ui/PopupManager.h"

namespace game {
namespace {

// With no current engine the cache stays empty and nullptr is returned, so a later call tries
// again.
template <class T>
T* FindInScene(eng::Ref<T>& cache) {
    if (!cache) {
        if (eng::Engine* engine = eng::Engine::Current())
            cache.Reset(engine->ActiveScene().FindObjectOfType<T>(true));
    }
    return cache.Get();
}

}  // namespace

void UIManager::Reflect(eng::Fields& f) {
    f("Camera", _camera);
}

FadeScreen* UIManager::GetFadeScreen() {
    return FindInScene(_fadeScreen);
}

PopupManager* UIManager::GetPopupManager() {
    return FindInScene(_popupManager);
}

HealthBarController* UIManager::GetHealthBarController() {
    return FindInScene(_healthBarController);
}

}  // namespace game

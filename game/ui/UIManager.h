// The entry point to the scene's UI parts; each lookup is cached and searched
// again when the cached one is gone.
#pragma once

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "game/core/Singleton.h"
#include "game/ui/FadeScreen.h"

namespace eng {
class Camera;
}

namespace game {

class HealthBarController;
class PopupManager;

class UIManager : public Singleton<UIManager> {
public:
    void Reflect(eng::Fields& f) override;

    FadeScreen* GetFadeScreen();
    PopupManager* GetPopupManager();
    HealthBarController* GetHealthBarController();
    /// The UI camera, for screen-to-viewport conversions (nullptr when none is authored).
    eng::Camera* Camera() const { return _camera.Get(); }

private:
    eng::Ref<eng::Camera> _camera;
    eng::Ref<FadeScreen> _fadeScreen;
    eng::Ref<PopupManager> _popupManager;
    eng::Ref<HealthBarController> _healthBarController;
};

}  // namespace game

// Base of the full-screen layers (main menu, level start, game, result ...):
// a screen shows and hides its content by itself as the session enters and
// leaves the states it lists, reports itself to analytics when shown, and can
// fade a backdrop in behind its content. Screens live for the whole scene.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/rx/Routine.h"
#include "engine/rx/Subscription.h"
#include "game/core/GameStates.h"

namespace eng {
class Canvas;
class CanvasGroup;
class CanvasScaler;
}  // namespace eng

namespace game {

class GameManager;

class ScreenBase : public eng::Component {
public:
    void OnCreate() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

    /// Active, content shown, unlocked; reports the screen to analytics.
    virtual void OnShow();
    /// Inactive, locked, content hidden.
    virtual void OnHide();

    /// Runs the backdrop fade over duration seconds of unscaled time: towards
    /// opaque, or back to clear (and then off) when inverceDuration is set.
    void Fade(float duration, bool inverceDuration);
    void FadeCancel();
    /// Stops any fade and sets the backdrop fully opaque or clear.
    void FadeEnabled(bool enabled);
    void HideContent(bool hide);

    const std::string& ScreenName() const { return _screenName; }
    bool IsActive() const { return _isActive; }
    bool IsLocked() const { return _isLocked; }
    /// A delayed show is waiting for the backdrop fade.
    bool ShowPending() const { return !_fadeDelay.IsDisposed(); }
    eng::GameObject* Root() const { return _root.Get(); }
    /// The backdrop made for _useFade (nullptr without).
    eng::CanvasGroup* Backdrop() const { return _fadeGroup.Get(); }
    const std::vector<GameStates>& ShowOnGameStates() const { return _showOnGameStates; }

    /// How the screen reacts to one published state (the session's state-change stream).
    void OnGameStateChanged(GameStates state);

protected:
    virtual void OnContentHide(bool isHide);
    GameManager* Manager();
    void SetLocked(bool locked) { _isLocked = locked; }

    bool _isActive = false;
    bool _isLocked = false;

private:
    void CreateBackdrop();
    eng::Routine FadeRoutine(float duration, bool inverse);
    void SetBackdropAlpha(float alpha);
    bool IsShownIn(GameStates state) const;

    std::string _screenName;
    eng::Ref<eng::GameObject> _root;
    std::vector<GameStates> _showOnGameStates;
    bool _useFade = false;
    eng::Color _fadeColor{0, 0, 0, 0.6f};
    float _fadeTime = 0.25f;    ///< Seconds (unscaled) of the backdrop fade before the content shows.
    float _unfadeTime = 0.25f;  ///< Seconds (unscaled) of the fade back when the screen hides.

    eng::Subscription _fadeDelay;
    GameStates _prevGameState = GameStates::None;
    eng::Ref<eng::CanvasGroup> _fadeGroup;
    eng::Subscription _fadeRoutine;
    eng::Ref<eng::Canvas> _canvas;
    eng::Ref<eng::CanvasScaler> _canvasScaler;
    eng::Ref<GameManager> _gameManager;
};

}  // namespace game

// Base of the popups (settings, shop, gear ...): a panel the popup manager
// builds from its template, opens on top of its stack and destroys when it
// closes. The close button asks the manager to close this popup, after an
// optional delay during which the popup takes no more input.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/EventList.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/rx/Subscription.h"

namespace eng {
class Button;
}

namespace game {

class GameManager;
class PopupManager;

class PopupBase : public eng::Component {
public:
    void OnCreate() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

    /// Shows the visual root, then OnOpened.
    void Open();
    /// OnClosing, then the close actions in the order they were added, then hides the visual root.
    void Close();
    /// Reports the popup to analytics as a screen.
    virtual void OnOpened();
    virtual void OnClosing() {}
    /// Runs once at every Close, after the authored close actions.
    void AddInCloseAction(std::function<void()> action);
    /// The close button's action (also bindable): closes this popup once, after the delay.
    void OnClosePressed();

    bool IsInputAvailable() const { return !_isClosing && _isOpened; }
    bool IsOpened() const { return _isOpened; }
    eng::Button* CloseButton() const { return _closeButton.Get(); }
    const std::string& PopupName() const { return _popupName; }

protected:
    GameManager* Manager();
    PopupManager* GetPopupManager();

private:
    std::string _popupName;
    eng::Ref<eng::Button> _closeButton;
    eng::Ref<eng::GameObject> _visualRoot;
    float _delayBeforeClosing = 0;  ///< Seconds of scaled game time between the close press and the close.
    eng::Ref<PopupManager> _popupManager;
    eng::Ref<GameManager> _gameManager;
    eng::Subscription _closeDelay;
    bool _isOpened = false;
    bool _isClosing = false;
    eng::EventList _actionsOnClose;  ///< Authored, e.g. a menu-state switch back to Main.
    std::vector<std::function<void()>> _codeActionsOnClose;
};

}  // namespace game

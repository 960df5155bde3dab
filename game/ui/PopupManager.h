// The stack of open popups: builds a popup from its template on request (or
// when the main-menu state asks for one), keeps the newest on top, and
// destroys a popup when it closes; popups are not pooled.
#pragma once

#include <optional>
#include <typeindex>
#include <vector>

#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/rx/EventStream.h"
#include "game/ui/MainMenuStates.h"
#include "game/ui/PopupBase.h"
#include "game/ui/PopupManagerConfig.h"

namespace game {

class MainMenuManager;

/// A popup type: the exact class of the popup component on a template's root.
using PopupType = std::type_index;

class PopupManager : public eng::Component {
public:
    void OnStart() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override { f("_config", _config); }

    /// The popup on top when it is exactly of type; otherwise a new one built from the first
    /// template of that type, pushed and opened. nullptr (and an error) without such a template.
    /// The opened stream hears of the type whenever the popup was not already on top.
    PopupBase* ShowPopup(PopupType type);
    template <class T>
    T* ShowPopup() {
        return dynamic_cast<T*>(ShowPopup(PopupType(typeid(T))));
    }
    /// Closes and destroys the popup on top; nothing when none is open.
    void CloseCurrentPopup();
    /// Closes and destroys this popup wherever it is in the stack; nothing when it is not in it.
    void ClosePopup(PopupBase& popup);
    bool IsPopupIsOpened(PopupType type) const;
    /// The popup on top, or nullptr.
    PopupBase* GetOpenedPopup() const;
    bool IsAnyPopupOpened() const { return GetOpenedPopup() != nullptr; }
    /// The type of the popup of the first state entry for state, or nothing.
    std::optional<PopupType> GetPopupTypeForState(MainMenuStates state) const;
    /// The type of the popup component on a template's root, or nothing when it has none.
    static std::optional<PopupType> TypeOfTemplate(eng::GameObject& popupTemplate);

    const eng::EventStream<PopupType>& OnPopupOpened() const { return _popupOpened; }
    const eng::EventStream<PopupType>& OnPopupClosed() const { return _popupClosed; }
    /// The open popups, bottom first (closed or destroyed ones are dropped).
    std::vector<PopupBase*> OpenPopups() const;

private:
    void CloseAt(size_t index);
    void PruneDestroyed();

    eng::AssetRef<PopupManagerConfig> _config;
    eng::EventStream<PopupType> _popupOpened;
    eng::EventStream<PopupType> _popupClosed;
    std::vector<eng::Ref<PopupBase>> _popups;  ///< Back = top.
    eng::Ref<MainMenuManager> _mainMenuManager;
};

}  // namespace game

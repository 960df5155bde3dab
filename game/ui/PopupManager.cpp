/*
 * Keeps the open popups as a stack in _popups, last entry on top, and tells them apart by their
 * runtime C++ type. ShowPopup finds the template of the wanted type, instantiates it under this
 * transform, pushes it and opens it; CloseAt takes one off again. Menu states open popups by the
 * same path once OnStart has subscribed. The Refs can become empty, so showing and closing prune
 * the stack first, and the queries skip empty entries.
 */
#include "game/ui/PopupManager.h"

#include <algorithm>

#include "engine/assets/Instantiate.h"
#include "engine/core/Engine.h"
#include "engine/core/Failure.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "game/ui/MainMenuManager.h"

namespace game {
namespace {

std::string TypeLabel(PopupType type) {
    if (const eng::TypeInfo* info = eng::TypeRegistry::Find(type)) return info->name;
    return type.name();
}

}  // namespace

std::optional<PopupType> PopupManager::TypeOfTemplate(eng::GameObject& popupTemplate) {
    // Dereferencing makes typeid yield the most derived class: a GearPopup template gives
    // GearPopup, not PopupBase.
    if (const PopupBase* popup = popupTemplate.GetComponent<PopupBase>()) return PopupType(typeid(*popup));
    return std::nullopt;
}

void PopupManager::OnStart() {
    if (!_config)
        eng::Fail("PopupManager '" + GameObject().Name() + "'", "no _config", "no popup can be shown");
    // After every object exists: the menu manager is in the scene by now.
    if (eng::Engine* engine = eng::Engine::Current())
        _mainMenuManager.Reset(engine->ActiveScene().FindObjectOfType<MainMenuManager>(true));
    if (MainMenuManager* menu = _mainMenuManager.Get()) {
        menu->State()
            .Subscribe([this](const MainMenuStates& state) {
                // A state without a configured popup opens nothing, and popups already open stay
                // open.
                if (const auto type = GetPopupTypeForState(state)) ShowPopup(*type);
            })
            .AddTo(Subscriptions());
    }
}

void PopupManager::OnDestroy() {
    Subscriptions().Clear();
}

PopupBase* PopupManager::ShowPopup(PopupType type) {
    PruneDestroyed();
    // Only the top is compared. Asking for the type on top returns that popup and publishes
    // nothing; the same type deeper in the stack does not prevent a new copy.
    if (PopupBase* top = GetOpenedPopup(); top && PopupType(typeid(*top)) == type) return top;
    PopupBase* opened = nullptr;
    eng::GameObject* popupTemplate = nullptr;
    if (const PopupManagerConfig* config = _config.Get()) {
        for (const auto& candidate : config->PopupTemplates) {
            if (candidate && TypeOfTemplate(*candidate) == type) {
                popupTemplate = candidate.Get();
                break;
            }
        }
    }
    if (popupTemplate) {
        if (eng::GameObject* copy = eng::Instantiate(*popupTemplate, &Transform())) {
            opened = copy->GetComponent<PopupBase>();
            // Pushed before Open, so code that runs during opening already finds this popup on
            // top.
            _popups.emplace_back(opened);
            opened->Open();
        }
    } else {
        eng::Log::Error("Can't find popup: " + TypeLabel(type));
    }
    _popupOpened.Publish(type);
    return opened;
}

void PopupManager::CloseCurrentPopup() {
    PruneDestroyed();
    // CloseAt uses the entry without a null check, so the pruning above must come first.
    if (!_popups.empty()) CloseAt(_popups.size() - 1);
}

void PopupManager::ClosePopup(PopupBase& popup) {
    PruneDestroyed();
    // Searches from the top down; with three entries i takes 2, 1, 0. A popup not in the stack is
    // left untouched.
    for (size_t i = _popups.size(); i-- > 0;) {
        if (_popups[i].Get() == &popup) {
            CloseAt(i);
            return;
        }
    }
}

void PopupManager::CloseAt(size_t index) {
    PopupBase* popup = _popups[index].Get();
    // Removed before Close, because close actions may show or close other popups: they must not
    // find this one, and the index could be stale afterwards.
    _popups.erase(_popups.begin() + static_cast<std::ptrdiff_t>(index));
    const PopupType type(typeid(*popup));
    popup->Close();
    _popupClosed.Publish(type);
    // Destroyed last, once the close actions and the listeners of the closed event have run.
    eng::Destroy(&popup->GameObject());
}

void PopupManager::PruneDestroyed() {
    std::erase_if(_popups, [](const eng::Ref<PopupBase>& p) { return !p; });
}

bool PopupManager::IsPopupIsOpened(PopupType type) const {
    return std::any_of(_popups.begin(), _popups.end(), [&](const eng::Ref<PopupBase>& p) {
        return p && PopupType(typeid(*p.Get())) == type;
    });
}

PopupBase* PopupManager::GetOpenedPopup() const {
    for (auto it = _popups.rbegin(); it != _popups.rend(); ++it) {
        if (PopupBase* popup = it->Get()) return popup;
    }
    return nullptr;
}

std::vector<PopupBase*> PopupManager::OpenPopups() const {
    std::vector<PopupBase*> open;
    for (const auto& p : _popups) {
        if (PopupBase* popup = p.Get()) open.push_back(popup);
    }
    return open;
}

std::optional<PopupType> PopupManager::GetPopupTypeForState(MainMenuStates state) const {
    const PopupManagerConfig* config = _config.Get();
    if (!config) return std::nullopt;
    for (const MenuStatePopupConfig& entry : config->StatePopups) {
        if (entry.State != state) continue;
        // The first entry for a state decides: if its popup is unset the search ends, even when a
        // later entry names the same state.
        if (!entry.Popup) return std::nullopt;
        return TypeOfTemplate(*entry.Popup);
    }
    return std::nullopt;
}

}  // namespace game

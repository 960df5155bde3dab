/*
 * Runs one shop tile from creation to tap. OnCreate finds the owning popup and subscribes the
 * button, Setup stores the item's name and view data, SetIcons fills the state roots with models,
 * and UpdateItem works out the state and shows the matching roots. A tap passes the choice to the
 * popup's shop manager and then updates the popup's items. Setup has to come before UpdateItem,
 * which derives the state from what Setup stored.
 */
#include "game/shop/ShopUnlockCharItem.h"

#include <cctype>

#include "engine/assets/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/core/GameModel.h"
#include "game/shop/ShopManager.h"
#include "game/shop/ShopPopup.h"

namespace game {
namespace {

std::string TitleOf(const std::string& name, const ViewConfigData* view) {
    if (view && !view->Title.empty()) return view->Title;
    // "AutoShotgun" and "Auto_Shotgun" both read "AUTO SHOTGUN"; "SMG" stays.
    std::string title;
    for (size_t i = 0; i < name.size(); ++i) {
        // The character functions are undefined for negative values other than EOF, and plain char
        // may be signed, hence the cast.
        const auto c = static_cast<unsigned char>(name[i]);
        if (c == '_') {
            title += ' ';
            continue;
        }
        // Only a capital right after a lower-case letter gets a space. In "Auto_Shotgun" the S
        // follows '_', so the underscore's space is not doubled.
        if (i > 0 && std::isupper(c) && std::islower(static_cast<unsigned char>(name[i - 1]))) title += ' ';
        title += static_cast<char>(std::toupper(c));
    }
    return title;
}

}  // namespace

void ShopUnlockCharItem::Reflect(eng::Fields& f) {
    f("_statesRoots", _statesRoots);
    f("_button", _button);
    f("_titleLabel", _titleLabel);
    f("_accentGraphics", _accentGraphics);
}

void ShopUnlockCharItem::OnCreate() {
    _shopPopup.Reset(GameObject().GetComponentInParent<ShopPopup>());
    if (eng::Button* button = _button.Get())
        button->OnClick().Subscribe([this] { OnPressed(); }).AddTo(Subscriptions());
}

void ShopUnlockCharItem::Setup(const std::string& unlockName, const ViewConfigData* viewData) {
    _unlockName = unlockName;
    _viewConfigData = viewData;
    if (eng::Text* title = _titleLabel.Get()) title->SetText(TitleOf(unlockName, viewData));
    if (viewData) {
        for (const eng::Ref<eng::Graphic>& graphic : _accentGraphics)
            if (eng::Graphic* g = graphic.Get()) g->SetColor(viewData->Accent);
    }
}

void ShopUnlockCharItem::UpdateItem() {
    GameModel* model = GameModel::Instance();
    // Missing view data outranks ownership: the tile is unavailable and cannot be tapped, even if
    // the model has the item unlocked.
    if (!_viewConfigData || !model) {
        _state = States::Unavailable;
        _isUnlocked = false;
    } else {
        // Skins are looked up here too, since SkinsShopManager also unlocks through the model's
        // UnlockWeapon.
        _isUnlocked = model->IsWeaponUnlocked(_unlockName);
        // Chosen is tested first because an equipped item is normally unlocked too, and would
        // otherwise show as Unlocked.
        if (ChosenItem() == _unlockName) {
            _state = States::Chosen;
        } else {
            _state = _isUnlocked ? States::Unlocked : States::Locked;
        }
    }
    for (const StateRoot& root : _statesRoots)
        if (eng::GameObject* object = root.Root.Get()) object->SetActive(root.State == _state);
}

void ShopUnlockCharItem::SetIcons(const ShopItemSetting& setting) {
    for (const StateRoot& root : _statesRoots) {
        eng::GameObject* parent = root.Root.Get();
        if (!parent) continue;
        eng::GameObject* model = nullptr;
        // Unlocked and Chosen share one model. An Unavailable root gets none.
        if (root.State == States::Unlocked || root.State == States::Chosen) {
            model = setting.UnlockedTemplate.Get();
        } else if (root.State == States::Locked) {
            model = setting.LockedTemplate.Get();
        }
        if (!model) continue;
        eng::GameObject* copy = eng::Instantiate(*model, &parent->Transform());
        if (!copy) continue;
        copy->Transform().SetLocalScale(eng::Vector3::One());
        copy->Transform().SetLocalPosition(eng::Vector3::Zero());
        copy->Transform().SetLocalRotation(eng::Quaternion::Euler(0, 90, 0));
    }
}

void ShopUnlockCharItem::OnPressed() {
    ShopPopup* popup = _shopPopup.Get();
    if (!popup || !popup->IsInputAvailable() || !_viewConfigData) return;
    // This is the value from the last UpdateItem, so an item unlocked since then reacts only after
    // the tile is updated.
    if (!_isUnlocked) return;
    if (ShopManager* shop = popup->GetShopManager()) {
        shop->ChooseItem(_unlockName);
    } else {
        ShopManager::StoreWeapon(_unlockName);
    }
    // The tile chosen before must drop its Chosen look too, so updating this one alone would not
    // do.
    popup->UpdateItems();
}

std::string ShopUnlockCharItem::ChosenItem() const {
    // A weapons shop and a skins shop keep what the player has on in different settings.
    if (ShopPopup* popup = _shopPopup.Get())
        if (ShopManager* shop = popup->GetShopManager()) return shop->ChosenItem();
    return ShopManager::StoredWeapon();
}

eng::GameObject* ShopUnlockCharItem::RootOf(States state) const {
    for (const StateRoot& root : _statesRoots)
        if (root.State == state) return root.Root.Get();
    return nullptr;
}

}  // namespace game

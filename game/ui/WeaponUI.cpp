/*
 * Drives the weapon panel through a chain of subscriptions: the current player leads to a weapon
 * controller, and the controller to one weapon's state and progress. Two groups match the inner
 * levels: one is cleared when the player changes, the other whenever the player or the weapon
 * changes. Hiding the panel switches the visual root and leaves the subscription to the current
 * player in place, so a later player can bring it back.
 */
#include "game/ui/WeaponUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/actors/Player.h"
#include "game/combat/controllers/WeaponController.h"
#include "game/combat/weapons/WeaponBase.h"
#include "game/core/GameManager.h"

namespace game {

void WeaponUI::Reflect(eng::Fields& f) {
    f("_visualRoot", _visualRoot);
    f("_reloadingImage", _reloadingImage);
    f("_weaponImage", _weaponImage);
    f("_roundsLabel", _roundsLabel);
    f("_weaponTypeLabel", _weaponTypeLabel);
    f("_weaponStateLabel", _weaponStateLabel);
    f("_weaponStatePercent", _weaponStatePercent);
}

void WeaponUI::OnStart() {
    GameManager* manager = GameManager::Instance();
    if (!manager) return;
    manager->CurrentPlayer()
        .Subscribe([this](const eng::Ref<Player>& player) { FollowPlayer(player.Get()); })
        .AddTo(Subscriptions());
}

void WeaponUI::OnDestroy() {
    _weaponChangeDisposable.Clear();
    _playerCompositeDisposable.Clear();
}

bool WeaponUI::IsShown() const {
    const eng::GameObject* root = _visualRoot.Get();
    return root && root->ActiveSelf();
}

void WeaponUI::SetVisible(bool visible) {
    eng::GameObject* root = _visualRoot.Get();
    if (root && root->ActiveSelf() != visible) root->SetActive(visible);
}

void WeaponUI::FollowPlayer(Player* player) {
    // Drops the old player's subscriptions first, so that neither that player's controller nor
    // weapon can write to the panel after the change.
    _playerCompositeDisposable.Clear();
    _weaponChangeDisposable.Clear();
    _weapon.Reset();
    if (!player) {
        SetVisible(false);
        return;
    }
    WeaponController* controller = player->GetWeaponController();
    if (!controller) {
        eng::Log::Error("Can't find weapon controller!!");
        SetVisible(false);
        return;
    }
    controller->OnWeaponChangedAsObservable()
        .Subscribe([this](WeaponBase* const& weapon) { ShowWeapon(weapon); })
        .AddTo(_playerCompositeDisposable);
    // Shows the first weapon in the list without waiting for a change event; an empty list gives
    // nullptr, which hides the panel.
    WeaponBase* first = controller->Weapons().Count() > 0 ? controller->Weapons()[0].Get() : nullptr;
    ShowWeapon(first);
}

void WeaponUI::ShowWeapon(WeaponBase* weapon) {
    // Without this, the previous weapon would go on writing to the same labels as the new one.
    _weaponChangeDisposable.Clear();
    _weapon.Reset(weapon);
    SetVisible(weapon != nullptr);
    if (!weapon) return;
    if (eng::Text* type = _weaponTypeLabel.Get()) type->SetText(weapon->Name());
    weapon->WeaponState()
        .Subscribe([this](const WeaponStates& state) {
            if (eng::Text* label = _weaponStateLabel.Get())
                label->SetText(state == WeaponStates::Firing ? "Firing" : "Idle");
        })
        .AddTo(_weaponChangeDisposable);
    weapon->StatePercent()
        .Subscribe([this](const float& percent) {
            if (eng::Text* label = _weaponStatePercent.Get()) label->SetText(eng::Mathf::Format1(percent));
            eng::Image* dial = _reloadingImage.Get();
            // The dial runs opposite to the progress: 0.25 gives a fill of 0.75, and 1 gives 0. A
            // disabled dial is not updated.
            if (dial && dial->Enabled()) dial->SetFillAmount(1 - percent);
        })
        .AddTo(_weaponChangeDisposable);
}

}  // namespace game

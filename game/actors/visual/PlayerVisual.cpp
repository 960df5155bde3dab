/*
 * Keeps the weapons in the player's hands in step with the stored weapon name. FollowOwner
 * subscribes to the name for the current owner, and ChangeWeapon looks it up in the shop and swaps
 * the mounted weapons through the base class. The base class then updates the weapon controller
 * and the shooting speed.
 */
#include "game/actors/visual/PlayerVisual.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "game/actors/EquipObject.h"
#include "game/combat/weapons/WeaponBase.h"
#include "game/core/GameManager.h"
#include "game/core/GameModel.h"
#include "game/shop/WeaponsShopManager.h"
#include "game/world/VertexPainter.h"

namespace game {

float PlayerVisual::GetPaintedColor() const {
    const VertexPainter* painter = Painter();
    return painter ? painter->GetPaintPercent() : 1.0f;
}

void PlayerVisual::FollowOwner(game::Actor&) {
    if (GameModel* model = GameModel::Instance()) {
        model->GetStringParam(GameParams::CurrentWeapon)
            .Subscribe([this](const std::string& name) { ChangeWeapon(name); })
            .AddTo(_actorCompositeDisposable);
    }
}

void PlayerVisual::ChangeWeapon(const std::string& weaponName) {
    // An empty name keeps whatever weapon the authored equipment has mounted.
    if (weaponName.empty()) {
        eng::Log::Warning("Using equipped weapon instead shop");
        return;
    }
    if (_weaponMountPoints.empty()) {
        eng::Log::Warning("Weapon mount point on player not set!");
        return;
    }
    GameManager* manager = GameManager::Instance();
    WeaponsShopManager* shop = manager ? manager->GetWeaponsShop() : nullptr;
    const ShopItemSetting* item = shop ? shop->GetShopItem(weaponName) : nullptr;
    if (!item) return;
    // Up to here an unknown name leaves the current weapon in place. From here on the old weapons
    // are gone, so an item without a weapon template leaves the hands empty. The filter spares
    // other equipment.
    ReturnEquipped(
        [](const EquipObject& equip) { return dynamic_cast<const WeaponBase*>(&equip) != nullptr; });
    eng::GameObject* weaponTemplate = item->Template.Get();
    const WeaponBase* weapon = weaponTemplate ? weaponTemplate->GetComponent<WeaponBase>() : nullptr;
    if (!weapon) return;
    // One pistol per hand; every other weapon takes the main hand only.
    if (weapon->WeaponClass() == WeaponClasses::Pistol) {
        // With two mount points the pistol is rented twice, and each copy is its own entry in
        // _equippedObjects.
        for (const eng::Ref<eng::Transform>& mount : _weaponMountPoints)
            if (eng::Transform* slot = mount.Get()) MountEquip(slot, weaponTemplate);
    } else if (eng::Transform* slot = _weaponMountPoints.front().Get()) {
        MountEquip(slot, weaponTemplate);
    }
}

void PlayerVisual::Reflect(eng::Fields& f) {
    ActorVisualBase::Reflect(f);
    f("_weaponMountPoints", _weaponMountPoints);
}

}  // namespace game

// The weapon panel of the HUD: the current weapon of the current player, its state (idle or
// firing) and the state's progress, with a reload dial. It follows only that weapon of that player.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/rx/SubscriptionGroup.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace game {

class Player;
class WeaponBase;

class WeaponUI final : public eng::Component {
public:
    void OnStart() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

    bool IsShown() const;
    /// The weapon shown, or nullptr.
    WeaponBase* ShownWeapon() const { return _weapon.Get(); }

private:
    void FollowPlayer(Player* player);
    void ShowWeapon(WeaponBase* weapon);
    void SetVisible(bool visible);

    eng::Ref<eng::GameObject> _visualRoot;
    eng::Ref<eng::Image> _reloadingImage;
    eng::Ref<eng::Image> _weaponImage;  ///< Authored, not driven.
    eng::Ref<eng::Text> _roundsLabel;   ///< Authored, not driven.
    eng::Ref<eng::Text> _weaponTypeLabel;
    eng::Ref<eng::Text> _weaponStateLabel;
    eng::Ref<eng::Text> _weaponStatePercent;
    eng::SubscriptionGroup _playerCompositeDisposable;
    eng::SubscriptionGroup _weaponChangeDisposable;
    eng::Ref<WeaponBase> _weapon;
};

}  // namespace game

// One tile of a shop page: the item's model in the look of its state (unavailable, locked,
// unlocked, chosen) and a tap that equips the item once it is unlocked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "game/shop/ShopItemSetting.h"

namespace eng {
class Button;
class Graphic;
class Text;
}  // namespace eng

namespace game {

class ShopPopup;

class ShopUnlockCharItem final : public eng::Component {
public:
    enum class States : int32_t { Unavailable = 0, Locked = 1, Unlocked = 2, Chosen = 3 };

    struct StateRoot {
        States State = States::Unavailable;
        eng::Ref<eng::GameObject> Root;
        void Reflect(eng::Fields& f) {
            f("State", State);
            f("Root", Root);
        }
    };

    void OnCreate() override;
    void Reflect(eng::Fields& f) override;

    /// The item this tile shows (viewData may be nullptr: unavailable).
    void Setup(const std::string& unlockName, const ViewConfigData* viewData);
    /// State from the model; each state root shown exactly in its state.
    void UpdateItem();
    /// Puts a copy of the item's locked or unlocked model under every state root.
    void SetIcons(const ShopItemSetting& setting);
    /// The tap: equips the item when it is unlocked and the popup takes input.
    void OnPressed();

    bool IsUnlocked() const { return _isUnlocked; }
    States State() const { return _state; }
    const std::string& UnlockName() const { return _unlockName; }
    bool HasViewData() const { return _viewConfigData != nullptr; }
    eng::Button* Button() const { return _button.Get(); }
    /// The state root of state, or nullptr.
    eng::GameObject* RootOf(States state) const;

private:
    std::string ChosenItem() const;

    std::vector<StateRoot> _statesRoots;
    eng::Ref<eng::Button> _button;
    eng::Ref<eng::Text> _titleLabel;                      ///< Optional: the item's title.
    std::vector<eng::Ref<eng::Graphic>> _accentGraphics;  ///< Optional: tinted with the item's accent.
    States _state = States::Unavailable;
    eng::Ref<ShopPopup> _shopPopup;
    bool _isUnlocked = false;
    std::string _unlockName;
    const ViewConfigData* _viewConfigData = nullptr;  ///< Lives in the shop's configuration asset.
};

}  // namespace game

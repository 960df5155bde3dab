/*
 * Fills the engine's type registry with the shop's configuration types, enums and components, each
 * under a string name. One function makes all the calls in sequence: configs and enums first, then
 * each abstract base ahead of its concrete components, then the popups' link to PopupBase. It
 * keeps no state of its own.
 */
#include "game/shop/ShopTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/core/GameStates.h"
#include "game/services/MonetizationManager.h"
#include "game/shop/PageIndicator.h"
#include "game/shop/RewardedVideoWait.h"
#include "game/shop/ShopContentDragHandler.h"
#include "game/shop/ShopManagerConfig.h"
#include "game/shop/ShopPanel.h"
#include "game/shop/ShopUnlockCharItem.h"
#include "game/shop/SkinsShopManager.h"
#include "game/shop/SkinsShopPopup.h"
#include "game/shop/ViewConfigData.h"
#include "game/shop/WeaponsShopManager.h"
#include "game/shop/WeaponsShopPopup.h"

namespace game {

void RegisterShopTypes() {
    using eng::TypeRegistry;
    TypeRegistry::Config<ShopManagerConfig>("ShopManagerConfig");
    TypeRegistry::Config<ViewConfigData>("ViewConfigData");
    // The text keys are separate from the C++ names: renaming an enumerator leaves its registered
    // text as it is, and a new enumerator needs a pair of its own here.
    TypeRegistry::Enum<CurrencyType>("CurrencyType",
                                     {{"Soft", CurrencyType::Soft}, {"Key", CurrencyType::Key}});
    // The enum is nested in the tile class, so the registered name carries the class name as well.
    // The pairs cover all four states.
    TypeRegistry::Enum<ShopUnlockCharItem::States>("ShopUnlockCharItemStates",
                                                   {{"Unavailable", ShopUnlockCharItem::States::Unavailable},
                                                    {"Locked", ShopUnlockCharItem::States::Locked},
                                                    {"Unlocked", ShopUnlockCharItem::States::Unlocked},
                                                    {"Chosen", ShopUnlockCharItem::States::Chosen}});
    using Places = MonetizationManager::AdsPlaces;
    TypeRegistry::Enum<Places>("AdsPlaces", {{"IntStageEnd", Places::IntStageEnd},
                                             {"IntLevelResult", Places::IntLevelResult},
                                             {"RewardedShopSoft", Places::RewardedShopSoft},
                                             {"RewardedSkinOffer", Places::RewardedSkinOffer}});

    TypeRegistry::Abstract<ShopManager>("ShopManager");
    TypeRegistry::Component<WeaponsShopManager>("WeaponsShopManager");
    TypeRegistry::Component<SkinsShopManager>("SkinsShopManager");

    TypeRegistry::Abstract<ShopPopup>("ShopPopup");
    TypeRegistry::Component<WeaponsShopPopup>("WeaponsShopPopup");
    TypeRegistry::Component<SkinsShopPopup>("SkinsShopPopup");
    // The link to PopupBase is stated for each concrete popup and not for ShopPopup, so a new
    // popup class needs a line of its own to get the same link.
    TypeRegistry::Inherits<WeaponsShopPopup, PopupBase>();
    TypeRegistry::Inherits<SkinsShopPopup, PopupBase>();
    TypeRegistry::Component<ShopPanel>("ShopPanel");
    TypeRegistry::Component<ShopUnlockCharItem>("ShopUnlockCharItem");
    TypeRegistry::Component<PageIndicator>("PageIndicator");
    TypeRegistry::Component<ShopContentDragHandler>("ShopContentDragHandler");
    TypeRegistry::Component<RewardedVideoWait>("RewardedVideoWait");
}

}  // namespace game

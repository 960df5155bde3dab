// The shop as a popup: the items of the current preset as horizontally swiped pages of tiles, a
// page indicator, left and right arrows, a buy button with the page's price and a button that
// gives soft currency for a rewarded video. Pages and tiles are built when the popup is created and
// go with it. Concrete popups say which shop they sell from.
#pragma once

#include <string>
#include <vector>

#include "engine/core/AssetRef.h"
#include "engine/core/Ref.h"
#include "engine/math/Curve.h"
#include "engine/math/Vector2.h"
#include "engine/rx/ObservableValue.h"
#include "engine/rx/Routine.h"
#include "engine/rx/Subscription.h"
#include "game/services/MonetizationManager.h"
#include "game/shop/ShopManagerConfig.h"
#include "game/ui/PopupBase.h"

namespace eng {
class Button;
class CanvasGroup;
class ScrollRect;
class Text;
}  // namespace eng

namespace game {

class PageIndicator;
class RewardedVideoWait;
class ShopContentDragHandler;
class ShopManager;
class ShopPanel;

class ShopPopup : public PopupBase {
public:
    void OnCreate() override;
    void OnDestroy() override;
    void OnOpened() override;
    void Reflect(eng::Fields& f) override;

    virtual ShopManager* GetShopManager() = 0;

    const eng::ReadOnlyObservableValue<int>& ActiveScreenId() const { return _activeScreenId; }
    int PagesCount() const { return static_cast<int>(_panels.size()); }
    const std::vector<eng::Ref<ShopPanel>>& Panels() const { return _panels; }
    const std::vector<eng::Ref<PageIndicator>>& PageIndicators() const { return _screenPageIndicators; }
    /// The page a running or last stick goes to.
    int StickTarget() const { return _stickTargetScreenId; }
    bool IsSticking() const { return !_stickRoutine.IsDisposed(); }
    bool IsProcessing() const { return _isProcessing; }
    RewardedVideoWait* SoftForAdsWait() const { return _softForAdsRw.Get(); }
    eng::Button* UnlockButton() const { return _unlockItemButton.Get(); }
    eng::Button* SoftForAdsButton() const { return _softForAdsButton.Get(); }
    eng::ScrollRect* PanelsScrollRect() const { return _panelsScrollRect.Get(); }
    /// The placement the soft-for-ads button plays and waits for.
    std::string SoftForAdsPlacement() const;

    // Handlers (also what the buttons and the scroll view call).
    void OnUnlockSkinPressed();
    void OnSoftForAdsPressed();
    /// To the page delta away, wrapped; nothing without pages.
    void ListPanel(int delta);
    /// A released swipe: sticks to the active page or, when fast, to its neighbour.
    void OnDragEnd();
    void OnScreenRectValueChanged(eng::Vector2 position);
    void OnSoftCountChanged(int softCount);

    /// Every tile of every page from the model.
    void UpdateItems();
    /// Shows the active page's elements and refreshes the buttons.
    void UpdateScreenElements();
    void UpdateButtons(int softCount, int screenId);
    float GetPosOfScreen(int screenId) const;
    void SetShopPos(float pos);

private:
    const ShopManagerConfig& PagesConfig();
    void CreatePageIndicators(int pages);
    void CreatePanels(int pages);
    void Stick();
    eng::Routine StickRoutine(int target);
    void SetArrowsInteractable(bool interactable);
    int SoftCount() const;

    eng::AssetRef<ShopManagerConfig> _config;  ///< Empty: the shop manager's own.
    eng::Ref<ShopPanel> _panelTemplate;
    eng::Ref<PageIndicator> _pageIndicatorTemplate;
    eng::Ref<eng::Button> _unlockItemButton;
    eng::Ref<eng::Button> _listLeftButton;
    eng::Ref<eng::Button> _listRightButton;
    eng::Ref<eng::CanvasGroup> _unlockButtonCanvasGroup;
    eng::Ref<eng::Text> _unlockButtonPriceLabel;
    eng::Ref<eng::Button> _softForAdsButton;
    eng::Ref<eng::Text> _softForAdsButtonPriceLabel;
    std::string _shopForAdsAmountPrefix;
    /// Buy button's alpha while it cannot buy. [Limit: 0 .. 1]
    float _unlockButtonUnavailableAlpha = 0.4f;
    eng::Ref<eng::ScrollRect> _panelsScrollRect;
    std::string _collectGemsSoundClipName;
    eng::Ref<ShopContentDragHandler> _contentDragHandler;
    /// Release speed below which a swipe returns to its page. [Limit: >= 0] [Units: content units/s]
    float _dragVelocityTreshold = 10;
    /// Glide to the target page. [Limit: >= 0] [Units: s, unscaled]
    float _stickDuration = 0.5f;
    eng::Curve _swipeAnimCurve = eng::Curve::Linear(0, 0, 1, 1);
    std::vector<eng::Ref<eng::GameObject>> _screenPageElements;
    MonetizationManager::AdsPlaces _shopSoftRewardedPlace = MonetizationManager::AdsPlaces::RewardedSkinOffer;

    eng::ObservableValue<int> _activeScreenId{0};
    eng::Ref<RewardedVideoWait> _softForAdsRw;
    eng::Ref<ShopManager> _shopManager;
    std::vector<eng::Ref<ShopPanel>> _panels;
    bool _isProcessing = false;
    std::vector<eng::Ref<PageIndicator>> _screenPageIndicators;
    eng::Subscription _stickRoutine;
    int _stickTargetScreenId = 0;
};

}  // namespace game

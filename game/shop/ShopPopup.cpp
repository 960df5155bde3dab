/*
 * Builds a swipeable row of shop pages from the item list and keeps its buttons in step with the
 * page shown and the soft currency. OnCreate creates the indicators and panels and subscribes the
 * handlers. The active page changes only when the scroll position reports a different one; swipes
 * and arrows merely choose a target and let Stick glide the content there. Buying goes through the
 * ShopManager, after which tiles and buttons are refreshed. _panels is indexed by page id, and
 * UpdateButtons depends on that order.
 */
#include "game/shop/ShopPopup.h"

#include <algorithm>

#include "engine/assets/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/rx/Scheduler.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/GameManagerConfig.h"
#include "game/core/GameModel.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/SoundManager.h"
#include "game/shop/PageIndicator.h"
#include "game/shop/RewardedVideoWait.h"
#include "game/shop/ShopContentDragHandler.h"
#include "game/shop/ShopManager.h"
#include "game/shop/ShopPaging.h"
#include "game/shop/ShopPanel.h"

namespace game {

void ShopPopup::Reflect(eng::Fields& f) {
    PopupBase::Reflect(f);
    f("_config", _config);
    f("_panelTemplate", _panelTemplate);
    f("_pageIndicatorTemplate", _pageIndicatorTemplate);
    f("_unlockItemButton", _unlockItemButton);
    f("_listLeftButton", _listLeftButton);
    f("_listRightButton", _listRightButton);
    f("_unlockButtonCanvasGroup", _unlockButtonCanvasGroup);
    f("_unlockButtonPriceLabel", _unlockButtonPriceLabel);
    f("_softForAdsButton", _softForAdsButton);
    f("_softForAdsButtonPriceLabel", _softForAdsButtonPriceLabel);
    f("_shopForAdsAmountPrefix", _shopForAdsAmountPrefix);
    f("_unlockButtonUnavailableAlpha", _unlockButtonUnavailableAlpha);
    f("_panelsScrollRect", _panelsScrollRect);
    f("_collectGemsSoundClipName", _collectGemsSoundClipName);
    f("_purchaseSoundClipName", _purchaseSoundClipName);
    f("_contentDragHandler", _contentDragHandler);
    f("_dragVelocityTreshold", _dragVelocityTreshold);
    f("_stickDuration", _stickDuration);
    f("_swipeAnimCurve", _swipeAnimCurve);
    f("_screenPageElements", _screenPageElements);
    f("_shopSoftRewardedPlace", _shopSoftRewardedPlace);
}

// The popup's own config wins over the shop manager's; the static empty one gives a reference to
// return, and so 0 pages, when neither exists.
const ShopManagerConfig& ShopPopup::PagesConfig() {
    if (const ShopManagerConfig* config = _config.Get()) return *config;
    if (ShopManager* manager = _shopManager.Get()) return manager->Config();
    static const ShopManagerConfig empty;
    return empty;
}

int ShopPopup::SoftCount() const {
    GameModel* model = GameModel::Instance();
    return model ? model->GetIntParam(GameParams::SoftCount).Value() : 0;
}

std::string ShopPopup::SoftForAdsPlacement() const {
    return MonetizationManager::AdsPlaceToName(_shopSoftRewardedPlace);
}

void ShopPopup::OnCreate() {
    PopupBase::OnCreate();
    // PagesConfig below falls back to this manager, so it has to be set before the page count is
    // taken. The local count is passed on because PagesCount() reads _panels, which stays empty
    // until CreatePanels.
    _shopManager.Reset(GetShopManager());
    if (!_shopManager)
        eng::Log::Warning("ShopPopup " + PopupName() + ": no shop manager in the scene; nothing is for sale");
    const int pages = PagesConfig().PagesCount();

    CreatePageIndicators(pages);
    if (eng::ScrollRect* scroll = _panelsScrollRect.Get()) {
        scroll->SetDecelerationRate(0);
        scroll->OnValueChanged()
            .Subscribe([this](const eng::Vector2& position) { OnScreenRectValueChanged(position); })
            .AddTo(Subscriptions());
    }
    if (eng::Button* buy = _unlockItemButton.Get())
        buy->OnClick().Subscribe([this] { OnUnlockSkinPressed(); }).AddTo(Subscriptions());
    if (eng::Button* ads = _softForAdsButton.Get())
        ads->OnClick().Subscribe([this] { OnSoftForAdsPressed(); }).AddTo(Subscriptions());
    if (pages > 1) {
        if (eng::Button* left = _listLeftButton.Get())
            left->OnClick().Subscribe([this] { ListPanel(-1); }).AddTo(Subscriptions());
        if (eng::Button* right = _listRightButton.Get())
            right->OnClick().Subscribe([this] { ListPanel(1); }).AddTo(Subscriptions());
    } else {
        for (eng::Button* arrow : {_listLeftButton.Get(), _listRightButton.Get()})
            if (arrow) arrow->GameObject().SetActive(false);
    }
    if (eng::Button* ads = _softForAdsButton.Get())
        _softForAdsRw.Reset(ads->GameObject().GetComponent<RewardedVideoWait>());
    if (eng::Text* label = _softForAdsButtonPriceLabel.Get())
        label->SetText(_shopForAdsAmountPrefix + std::to_string(GameManagerConfig::ShopSoftForAdsCount()));
    if (ShopContentDragHandler* drag = _contentDragHandler.Get())
        drag->OnDragEnd().Subscribe([this] { OnDragEnd(); }).AddTo(Subscriptions());
    CreatePanels(pages);
    // Subscribed after CreatePanels because the handler ends in UpdateButtons, which looks up the
    // active page in _panels.
    if (GameModel* model = GameModel::Instance()) {
        model->GetIntParam(GameParams::SoftCount)
            .Subscribe([this](const int& soft) { OnSoftCountChanged(soft); })
            .AddTo(Subscriptions());
    }
}

void ShopPopup::CreatePageIndicators(int pages) {
    PageIndicator* prototype = _pageIndicatorTemplate.Get();
    if (!prototype) return;
    for (int id = 0; id < pages; ++id) {
        eng::GameObject* copy = eng::Instantiate(prototype->GameObject(), prototype->Transform().Parent());
        auto* indicator = copy ? copy->GetComponent<PageIndicator>() : nullptr;
        if (!indicator) continue;
        _screenPageIndicators.emplace_back(indicator);
        indicator->Init(*this, id);
        copy->SetActive(true);
    }
    prototype->GameObject().SetActive(false);
}

void ShopPopup::CreatePanels(int pages) {
    ShopPanel* prototype = _panelTemplate.Get();
    if (!prototype) return;
    // The content spans the pages side by side, each as wide as the viewport.
    if (auto* content = prototype->Transform().Parent()
                            ? prototype->Transform().Parent()->GameObject().GetComponent<eng::RectTransform>()
                            : nullptr) {
        // With 3 pages the right anchor is 3, so the content is three times its parent's width;
        // the left pivot and zero offset put page 0 in view.
        content->SetAnchors({0, 0}, {static_cast<float>(std::max(pages, 1)), 1});
        content->SetPivot({0, 0.5f});
        content->SetSizeDelta({0, 0});
        content->SetAnchoredPosition({0, 0});
    }
    const std::vector<ShopItemSetting>& items = PagesConfig().GetShopItems();
    for (int i = 0; i < pages; ++i) {
        eng::GameObject* copy = eng::Instantiate(prototype->GameObject(), prototype->Transform().Parent());
        auto* panel = copy ? copy->GetComponent<ShopPanel>() : nullptr;
        if (!panel) continue;
        copy->SetActive(true);
        panel->PanelId = i;
        if (auto* rect = copy->GetComponent<eng::RectTransform>()) {
            const float share = 1.0f / static_cast<float>(pages);
            rect->SetAnchors({share * static_cast<float>(i), 0}, {share * static_cast<float>(i + 1), 1});
            rect->SetSizeDelta({0, 0});
            rect->SetAnchoredPosition({0, 0});
        }
        std::vector<const ShopItemSetting*> pageItems;
        for (const ShopItemSetting& item : items)
            if (item.ShopScreenId == i) pageItems.push_back(&item);
        panel->CreateItems(pageItems);
        _panels.emplace_back(panel);
    }
    prototype->GameObject().SetActive(false);
}

void ShopPopup::OnDestroy() {
    // The routine works on this popup's members at each step, so it is stopped before the popup is
    // torn down.
    _stickRoutine.Dispose();
    PopupBase::OnDestroy();
}

void ShopPopup::OnOpened() {
    _stickRoutine.Dispose();
    PopupBase::OnOpened();
    UpdateScreenElements();
    if (RewardedVideoWait* wait = _softForAdsRw.Get()) wait->CheckPlacement(SoftForAdsPlacement());
}

void ShopPopup::OnSoftCountChanged(int softCount) {
    UpdateButtons(softCount, _activeScreenId.Value());
}

void ShopPopup::UpdateItems() {
    for (const eng::Ref<ShopPanel>& panel : _panels)
        if (ShopPanel* p = panel.Get()) p->UpdateItems();
}

void ShopPopup::UpdateScreenElements() {
    for (size_t i = 0; i < _screenPageElements.size(); ++i)
        if (eng::GameObject* element = _screenPageElements[i].Get())
            element->SetActive(static_cast<int>(i) == _activeScreenId.Value());
    UpdateButtons(SoftCount(), _activeScreenId.Value());
}

void ShopPopup::UpdateButtons(int softCount, int screenId) {
    // GetUnlockCost answers 0 for an unknown page, which even an empty purse covers; hasPage keeps
    // that from enabling the button and also guards the index into _panels.
    const bool hasPage = screenId >= 0 && screenId < PagesCount();
    const int cost = PagesConfig().GetUnlockCost(screenId);
    const bool affordable = hasPage && softCount >= cost;
    if (eng::Button* buy = _unlockItemButton.Get()) buy->SetInteractable(affordable);
    // The button itself looks only at the money, while its group also needs something left to
    // sell: with 500 soft, a cost of 100 and a page sold out, the group is disabled and dimmed.
    if (eng::CanvasGroup* group = _unlockButtonCanvasGroup.Get()) {
        const ShopPanel* panel = hasPage ? _panels[screenId].Get() : nullptr;
        const bool available = affordable && panel && panel->CanUnlock();
        group->SetInteractable(available);
        group->SetAlpha(available ? 1.0f : _unlockButtonUnavailableAlpha);
    }
    if (eng::Text* price = _unlockButtonPriceLabel.Get()) price->SetText(std::to_string(cost));
}

void ShopPopup::OnScreenRectValueChanged(eng::Vector2 position) {
    const int page = ShopPaging::PageAt(position.x, PagesCount());
    // Scroll events inside the same page stop here. With 3 pages the step from page 0 to page 1
    // comes just past x = 0.25, the middle between 0 and 0.5. The new value is stored first
    // because UpdateScreenElements reads it.
    if (page == _activeScreenId.Value()) return;
    _activeScreenId.SetValue(page);
    UpdateScreenElements();
}

void ShopPopup::OnDragEnd() {
    const int pages = PagesCount();
    if (pages < 1) return;
    eng::ScrollRect* scroll = _panelsScrollRect.Get();
    const float vx = scroll ? scroll->Velocity().x : 0;
    // The active page has already followed the scroll position, so a slow release past the middle
    // settles on the next page. With the default threshold of 10, a release at -300 on page 0 of 3
    // leads to page 1, and one at 300 wraps to page 2.
    _stickTargetScreenId = ShopPaging::DragTarget(_activeScreenId.Value(), vx, _dragVelocityTreshold, pages);
    Stick();
}

void ShopPopup::ListPanel(int delta) {
    const int pages = PagesCount();
    if (pages < 1) return;
    // Counts from the active page, not from the target of a running glide: a second press on the
    // right arrow before the middle is reached aims at the same page again.
    const int target = ShopPaging::Wrap(_activeScreenId.Value(), delta, pages);
    if (target == _activeScreenId.Value()) return;
    _stickTargetScreenId = target;
    Stick();
}

void ShopPopup::Stick() {
    // Only one glide may run, since two would both write the scroll position. The target is passed
    // by value, so a running glide keeps its own.
    _stickRoutine.Dispose();
    if (eng::Scheduler* scheduler = eng::Scheduler::CurrentOrNull())
        _stickRoutine = scheduler->Start(StickRoutine(_stickTargetScreenId));
}

eng::Routine ShopPopup::StickRoutine(int target) {
    SetArrowsInteractable(false);
    eng::ScrollRect* scroll = _panelsScrollRect.Get();
    // The start is read once, so a glide can begin between pages. Wrapping from the last page to
    // the first runs back across the pages in between, as the position goes from 1 to 0.
    const float start = scroll ? scroll->HorizontalNormalizedPosition() : 0;
    const float end = GetPosOfScreen(target);
    float elapsed = 0;
    // Unscaled: the menu must glide the same whatever the game's time scale was left at.
    while (elapsed < _stickDuration) {
        co_await eng::NextFrame();
        elapsed += static_cast<float>(eng::Time::UnscaledDeltaTime());
        // A long last frame overshoots: 0.48 s plus 0.05 s over 0.5 s gives 1.06, clamped to 1.
        // The check guards the division should the duration become 0 during the wait.
        const float t = _stickDuration > 0 ? eng::Mathf::Clamp01(elapsed / _stickDuration) : 1;
        SetShopPos(eng::Mathf::Lerp(start, end, _swipeAnimCurve.Evaluate(t)));
    }
    // Lands exactly on the page whatever the curve returns at 1; with a duration of 0 the loop is
    // skipped and this is the only move.
    SetShopPos(end);
}

float ShopPopup::GetPosOfScreen(int screenId) const {
    return ShopPaging::PositionOf(screenId, PagesCount());
}

void ShopPopup::SetShopPos(float pos) {
    if (eng::ScrollRect* scroll = _panelsScrollRect.Get()) scroll->SetNormalizedPosition({pos, 1});
    // Undoes the lock StickRoutine puts on the arrows, already at the first step of a glide.
    SetArrowsInteractable(true);
}

void ShopPopup::SetArrowsInteractable(bool interactable) {
    for (eng::Button* arrow : {_listLeftButton.Get(), _listRightButton.Get()})
        if (arrow) arrow->SetInteractable(interactable);
}

void ShopPopup::OnUnlockSkinPressed() {
    ShopManager* manager = _shopManager.Get();
    if (!manager || PagesCount() < 1) return;
    // The manager checks stock and balance itself and returns an empty name when either fails, so
    // a press with too little money buys nothing.
    const std::string name = manager->BuyNewItem(_activeScreenId.Value());
    if (name.empty()) {
        eng::Log::Warning("Unlock Fail! " + name + " ");
    } else {
        eng::Log::Info("Unlock Success! " + name + " ");
        if (SoundManager* sounds = _purchaseSoundClipName.empty() ? nullptr : SoundManager::Instance())
            sounds->PlaySound(_purchaseSoundClipName);
        manager->ChooseItem(name);
    }
    // Tiles come first because the button state asks them through CanUnlock. The refresh is needed
    // even if the soft count handler ran, since BuyNewItem charges before it records the unlock.
    UpdateItems();
    UpdateScreenElements();
}

void ShopPopup::OnSoftForAdsPressed() {
    if (_isProcessing) return;
    MonetizationManager* monetization = MonetizationManager::Instance();
    if (!monetization) return;
    // Set only once there is a service to call back; otherwise the flag would stay set and the
    // button hidden. It precedes ShowRewarded so that a callback run within that call can clear
    // it.
    _isProcessing = true;
    if (eng::Button* ads = _softForAdsButton.Get()) ads->GameObject().SetActive(false);
    const std::string placement = SoftForAdsPlacement();
    // The callback holds the popup through a Ref and copies both names, because the video may
    // outlast the popup.
    monetization->ShowRewarded(
        placement, [popup = eng::Ref<ShopPopup>(this), place = PopupName(), placement](bool success) {
            // The reward is the player's whether or not the popup is still there to show it.
            if (success) {
                const int amount = GameManagerConfig::ShopSoftForAdsCount();
                if (GameManager* manager = GameManager::Instance()) {
                    manager->AddSessionSoft(amount);
                    manager->CollectAllSessionSoft();
                }
                GameModel* model = GameModel::Instance();
                if (AnalyticsManager* analytics = AnalyticsManager::Instance())
                    analytics->TrackSoftIncome(
                        amount, model ? model->GetIntParam(GameParams::SoftCount).Value() : 0, place);
            } else {
                eng::Log::Warning(std::string("ShowRewarded success: ") + "false");
            }
            ShopPopup* self = popup.Get();
            if (!self) return;
            if (success && !self->_collectGemsSoundClipName.empty()) {
                if (SoundManager* sound = SoundManager::Instance())
                    sound->PlaySound(self->_collectGemsSoundClipName);
            }
            // Cleared on success and failure alike, or the next press would be ignored.
            self->_isProcessing = false;
            // Shown first: a hidden button's wait would not start, leaving it in its loading look.
            if (eng::Button* ads = self->_softForAdsButton.Get()) ads->GameObject().SetActive(true);
            if (RewardedVideoWait* wait = self->_softForAdsRw.Get()) wait->CheckPlacement(placement);
        });
}

}  // namespace game

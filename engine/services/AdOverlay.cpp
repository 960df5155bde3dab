/*
 * Builds the ad card out of UI objects and runs it to a single end. Create wires the widgets and
 * fixes the end time; Update then redraws the countdown and finishes the ad as watched once no
 * time is left. The close button, Close, Abandon and OnDestroy all go through Finish too, where
 * _finished lets only the first of them take effect.
 */
#include "engine/services/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/services/OverlayWidgets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace eng {
namespace {

const Color kBackdrop{0.0f, 0.0f, 0.0f, 0.92f};
const Color kCard{0.13f, 0.14f, 0.17f, 1.0f};
const Color kMedia{0.22f, 0.24f, 0.30f, 1.0f};
const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Color kGrey{0.70f, 0.72f, 0.78f, 1.0f};
const Color kCloseDisc{1.0f, 1.0f, 1.0f, 0.18f};

}  // namespace

AdOverlay* AdOverlay::Create(Kind kind, const std::string& placement, double seconds, Finished onFinished) {
    eng::GameObject* root = overlay::CreateCanvas("AdOverlay");
    eng::Transform& top = root->Transform();

    eng::GameObject* backdrop = overlay::CreateStretched(top, "Backdrop");
    overlay::AddImage(*backdrop, ImageShape::Rectangle, kBackdrop);

    eng::GameObject* card =
        overlay::CreateElement(backdrop->Transform(), "Card", {0.5f, 0.5f}, {0, 0}, {900, 1300});
    overlay::AddImage(*card, ImageShape::RoundedRectangle, kCard)->SetCornerRadius(48);
    eng::Transform& c = card->Transform();

    eng::GameObject* title = overlay::CreateElement(c, "Title", {0.5f, 1.0f}, {0, -70}, {800, 120});
    overlay::AddLabel(*title, "Advertisement", 80, kWhite, true);
    eng::GameObject* kindLabel = overlay::CreateElement(c, "Kind", {0.5f, 1.0f}, {0, -200}, {800, 70});
    overlay::AddLabel(*kindLabel, kind == Kind::Rewarded ? "Rewarded video" : "Interstitial", 44, kGrey);

    eng::GameObject* media = overlay::CreateElement(c, "Media", {0.5f, 0.5f}, {0, 0}, {760, 600});
    overlay::AddImage(*media, ImageShape::RoundedRectangle, kMedia)->SetCornerRadius(32);
    eng::GameObject* play =
        overlay::CreateElement(media->Transform(), "Play", {0.5f, 0.5f}, {0, 0}, {200, 200});
    overlay::AddImage(*play, ImageShape::Play, Color{1, 1, 1, 0.6f})->SetRaycastTarget(false);

    eng::GameObject* countdown = overlay::CreateElement(c, "Countdown", {0.5f, 0.0f}, {0, 150}, {800, 100});
    Text* countdownText = overlay::AddLabel(*countdown, "", 60, kWhite);

    eng::GameObject* close = overlay::CreateElement(c, "CloseButton", {1.0f, 1.0f}, {-30, -30}, {120, 120});
    Image* disc = overlay::AddImage(*close, ImageShape::Circle, kCloseDisc);
    Button* closeButton = overlay::AddButton(*close, *disc);
    eng::GameObject* cross =
        overlay::CreateElement(close->Transform(), "Cross", {0.5f, 0.5f}, {0, 0}, {60, 60});
    // The cross lies on top of the disc the button was made with; by taking no raycasts it leaves
    // the touch to that disc.
    overlay::AddImage(*cross, ImageShape::Cross, kWhite)->SetRaycastTarget(false);

    auto* ad = root->AddComponent<AdOverlay>();
    ad->_kind = kind;
    ad->_placement = placement;
    // A negative duration counts as 0, so such an ad ends as watched on its first Update. With the
    // clock at 100 and 5 seconds asked for, the end time is 105.
    ad->_endTime = Time::RealTime() + std::max(seconds, 0.0);
    ad->_onFinished = std::move(onFinished);
    ad->_closeButton.Reset(closeButton);
    ad->_countdown.Reset(countdownText);
    // A Subscription ends when its handle is destroyed, so the handle must be kept for the button
    // to work. The lambda holds a bare pointer, which is why the handle is tied to the component.
    AddTo(closeButton->OnClick().Subscribe([ad] { ad->Close(); }), *ad);
    ad->RefreshCountdown();
    return ad;
}

double AdOverlay::Remaining() const {
    return std::max(0.0, _endTime - Time::RealTime());
}

void AdOverlay::RefreshCountdown() {
    // Rounding up means 4.2 seconds left reads as 5, and 0 appears only when time has run out.
    // _shownSeconds starts at -1, a value never computed here, so the first call always writes the
    // text.
    const int seconds = static_cast<int>(std::ceil(Remaining()));
    if (seconds == _shownSeconds) return;
    _shownSeconds = seconds;
    if (Text* text = _countdown.Get()) {
        const std::string prefix = _kind == Kind::Rewarded ? "Reward in " : "Closes in ";
        text->SetText(prefix + std::to_string(seconds) + " s");
    }
}

void AdOverlay::Update() {
    if (_finished) return;
    RefreshCountdown();
    if (Remaining() <= 0.0) Finish(true);
}

void AdOverlay::Finish(bool watched) {
    if (_finished) return;
    // Set before Destroy, because OnDestroy calls Finish again and must return at once.
    _finished = true;
    // Moved to a local so the call below needs nothing from this object, whose removal has been
    // requested by then.
    Finished callback = std::move(_onFinished);
    _onFinished = nullptr;
    if (!GameObject().IsDestroyed()) Destroy(&GameObject());
    if (callback) callback(watched);
}

void AdOverlay::Abandon() {
    // Cleared first, so that Finish removes the objects but finds nobody to tell.
    _onFinished = nullptr;
    Finish(false);
}

void AdOverlay::OnDestroy() {
    // Removed from outside (a scene load): the ad ends unwatched.
    Finish(false);
}

}  // namespace eng

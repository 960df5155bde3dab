/*
 * Builds a card with five star buttons and a Later button, and reports the answer through one
 * callback. A star, Later and the destruction of the object all end in Answer, which lets only the
 * first one through, destroys the popup if that has not happened yet, and then calls back with 1
 * to 5 stars, or 0 for no rating.
 */
#include "engine/services/RateUsPopup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/services/OverlayWidgets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace eng {
namespace {

const Color kRateBackdrop{0.0f, 0.0f, 0.0f, 0.6f};
const Color kRateCard{0.96f, 0.96f, 0.98f, 1.0f};
const Color kInk{0.12f, 0.13f, 0.16f, 1.0f};
const Color kMuted{0.40f, 0.42f, 0.48f, 1.0f};
const Color kStar{1.0f, 0.76f, 0.15f, 1.0f};
const Color kLater{0.84f, 0.85f, 0.89f, 1.0f};

}  // namespace

RateUsPopup* RateUsPopup::Create(Answered onAnswered) {
    eng::GameObject* root = overlay::CreateCanvas("RateUsPopup");
    eng::GameObject* backdrop = overlay::CreateStretched(root->Transform(), "Backdrop");
    overlay::AddImage(*backdrop, ImageShape::Rectangle, kRateBackdrop);

    eng::GameObject* card =
        overlay::CreateElement(backdrop->Transform(), "Card", {0.5f, 0.5f}, {0, 0}, {860, 640});
    overlay::AddImage(*card, ImageShape::RoundedRectangle, kRateCard)->SetCornerRadius(40);
    eng::Transform& c = card->Transform();
    overlay::AddLabel(*overlay::CreateElement(c, "Title", {0.5f, 1.0f}, {0, -60}, {780, 100}),
                      "Enjoying the game?", 64, kInk, true);
    overlay::AddLabel(*overlay::CreateElement(c, "Subtitle", {0.5f, 1.0f}, {0, -165}, {780, 70}),
                      "Tap a star to rate us", 44, kMuted);

    auto* popup = root->AddComponent<RateUsPopup>();
    popup->_onAnswered = std::move(onAnswered);
    for (int i = 0; i < 5; ++i) {
        // Centres the row on the card: x runs -300, -150, 0, 150, 300, and stars 130 wide leave
        // gaps of 20.
        eng::GameObject* star = overlay::CreateElement(c, "Star" + std::to_string(i + 1), {0.5f, 0.5f},
                                                       {(i - 2) * 150.0f, 10.0f}, {130, 130});
        Image* image = overlay::AddImage(*star, ImageShape::Star, kStar);
        Button* button = overlay::AddButton(*star, *image);
        popup->_stars[i].Reset(button);
        // A copy per turn of the loop, so each handler keeps its own number.
        const int stars = i + 1;
        AddTo(button->OnClick().Subscribe([popup, stars] { popup->Answer(stars); }), *popup);
    }
    eng::GameObject* later = overlay::CreateElement(c, "LaterButton", {0.5f, 0.0f}, {0, 60}, {360, 110});
    Image* laterImage = overlay::AddImage(*later, ImageShape::RoundedRectangle, kLater);
    Button* laterButton = overlay::AddButton(*later, *laterImage);
    overlay::AddLabel(*overlay::CreateStretched(later->Transform(), "Label"), "Later", 52, kInk);
    popup->_later.Reset(laterButton);
    AddTo(laterButton->OnClick().Subscribe([popup] { popup->Answer(0); }), *popup);
    return popup;
}

// Takes the star count, not an index; anything outside 1 to 5 gives nullptr.
Button* RateUsPopup::StarButton(int stars) const {
    return stars >= 1 && stars <= 5 ? _stars[stars - 1].Get() : nullptr;
}

void RateUsPopup::Answer(int stars) {
    if (_answered) return;
    // Set before Destroy, since OnDestroy calls Answer again and must find it already answered.
    _answered = true;
    // Moved to a local before Destroy, so the call below does not depend on the popup's members
    // still being there.
    Answered callback = std::move(_onAnswered);
    _onAnswered = nullptr;
    if (!GameObject().IsDestroyed()) Destroy(&GameObject());
    if (callback) callback(std::clamp(stars, 0, 5));
}

// Removal without an answer, such as by a scene load, counts as Later; after an answer this does
// nothing.
void RateUsPopup::OnDestroy() {
    Answer(0);
}

}  // namespace eng

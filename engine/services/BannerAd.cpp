/*
 * Builds the banner strip on its own canvas, all within Create; the component adds no state or
 * per-frame work.
 */
#include "engine/services/BannerAd.h"

#include "engine/core/GameObject.h"
#include "engine/services/OverlayWidgets.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace eng {

BannerAd* BannerAd::Create() {
    // Below the full-screen overlays, so an ad shown meanwhile covers the banner too.
    eng::GameObject* root = overlay::CreateCanvas("BannerAd", overlay::kSortOrder - 1);
    eng::GameObject* strip = eng::GameObject::Create("Strip", &root->Transform());
    RectTransform& rect = RectTransform::Of(*strip);
    // The anchors span the full width at the bottom edge, so a size delta of 0 across means
    // screen-wide, while the height is kHeight itself. The bottom pivot makes the strip grow
    // upward.
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    rect.SetPivot({0.5f, 0.0f});
    rect.SetSizeDelta({0.0f, kHeight});
    rect.SetAnchoredPosition({0.0f, 0.0f});
    overlay::AddImage(*strip, ImageShape::Rectangle, Color{0.10f, 0.10f, 0.12f, 0.95f});
    overlay::AddLabel(*overlay::CreateStretched(strip->Transform(), "Label"), "Advertisement", 48,
                      Color{0.75f, 0.76f, 0.80f, 1.0f});
    return root->AddComponent<BannerAd>();
}

}  // namespace eng

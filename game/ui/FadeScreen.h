// The full-screen cover of level transitions. Its completions drive the
// session, so a fade that cannot run still completes (with an error).
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/tween/Ease.h"

namespace eng {
class CanvasGroup;
class Image;
}  // namespace eng

namespace game {

class FadeScreen : public eng::Component {
public:
    void OnCreate() override;

    /// Covers the view (alpha to 1) over duration seconds of scaled game time.
    void ScreenFadeIn(std::function<void()> onFadeInComplete, float duration);
    /// Uncovers the view (alpha to 0).
    void ScreenFadeOut(std::function<void()> onFadeOutComplete, float duration);

    /// How much of the view the cover hides now: 0 uncovered, 1 covered. [Limit: 0..1]
    float CoverAlpha() const;

    void Reflect(eng::Fields& f) override;

private:
    void FadeTo(float alpha, eng::Ease ease, std::function<void()> onComplete, float duration);

    eng::Ref<eng::CanvasGroup> _fadeCanvasGroup;
    eng::Ref<eng::Image> _fadeImage;
    eng::Ease _fadeInEase = eng::Ease::Linear;
    eng::Ease _fadeOutEase = eng::Ease::Linear;
    eng::Color _color = eng::Color::Black();
};

}  // namespace game

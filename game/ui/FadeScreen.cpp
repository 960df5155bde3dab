#include "game/ui/FadeScreen.h"

#include "engine/core/Failure.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"

namespace game {

void FadeScreen::Reflect(eng::Fields& f) {
    f("_fadeCanvasGroup", _fadeCanvasGroup);
    f("_fadeImage", _fadeImage);
    f("_fadeInEase", _fadeInEase);
    f("_fadeOutEase", _fadeOutEase);
    f("_color", _color);
}

void FadeScreen::OnCreate() {
    if (GameManager* manager = GameManager::Instance()) _color = manager->Config().FadeColor;
    if (eng::CanvasGroup* group = _fadeCanvasGroup.Get()) group->SetAlpha(0);
}

float FadeScreen::CoverAlpha() const {
    const eng::CanvasGroup* group = _fadeCanvasGroup.Get();
    return group ? group->Alpha() : 0.0f;
}

void FadeScreen::ScreenFadeIn(std::function<void()> onFadeInComplete, float duration) {
    FadeTo(1, _fadeInEase, std::move(onFadeInComplete), duration);
}

void FadeScreen::ScreenFadeOut(std::function<void()> onFadeOutComplete, float duration) {
    FadeTo(0, _fadeOutEase, std::move(onFadeOutComplete), duration);
}

void FadeScreen::FadeTo(float alpha, eng::Ease ease, std::function<void()> onComplete, float duration) {
    eng::CanvasGroup* group = _fadeCanvasGroup.Get();
    if (!group) {
        // The session moves on only when a fade completes; never leave it waiting.
        eng::Fail("FadeScreen '" + GameObject().Name() + "'", "no fade canvas group",
                  "the fade completes at once");
        if (onComplete) onComplete();
        return;
    }
    if (eng::Image* image = _fadeImage.Get()) image->SetColor(_color);
    // A fade still running goes on beside this one so that its completion, which
    // the session may be waiting for, still comes.
    eng::Tween tween = eng::Tween::Fade(*group, alpha, duration).SetEase(ease).SetLink(*this);
    if (onComplete) tween.OnComplete(std::move(onComplete));
}

}  // namespace game

// The canvas-group fade, apart so the rest of the module reads without the UI.
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"

namespace eng {

Tween Tween::Fade(CanvasGroup& group, float to, float duration) {
    CanvasGroup* g = &group;  // only used while the link is alive
    return Fade(
        group, [g] { return g->Alpha(); }, [g](float a) { g->SetAlpha(a); }, to, duration);
}

}  // namespace eng

// The screen of the Draw state: a transparent drawing surface over the whole
// view whose pointer events drive the drawing input, and a menu button. The
// lines on the ground live in the world, not under the canvas (whose
// pixel-space transform would scale them), so the screen brings them along as
// a scene object of their own when it is created.
#pragma once

#include "engine/core/AssetRef.h"
#include "engine/core/Ref.h"
#include "game/ui/ScreenBase.h"

namespace eng {
class Button;
}

namespace game {

class DrawScreen : public ScreenBase {
public:
    void OnCreate() override;
    void OnDestroy() override;
    /// ScreenBase fields plus "_menuButton" (optional) and "_drawersTemplate" (the ground lines).
    void Reflect(eng::Fields& f) override;

    eng::GameObject* Drawers() const { return _drawers.Get(); }

private:
    eng::Ref<eng::Button> _menuButton;
    eng::AssetRef<eng::GameObject> _drawersTemplate;
    eng::Ref<eng::GameObject> _drawers;
};

}  // namespace game

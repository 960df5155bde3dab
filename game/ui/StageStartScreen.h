// The stage intro: "GET READY" over the level the player is on, as the main menu names it.
#pragma once

#include "engine/core/Ref.h"
#include "game/ui/ScreenBase.h"

namespace eng {
class Text;
}

namespace game {

class StageStartScreen : public ScreenBase {
public:
    void Reflect(eng::Fields& f) override;
    void OnCreate() override;

private:
    eng::Ref<eng::Text> _levelNumLabel;
    eng::Ref<eng::Text> _levelNumShadowLabel;  ///< Optional: the label's drop shadow.
};

}  // namespace game

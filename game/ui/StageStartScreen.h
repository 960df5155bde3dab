// The stage intro: shows "level-stage" each time it appears.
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
    void OnShow() override;

private:
    eng::Ref<eng::Text> _levelNumLabel;
};

}  // namespace game

// The level intro: shows the level the player is on.
#pragma once

#include "engine/core/Ref.h"
#include "game/ui/ScreenBase.h"

namespace eng {
class Text;
}

namespace game {

class LevelStartScreen : public ScreenBase {
public:
    void OnCreate() override;
    void Reflect(eng::Fields& f) override;

private:
    eng::Ref<eng::Text> _progressLabel;
    eng::Ref<eng::Text> _progressShadowLabel;  ///< Optional drop shadow under the label.
};

}  // namespace game

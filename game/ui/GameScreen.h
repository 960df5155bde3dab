// The screen of play: the play time of the stage, the world-level-stage
// progress and the slow-motion banner.
#pragma once

#include "engine/core/Ref.h"
#include "game/ui/ScreenBase.h"

namespace eng {
class Text;
}

namespace game {

class GameScreen : public ScreenBase {
public:
    void OnCreate() override;
    void Reflect(eng::Fields& f) override;

private:
    eng::Ref<eng::Text> _playTimeLabel;
    eng::Ref<eng::Text> _progressLabel;
    eng::Ref<eng::GameObject> _sloMoRoot;  ///< Shown while a slow-motion game event runs.
};

}  // namespace game

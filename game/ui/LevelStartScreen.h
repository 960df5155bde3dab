// The level intro: shows the world-level-stage progress.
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
};

}  // namespace game

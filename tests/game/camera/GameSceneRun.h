// The real game scene with the game's own assets, as the executable runs it, for tests that
// need the whole picture: every type registered, stored settings and services in a scratch
// folder, one level document played at every progress, and a screen of a given size (a
// virtual one headless, a real window under a display).
#pragma once

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2Int.h"
#include "engine/rx/Subscription.h"
#include "game/core/GameStates.h"
#include "tests/engine/storage/ScratchDir.h"

namespace game::testing {

class GameSceneRun {
public:
    /// Loads GameScene playing levels/<level>.json on a screen of that size; false on failure.
    bool Start(const std::string& level, eng::Vector2Int screen, bool window);
    ~GameSceneRun();

    /// Steps frames of 1/60 s until the session is in state; false after maxFrames.
    bool RunUntil(GameStates state, int maxFrames = 2000);
    void Step(int frames);
    /// The screen rectangle (pixels, bottom-left origin) of an active UI element under a canvas,
    /// e.g. "DrawScreen/Root/HintPill"; empty when it is missing or hidden.
    eng::Rect UiRect(const std::string& path) const;
    /// Writes the next rendered frame to file (needs a window).
    void Screenshot(const std::string& file);

    eng::Engine& Engine() { return *_engine; }

private:
    eng::test::ScratchDir _dir;
    std::unique_ptr<eng::Engine> _engine;
    eng::Subscription _overlay;
};

}  // namespace game::testing

/*
 * Runs the invariant check once a frame until one fails, then logs and traces the failure and asks
 * the engine to quit.
 */
#include "game/debug/InvariantWatch.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/diagnostics/Trace.h"

namespace game {

void InvariantWatch::AfterLateUpdate() {
    eng::Engine* engine = eng::Engine::Current();
    // Once _broken is set no later frame is checked, so the failure is reported once.
    if (!engine || _broken) return;
    ++_framesChecked;
    std::optional<std::string> broken = _invariants.Check(*engine);
    if (!broken) return;
    _broken = Broken{eng::Time::FrameCount(), std::move(*broken)};
    eng::Log::Error("Invariant broken after frame " + std::to_string(_broken->frame) + ": " + _broken->what);
    eng::Trace::Record("invariant_broken", {{"what", _broken->what}});
    engine->Quit();
}

}  // namespace game

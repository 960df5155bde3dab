// Checks the run's invariants after every frame's late updates and stops the
// run at the first one broken: the error log and the trace name it with its
// frame, and the engine quits (the app then exits with status 3). An engine
// system, so it watches across the scene change of start-up.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/EngineSystem.h"
#include "game/debug/RunInvariants.h"

namespace game {

class InvariantWatch final : public eng::EngineSystem {
public:
    struct Broken {
        int64_t frame = 0;  ///< Time::FrameCount() of the frame after which it was seen.
        std::string what;   ///< The invariant and the values that broke it.
    };

    void Configure(const RunInvariants::Limits& limits) { _invariants = RunInvariants(limits); }
    /// Frames checked so far.
    int64_t FramesChecked() const { return _framesChecked; }
    /// The first broken invariant, or nothing while all hold.
    const std::optional<Broken>& FirstBroken() const { return _broken; }

    void AfterLateUpdate() override;

private:
    RunInvariants _invariants;
    int64_t _framesChecked = 0;
    std::optional<Broken> _broken;
};

}  // namespace game

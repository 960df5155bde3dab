// The executable's runs that can be repeated: --record writes the input as
// the input system takes it, --replay feeds a recording back with the seed,
// frame step, chunk and length it was made with, and --monkey plays at random,
// recording as it goes, so a run that breaks an invariant can be replayed. It
// also starts the invariant watch (--monkey, --replay, --invariants) and the
// soak report.
#pragma once

#include <filesystem>
#include <optional>

#include "apps/pathstrike/AppOptions.h"
#include "engine/core/Engine.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputRecording.h"

namespace app {

class ReproducibleRun {
public:
    /// Before anything starts: reads the replay's recording and takes its seed, step, chunk and
    /// length into options. Returns an exit code when the run must not start (an unreadable
    /// recording, options that contradict it), with the reason on stderr.
    std::optional<int> Prepare(AppOptions& options);
    /// True when the run is to repeat bit for bit, so the trace leaves out measured times.
    bool Reproducible() const;

    /// Once the engine exists, before the first frame: starts recording or replaying, the monkey,
    /// the invariant watch and the soak report as the options ask. dataDir keeps a monkey's
    /// recording when no --record names one. Returns false when the recording cannot be written.
    bool Start(eng::Engine& engine, const std::filesystem::path& dataDir);
    /// After the last frame: closes the recording, reports the monkey and the invariants, and keeps
    /// or removes the monkey's recording. Returns 3 when an invariant broke, else nothing.
    std::optional<int> Finish(eng::Engine& engine);

private:
    const AppOptions* _options = nullptr;
    std::optional<eng::InputRecording> _replay;
    eng::InputRecorder _recorder;
    bool _ownRecording = false;  ///< The monkey's own file, removed when the run holds.
};

}  // namespace app

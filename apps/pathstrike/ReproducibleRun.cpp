/*
 * Prepare works on the bare options before there is an engine, Start acts on them once the engine
 * exists, and Finish undoes Start's hookup after the last frame. The three share the options
 * pointer that Prepare stores and Start reads without a check, so Prepare has to come first. A
 * replay's recording waits in _replay between Prepare and Start, then moves to the input system. A
 * new recording goes through _recorder, which the input system uses by pointer from Start to
 * Finish.
 */
#include "apps/pathstrike/ReproducibleRun.h"

#include <iostream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "game/debug/InvariantWatch.h"
#include "game/debug/Monkey.h"
#include "game/debug/SoakMonitor.h"

namespace app {
namespace {

// Nine significant digits are enough to tell any two floats apart, so the value printed can be
// typed back and compares equal in Prepare. A step of 1/60 prints as 0.0166666675, where
// std::to_string would cut it to 0.016667, a different float.
std::string FloatText(float value) {
    std::ostringstream out;
    out.precision(9);
    out << value;
    return out.str();
}

}  // namespace

std::optional<int> ReproducibleRun::Prepare(AppOptions& options) {
    // The caller's object is kept by address, not copied: it must outlive this one, and changes
    // made to it later are seen by Start and Finish.
    _options = &options;
    // The monkey's number is also the run's length and replaces whatever --frames said.
    if (options.monkey > 0) options.frames = options.monkey;
    if (options.replay.empty()) return std::nullopt;
    std::string error;
    _replay = eng::InputRecording::Read(options.replay, error);
    if (!_replay) {
        std::cerr << "pathstrike: --replay " << error << '\n';
        return 1;
    }
    const eng::InputRecording::Header& header = _replay->header;
    auto clash = [&](const std::string& what) {
        std::cerr << "pathstrike: " << options.replay << " was recorded with " << what
                  << "; leave the option out and the replay takes it from the file\n";
        return 1;
    };
    // Seed and step clash when they were given on the command line and differ; a default that
    // differs is silently replaced below. The chunk has no such flag, so an empty one counts as
    // not given.
    if (options.seedGiven && options.seed != header.seed)
        return clash("--seed " + std::to_string(header.seed));
    if (options.fixedDtGiven && options.fixedDt != header.fixedDeltaTime)
        return clash("--fixed-dt " + FloatText(header.fixedDeltaTime));
    if (!options.chunk.empty() && options.chunk != header.chunk)
        return clash(header.chunk.empty() ? "the level sets" : "--chunk " + header.chunk);
    options.seed = header.seed;
    options.fixedDt = header.fixedDeltaTime;
    options.chunk = header.chunk;
    // An explicit --frames beats the recorded length, so a replay can be cut short or carried on
    // past its end.
    if (!options.framesGiven && _replay->frames) options.frames = *_replay->frames;
    if (!_replay->frames) {
        eng::Log::Warning("--replay " + options.replay +
                          ": the recording has no closing line (its run died); the replay plays on after "
                          "its last event until --frames or the game quits");
    }
    return std::nullopt;
}

bool ReproducibleRun::Reproducible() const {
    // The null test makes this false before Prepare has run.
    return _options && (_replay || !_options->record.empty() || _options->monkey > 0);
}

bool ReproducibleRun::Start(eng::Engine& engine, const std::filesystem::path& dataDir) {
    const AppOptions& options = *_options;
    eng::InputSystem& input = engine.GetSystem<eng::InputSystem>();
    if (options.invariants || options.monkey > 0 || _replay) {
        game::RunInvariants::Limits limits;
        limits.maxPoolInstances = options.poolLimit;
        engine.GetSystem<game::InvariantWatch>().Configure(limits);
    }
    if (options.soakReport) engine.GetSystem<game::SoakMonitor>();
    if (_replay) {
        input.Replay(std::move(*_replay));
        // Moving from the optional leaves it engaged, so it is emptied by hand. From here on
        // Reproducible() no longer sees the replay; ask it before Start.
        _replay.reset();
        return true;
    }
    std::filesystem::path recording = options.record;
    // A file named with --record takes precedence and is never marked as the monkey's own, so
    // Finish leaves it alone. Otherwise seed 7 gives monkey-seed7.replay, and another run with
    // that seed and folder uses the same name.
    if (recording.empty() && options.monkey > 0) {
        recording = dataDir / ("monkey-seed" + std::to_string(options.seed) + ".replay");
        _ownRecording = true;
    }
    if (options.monkey > 0) {
        game::Monkey::Settings monkey;
        monkey.seed = options.seed;
        engine.GetSystem<game::Monkey>().Configure(monkey);
    }
    if (recording.empty()) return true;
    eng::InputRecording::Header header;
    header.seed = options.seed;
    header.fixedDeltaTime = options.SteppedDeltaTime().value_or(0);
    header.windowSize = input.WindowSize();
    header.drawableSize = input.ScreenSize();
    header.chunk = options.chunk;
    if (!_recorder.Open(recording, header)) return false;
    // The input system now holds a pointer to this object's member, so the object must neither
    // move nor die before Finish detaches it.
    input.Record(&_recorder);
    return true;
}

std::optional<int> ReproducibleRun::Finish(eng::Engine& engine) {
    // Detached first, so the input system has let go of the recorder by the time it is closed.
    engine.GetSystem<eng::InputSystem>().Record(nullptr);
    const bool recorded = _recorder.IsOpen();
    const std::filesystem::path recording = _recorder.Path();
    _recorder.Finish(engine.Clock().frameCount);

    const game::InvariantWatch* watch = engine.FindSystem<game::InvariantWatch>();
    const bool broken = watch && watch->FirstBroken();
    if (const game::Monkey* monkey = engine.FindSystem<game::Monkey>()) {
        eng::Log::Info("Monkey: " + std::to_string(engine.Clock().frameCount) +
                       " frames, invariants checked after " +
                       std::to_string(watch ? watch->FramesChecked() : 0) + "; " + monkey->Summary());
    } else if (watch) {
        eng::Log::Info("Invariants checked after " + std::to_string(watch->FramesChecked()) + " frames");
    }
    if (broken && recorded) {
        const AppOptions& options = *_options;
        // The pool limit is not among the values Start puts in the header, so a replay would fall
        // back to the default and might not break the same invariant. The hint repeats it when it
        // differs from that default.
        const std::string limit = options.poolLimit != AppOptions{}.poolLimit
                                      ? " --pool-limit " + std::to_string(options.poolLimit)
                                      : std::string();
        eng::Log::Error("The run's input is kept in " + recording.string() +
                        "; replay it with: pathstrike --headless --replay " + recording.string() + limit +
                        " --data-dir <a fresh folder>");
    } else if (_ownRecording && recorded) {
        std::error_code ignored;
        // The error_code form keeps a failed removal from throwing at the end of a run that held.
        std::filesystem::remove(recording, ignored);
    }
    return broken ? std::optional<int>(3) : std::nullopt;
}

}  // namespace app

// The command line of the game executable, parsed once at start-up.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct AppOptions {
    bool headless = false;  ///< No window, no sound; frames are stepped.
    bool autoplay = false;  ///< A bot plays: taps start, draws each path, taps continue.
    int levels = 0;         ///< With autoplay: quit after this many won levels; 0: play on. [Limit: >= 0]
    int64_t frames = -1;    ///< Frames to run; < 0: until the game quits. [Limit: >= 0 when given]
    std::optional<float> fixedDt;  ///< Seconds each frame steps by instead of real time. [Limit: (0, 0.1]]
    uint32_t seed = 0;             ///< Seeds the engine's random generator.
    std::string dataDir;           ///< Settings and logs; empty: the platform default.
    std::string assetsDir;         ///< Empty: the game's own assets folder.
    std::string remoteConfig;      ///< A remote-configuration file for the services layer; empty: none.
    std::string screenshot;        ///< Where the renderer saves the last frame; empty: none.
    std::string trace;             ///< JSON-lines trace file; empty: no trace.
    /// --check-levels [FILE...]: check these chunk documents (none: every level of the level
    /// sets), print each problem and exit; the game does not run.
    std::optional<std::vector<std::string>> checkLevels;
    std::string chunk;         ///< A chunk document played at every progress instead of the level sets'.
    bool watch = false;        ///< With chunk: rebuild the level whenever the document is saved.
    std::string exportSounds;  ///< Write every sound and music piece as a WAV file here and exit; empty: no.
    /// Write a picture of every shipped level's drawing overview into this folder and exit; empty: no.
    std::string levelSheet;
    /// --monkey N: random touches, drags, taps and keys for N frames, the run's invariants checked
    /// after each; 0: no monkey. [Limit: >= 0] [Units: frames]
    int64_t monkey = 0;
    std::string record;       ///< Write every input event with its frame to this file; empty: no.
    std::string replay;       ///< Play this recording's input (its seed, step and frames); empty: no.
    bool invariants = false;  ///< Check the run's invariants after every frame (implied by monkey, replay).
    bool soakReport = false;  ///< After every level, trace memory, scene objects and pool sizes.
    /// Invariants: the most instances one template's pool may hold, rented and idle. [Limit: >= 1]
    int poolLimit = 400;
    bool seedGiven = false;     ///< --seed was on the command line.
    bool fixedDtGiven = false;  ///< --fixed-dt was on the command line.
    bool framesGiven = false;   ///< --frames was on the command line.
    int windowWidth = 540;      ///< Window units. [Limit: 1..16384]
    int windowHeight = 960;     ///< Window units. [Limit: 1..16384]

    /// The seconds one frame advances by when stepped: --fixed-dt, else 1/60 headless or for the
    /// level sheet;
    /// nothing when frames follow real time.
    std::optional<float> SteppedDeltaTime() const;
};

/// Parses argv into options. Returns an exit code when the program should stop now
/// (0 after --help; non-zero, with a message on stderr, for a bad command line).
std::optional<int> ParseOptions(int argc, char** argv, AppOptions& options);

}  // namespace app

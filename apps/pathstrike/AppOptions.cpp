/*
 * Fills an AppOptions from argv and decides whether the program may go on. ParseOptions ties the
 * options to fields of the caller's struct, and CLI11 runs the validators built here on the raw
 * text before converting it. The rest is settled after the parse, in order: which options were
 * given, the window size, the levels to check, and last the combinations Conflicts refuses, since
 * it reads the flags set just before. SteppedDeltaTime later tells the frame loop whether time is
 * stepped or real.
 */
#include "apps/pathstrike/AppOptions.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "engine/core/Time.h"

namespace app {
namespace {

// A check that appears in --help only through the option's own text.
CLI::Validator Quiet(CLI::Validator validator) {
    // Only the label goes; the check and its error message stay in force. CLI11 would otherwise
    // append the validator's own description to the type name in --help.
    return validator.description("");
}

CLI::Validator FrameCount() {
    // An empty string returned from the check means the text passed. Because negatives are refused
    // here, the "until the game quits" value of frames can come only from its default.
    return CLI::Validator(
        [](std::string& text) -> std::string {
            char* end = nullptr;
            const long long value = std::strtoll(text.c_str(), &end, 10);
            // The first test catches text with no number at all, the second anything left over:
            // "12x" stops at 'x' and "1.5" at the point.
            if (end == text.c_str() || *end != '\0' || value < 0) {
                return "must be a whole number of frames, 0 or more, not " + text;
            }
            return {};
        },
        "");
}

// A frame step the engine takes as given: longer frames would be capped by the
// engine, so the run would silently differ from the one asked for.
CLI::Validator FrameStep() {
    // Read from a default TimeState, so the limit follows the engine's own default instead of
    // repeating it.
    const float cap = eng::TimeState{}.maximumDeltaTime;
    // Streaming prints a float in short form, 0.1, where std::to_string would give 0.100000 in the
    // message.
    std::ostringstream capText;
    capText << cap;
    // Both captures are copies, because the validator is run after this function has returned.
    return CLI::Validator(
        [cap, limit = capText.str()](std::string& text) -> std::string {
            char* end = nullptr;
            const double value = std::strtod(text.c_str(), &end);
            // isfinite is needed for "nan", which would pass both comparisons since each is false
            // for it. The value stays a double while the cap is a float: with a cap of 0.1f, which
            // widens to about 0.1000000015, the text "0.1" still passes.
            if (end == text.c_str() || *end != '\0' || !std::isfinite(value) || value <= 0 || value > cap) {
                return "must be a number of seconds greater than 0 and at most " + limit + ", not " + text;
            }
            return {};
        },
        "");
}

// "WxH" in whole window units, each side 1..16384 (larger is no window a desktop can open).
constexpr long kMaxWindowSide = 16384;

// Splits at the first 'x' or 'X', so "540x960" gives 540 and 960, while "540x960x2" leaves "960x2"
// as the height and fails. On failure width may already be written, as with "540x", so the outputs
// count only when the result is true.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    auto side = [](const std::string& part, int& out) {
        char* end = nullptr;
        const long value = std::strtol(part.c_str(), &end, 10);
        // The number must use up the whole part. strtol saturates on overflow, so a huge number
        // still lands above the limit and is refused.
        if (part.empty() || end != part.c_str() + part.size() || value < 1 || value > kMaxWindowSide)
            return false;
        out = static_cast<int>(value);
        return true;
    };
    return side(text.substr(0, x), width) && side(text.substr(x + 1), height);
}

CLI::Validator WindowSize() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // Scratch values: the check only judges the text, and ParseOptions parses it again
            // into the real fields.
            int width = 0;
            int height = 0;
            if (!ParseWindowSize(text, width, height)) {
                return "must be WIDTHxHEIGHT in whole window units, each from 1 to " +
                       std::to_string(kMaxWindowSide) + ", not " + text;
            }
            return {};
        },
        "");
}

// Options that make no sense together; empty when none clash.
std::string Conflicts(const AppOptions& options) {
    // Relies on fixedDtGiven, which ParseOptions sets only after the parse.
    const bool stepped = options.headless || options.fixedDtGiven;
    // A replay that gets through this block has no monkey and no recording, so none of the later
    // checks can fire for it; it needs neither --headless nor --fixed-dt.
    if (!options.replay.empty()) {
        if (options.autoplay) return "--replay plays the recorded input; --autoplay would add its own";
        if (options.monkey > 0) return "--replay plays the recorded input; --monkey would add its own";
        if (!options.record.empty()) return "--replay records nothing new; leave out --record";
    }
    if (options.monkey > 0 && options.autoplay) return "--monkey and --autoplay would both play; choose one";
    if (options.monkey > 0 && options.framesGiven) return "--monkey N runs N frames; leave out --frames";
    // Input is stored by frame number. With real-time steps the same frame would fall at another
    // moment of play on the next run, and the input would no longer fit. "--monkey 0" counts as no
    // monkey and needs no stepping.
    if ((options.monkey > 0 || !options.record.empty()) && !stepped)
        return std::string(options.monkey > 0 ? "--monkey" : "--record") +
               " needs stepped frames to be replayed: add --headless or --fixed-dt";
    return {};
}

}  // namespace

std::optional<float> AppOptions::SteppedDeltaTime() const {
    // An explicit step wins: --headless --fixed-dt 0.02 steps by 0.02, not by 1/60.
    if (fixedDt) return fixedDt;
    // The level sheet pictures the same moment of each level on every machine.
    if (headless || !levelSheet.empty()) return 1.f / 60.f;
    // RunFrames then measures each frame with the clock and sleeps to hold the target frame rate,
    // which it does not do when stepped.
    return std::nullopt;
}

std::optional<int> ParseOptions(int argc, char** argv, AppOptions& options) {
    CLI::App cli("Pathstrike: draw a path with one finger; the soldier walks it and fights on his own.",
                 "pathstrike");
    cli.add_flag("--headless", options.headless,
                 "Run without a window or sound; frames step by 1/60 s unless --fixed-dt");
    cli.add_flag("--autoplay", options.autoplay,
                 "Let a bot play through the scripted finger: start, draw the path to the finish, continue; "
                 "exit status 2 when it gives up on a level (three losses, or a minute without a stroke "
                 "that reaches the finish)");
    cli.add_option("--levels", options.levels,
                   "With --autoplay, quit after N won levels (default 0: play on)")
        ->type_name("N")
        ->check(CLI::NonNegativeNumber);
    CLI::Option* frames =
        cli.add_option("--frames", options.frames, "Stop after N frames (default: run until the game quits)")
            ->type_name("N")
            ->check(FrameCount());
    CLI::Option* fixedDt = cli.add_option("--fixed-dt", options.fixedDt,
                                          "Step every frame by S seconds (at most 0.1) instead of real time")
                               ->type_name("S")
                               ->check(FrameStep());
    CLI::Option* seed =
        cli.add_option("--seed", options.seed, "Seed of the random generator (default 0)")->type_name("N");
    cli.add_option(
           "--data-dir", options.dataDir,
           "Folder for settings and logs (default $XDG_DATA_HOME/pathstrike, else ~/.local/share/pathstrike)")
        ->type_name("DIR");
    cli.add_option("--assets", options.assetsDir, "Assets folder (default: the game's own assets)")
        ->type_name("DIR")
        ->check(Quiet(CLI::ExistingDirectory));
    cli.add_option(
           "--remote-config", options.remoteConfig,
           "Remote configuration overriding the built-in defaults (default: remote_config.json in the data "
           "folder)")
        ->type_name("FILE")
        ->check(Quiet(CLI::ExistingFile));
    cli.add_option("--screenshot", options.screenshot, "Save the last rendered frame as a PNG image")
        ->type_name("FILE");
    cli.add_option("--trace", options.trace,
                   "Write state changes, level events and a frame-time summary as JSON lines to FILE")
        ->type_name("FILE");
    // Collected in a local list because options.checkLevels has three states: not given, given
    // without files, and given with files.
    std::vector<std::string> levelFiles;
    // A minimum of 0 values is what allows the option to stand alone.
    CLI::Option* checkLevels =
        cli.add_option("--check-levels", levelFiles,
                       "Check chunk documents against the level objects catalogue (default: every level of "
                       "the level sets), print FILE: MEMBER: message for each problem and exit (1 when any)")
            ->type_name("[FILE]")
            ->expected(0, CLI::detail::expected_max_vector_size);
    CLI::Option* chunk =
        cli.add_option(
               "--chunk", options.chunk,
               "Play the chunk document FILE as the current level, after printing the level checker's "
               "problems with it; exit 1 when it does not read")
            ->type_name("FILE")
            ->check(Quiet(CLI::ExistingFile));
    // needs() makes the parse fail when --watch comes without --chunk, so a watch always has a
    // document to follow.
    cli.add_flag("--watch", options.watch,
                 "With --chunk, rebuild the level whenever FILE is saved, keeping the window open (a save "
                 "that does not read keeps the level in play and prints why)")
        ->needs(chunk);
    // One text holds two fields, so it is kept here and split after the parse.
    std::string window;
    cli.add_option("--window", window,
                   "Open the window at WxH window units (default 540x960, a 9:16 phone); the UI adapts")
        ->type_name("WxH")
        ->check(WindowSize());
    cli.add_option("--export-sounds", options.exportSounds,
                   "Write every sound and music piece as DIR/NAME.wav, print each one's length, peak, RMS "
                   "and spectral centroid, and exit")
        ->type_name("DIR");
    // excludes() looks the other options up by name and throws if one is not registered yet, so
    // --headless, --autoplay and --chunk must be added above this call.
    cli.add_option("--level-sheet", options.levelSheet,
                   "Write DIR/NN_Name.png, the drawing overview of every shipped level (tutorial first, in "
                   "progress order), and exit (1 when any is missing); needs a window")
        ->type_name("DIR")
        ->excludes("--headless")
        ->excludes("--autoplay")
        ->excludes("--chunk");
    cli.add_option("--monkey", options.monkey,
                   "For N frames, random touches, drags, taps on whatever the UI shows, back and debug keys "
                   "(seeded by --seed), with the run's invariants checked after every frame; exit status 3, "
                   "keeping the run's recording, when one breaks")
        ->type_name("N")
        ->check(FrameCount());
    cli.add_option("--record", options.record,
                   "Write every input event with its frame to FILE, to be played back by --replay (needs "
                   "stepped frames: --headless or --fixed-dt)")
        ->type_name("FILE");
    cli.add_option("--replay", options.replay,
                   "Play back a recording's input with its seed, frame step and length, checking the run's "
                   "invariants; the same starting data folder gives the same trace, bit for bit")
        ->type_name("FILE")
        ->check(Quiet(CLI::ExistingFile));
    cli.add_flag("--invariants", options.invariants,
                 "Check the run's invariants after every frame; exit status 3 when one breaks");
    cli.add_option(
           "--pool-limit", options.poolLimit,
           "With the invariants checked: the most instances one template's pool may hold (default 400)")
        ->type_name("N")
        ->check(Quiet(CLI::PositiveNumber));
    cli.add_flag("--soak-report", options.soakReport,
                 "After every level, write resident memory, scene objects and pool sizes to the trace");
    // --help also arrives as a ParseError; exit() prints the help for it and returns 0. When this
    // path is taken, options may already be partly filled and should not be used.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return cli.exit(error);
    }
    // The values alone cannot tell an option given with its default from one left out: "--seed 0"
    // and no --seed both leave 0. The counts can.
    options.seedGiven = seed->count() > 0;
    options.fixedDtGiven = fixedDt->count() > 0;
    options.framesGiven = frames->count() > 0;
    // The result can be ignored because the WindowSize validator has already accepted this same
    // text.
    if (!window.empty()) ParseWindowSize(window, options.windowWidth, options.windowHeight);
    if (checkLevels->count() > 0) {
        std::erase(levelFiles, std::string());  // the option given alone reads as one empty value
        // Assigning even an empty list engages the optional. "--check-levels" alone thus ends as
        // an empty list, which RunLevelTools takes as every level of the level sets; without the
        // option it stays nullopt and the game runs.
        options.checkLevels = levelFiles;
    }
    if (const std::string conflict = Conflicts(options); !conflict.empty()) {
        std::cerr << "pathstrike: " << conflict << "\nRun with --help for more information.\n";
        return 1;
    }
    return std::nullopt;
}

}  // namespace app

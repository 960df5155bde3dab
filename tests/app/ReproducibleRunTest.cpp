// Runs that repeat: a recorded run replays to the same trace, byte for byte;
// the monkey plays every screen for a few thousand frames with the run's
// invariants holding, and its recording replays too; recordings and options
// that cannot work are refused with the reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/AppRunner.h"
#include "tests/engine/diagnostics/TraceLines.h"

namespace {

using app::test::RunPathstrike;
using eng::test::ReadBytes;
using eng::test::ReadTraceLines;
using eng::test::ScratchDir;

// Runs the game through RunPathstrike in a scratch folder of its own for each test, then judges it
// by exit code, captured output and the files it left. Traces are used in two ways: CountEvents
// parses them to count one kind of event, and ReadBytes compares a run with its replay. The order
// matters there, because the replay reads the recording that the first run wrote. Each run of such
// a pair has its own data folder, so nothing stored by the first can change the second.
int CountEvents(const std::filesystem::path& trace, const std::string& event) {
    int count = 0;
    for (const auto& line : ReadTraceLines(trace))
        count += line.value("event", "") == event ? 1 : 0;
    return count;
}

// Keeps the last 3000 characters: 3500 start at 500, 200 start at 0. The size test is needed
// because the unsigned difference would wrap for a shorter text and substr would throw.
std::string Tail(const std::string& text) {
    return text.substr(text.size() > 3000 ? text.size() - 3000 : 0);
}

TEST(ReproducibleRun, ARecordedBotRunReplaysToTheSameTraceByteForByte) {
    ScratchDir dir;
    const auto recording = dir / "bot.replay";
    auto run = RunPathstrike(
        dir, {"--headless", "--autoplay", "--levels", "2", "--seed", "11", "--record", recording.string(),
              "--trace", (dir / "a.jsonl").string(), "--data-dir", (dir / "A").string()});
    ASSERT_EQ(run.exitCode, 0) << Tail(run.err);
    // Matches --levels 2, so the traces compared below cover real play and not just a start-up.
    ASSERT_EQ(CountEvents(dir / "a.jsonl", "level_completed"), 2);

    // A fresh data folder, as the recorded run had; seed, step and length come from the file.
    run = RunPathstrike(dir, {"--headless", "--replay", recording.string(), "--trace",
                              (dir / "b.jsonl").string(), "--data-dir", (dir / "B").string()});
    ASSERT_EQ(run.exitCode, 0) << Tail(run.err);
    const std::string recorded = ReadBytes(dir / "a.jsonl");
    // Two empty traces would compare equal, so the recorded one must hold something first.
    EXPECT_FALSE(recorded.empty());
    EXPECT_EQ(ReadBytes(dir / "b.jsonl"), recorded);
    EXPECT_EQ(recorded.find("ms_per_frame"), std::string::npos) << "a measured time would differ run to run";
}

TEST(ReproducibleRun, TheMonkeyHoldsTheInvariantsAndItsRecordingReplays) {
    ScratchDir dir;
    const auto recording = dir / "monkey.replay";
    auto run =
        RunPathstrike(dir, {"--headless", "--monkey", "3000", "--seed", "3", "--record", recording.string(),
                            "--trace", (dir / "a.jsonl").string(), "--data-dir", (dir / "A").string()});
    ASSERT_EQ(run.exitCode, 0) << Tail(run.err);
    // Both streams are joined, so the checks do not depend on which one carries the summary.
    const std::string all = run.out + run.err;
    // The two numbers must agree: 3000 frames played and the invariants checked after as many.
    EXPECT_NE(all.find("Monkey: 3000 frames, invariants checked after 3000;"), std::string::npos)
        << Tail(all);
    EXPECT_EQ(CountEvents(dir / "a.jsonl", "invariant_broken"), 0);
    // A start without input logs two states, Init and MainMenu, so five or more means that others
    // followed.
    EXPECT_GT(CountEvents(dir / "a.jsonl", "state"), 4) << "the monkey leaves the main menu";

    // Neither --monkey nor --seed is given; the input has to come from the recording.
    run = RunPathstrike(dir, {"--headless", "--replay", recording.string(), "--trace",
                              (dir / "b.jsonl").string(), "--data-dir", (dir / "B").string()});
    ASSERT_EQ(run.exitCode, 0) << Tail(run.err);
    EXPECT_EQ(ReadBytes(dir / "b.jsonl"), ReadBytes(dir / "a.jsonl"));
}

TEST(ReproducibleRun, AMonkeyRunThatHoldsLeavesNoRecordingBehind) {
    ScratchDir dir;
    // Without --record, a recording could only come from the game keeping one by itself.
    auto run = RunPathstrike(
        dir, {"--headless", "--monkey", "300", "--seed", "9", "--data-dir", (dir / "D").string()});
    ASSERT_EQ(run.exitCode, 0) << Tail(run.err);
    // The name carries the seed. The next test finds its kept file under the same pattern, which
    // gives this absence its meaning.
    EXPECT_FALSE(std::filesystem::exists(dir / "D" / "monkey-seed9.replay"));
}

// Two pillars where the pool may hold one: the invariant breaks as soon as the level is built (by the
// checker off to the side, or by the menu).
TEST(ReproducibleRun, AMonkeyRunThatBreaksAnInvariantKeepsItsRecordingAndTheReplayBreaksItAlike) {
    ScratchDir dir;
    eng::test::WriteBytes(dir / "Pillars.json", R"({"GoalType": 7, "StartPos": {"Z": -6}, "LevelObjects": [
        {"Id": "finishpoint", "Pos": {"Z": 6}},
        {"Id": "pillar", "Pos": {"X": 2}}, {"Id": "pillar", "Pos": {"X": -2}}]})");
    auto run = RunPathstrike(dir, {"--headless", "--monkey", "2000", "--seed", "5", "--pool-limit", "1",
                                   "--chunk", (dir / "Pillars.json").string(), "--trace",
                                   (dir / "a.jsonl").string(), "--data-dir", (dir / "A").string()});
    // Exit code 3 marks a broken invariant, apart from 1 for refused arguments.
    EXPECT_EQ(run.exitCode, 3) << Tail(run.err);
    const std::string all = run.out + run.err;
    EXPECT_NE(all.find("the pool of Pillar holds 2 instances ("), std::string::npos)
        << Tail(all);
    const auto kept = dir / "A" / "monkey-seed5.replay";
    // Fatal on failure, because the replay below reads this file.
    ASSERT_TRUE(std::filesystem::exists(kept));
    // The hint has to repeat --pool-limit: the header line, as the last test writes one, has a
    // field for the chunk but none for the limit.
    EXPECT_NE(all.find("replay it with: pathstrike --headless --replay " + kept.string() + " --pool-limit 1"),
              std::string::npos)
        << Tail(all);
    // Logged once, not again for each frame of the 2000 asked for.
    ASSERT_EQ(CountEvents(dir / "a.jsonl", "invariant_broken"), 1);

    run = RunPathstrike(dir, {"--headless", "--replay", kept.string(), "--pool-limit", "1", "--trace",
                              (dir / "b.jsonl").string(), "--data-dir", (dir / "B").string()});
    EXPECT_EQ(run.exitCode, 3) << Tail(run.err);
    EXPECT_EQ(ReadBytes(dir / "b.jsonl"), ReadBytes(dir / "a.jsonl"));
}

TEST(ReproducibleRun, RecordingsAndOptionsThatCannotWorkAreRefused) {
    ScratchDir dir;
    eng::test::WriteBytes(dir / "broken.replay", "{\"recording\":\"pathstrike input\",\"version\":1}\n");
    // The adjacent literals join into one header line, and the escaped newline starts the closing
    // record.
    eng::test::WriteBytes(dir / "seven.replay",
                          R"({"recording":"pathstrike input","version":1,"seed":7,"fixed_dt":0.02,)"
                          R"("window":[540,960],"drawable":[540,960],"chunk":""})"
                          "\n{\"end\":5}\n");
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    };
    const std::string broken = (dir / "broken.replay").string();
    const std::string seven = (dir / "seven.replay").string();
    // The expected texts are fragments of the message. In the seed case, --seed 8 contradicts the
    // 7 in the header, and the refusal has to name the recorded value.
    const std::vector<Case> cases{
        {{"--headless", "--replay", broken}, broken + ":1: seed: must be a whole number"},
        {{"--headless", "--replay", seven, "--seed", "8"}, "was recorded with --seed 7"},
        {{"--headless", "--replay", seven, "--autoplay"}, "--autoplay would add its own"},
        {{"--headless", "--monkey", "10", "--autoplay"}, "--monkey and --autoplay would both play"},
        {{"--headless", "--monkey", "10", "--frames", "5"}, "--monkey N runs N frames"},
        {{"--record", (dir / "r.replay").string()}, "--record needs stepped frames"},
    };
    for (const Case& c : cases) {
        // Copied because the case is const and the data folder is still to be appended.
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--data-dir", (dir / "D").string()});
        const auto run = RunPathstrike(dir, args);
        EXPECT_EQ(run.exitCode, 1) << c.expected;
        // Only the error stream counts here; a reason printed to standard output would fail.
        EXPECT_NE(run.err.find(c.expected), std::string::npos) << "got: " << run.err;
    }
}

}  // namespace

// A recording keeps every input event the system takes with its frame, and a
// replay into a fresh engine makes the same frames: the same touches in the same
// phases, keys, wheel and screen, whatever else tries to add input meanwhile.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputRecording.h"
#include "engine/input/InputSystem.h"
#include "tests/engine/storage/ScratchDir.h"

namespace eng {
namespace {

constexpr float kDt = 1.f / 60.f;
// The last scripted event falls in frame 13, so one more frame shows the state after it.
constexpr int kFrames = 14;

// Everything game code can read of one frame's input, bits of floats included.
std::string Snapshot() {
    // Copies the raw bits of each float, since default stream output keeps six digits and would
    // hide small differences between a run and its replay.
    std::ostringstream out;
    auto bits = [&](float value) {
        uint32_t raw = 0;
        std::memcpy(&raw, &value, sizeof raw);
        out << raw << ' ';
    };
    out << Time::FrameCount() << ": ";
    for (const Touch& t : Input::Touches()) {
        // Finger, phase and source are joined by slashes; the replay test searches for such
        // triples, so a change of format must be made there too.
        out << t.fingerId << '/' << static_cast<int>(t.phase) << '/' << static_cast<int>(t.source) << ' ';
        bits(t.position.x);
        bits(t.position.y);
        bits(t.deltaPosition.x);
        bits(t.deltaPosition.y);
    }
    // Space is listed although the recorded run does not press it: the replay test injects that
    // key, and it would show up here if it got through.
    for (Key key : {Key::Escape, Key::F1, Key::Space})
        out << Input::GetKey(key) << Input::GetKeyDown(key) << Input::GetKeyUp(key);
    bits(Input::MouseScrollDelta().y);
    out << Input::ScreenSize().x << 'x' << Input::ScreenSize().y;
    return out.str();
}

// SDL gives finger positions as fractions of the window from 0 to 1, unlike the pixel positions of
// the scripted strokes.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// From here on, plain Key in this namespace means this function and hides the enum. Key::F1 still
// works, because a name before :: is looked up among types and namespaces only. Snapshot declares
// a variable of type Key and so has to stay above this function.
SDL_Event Key(Uint32 type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    return e;
}

// A busy input: scripted strokes on two fingers (one press and release in the same frame, so the
// release waits a frame), SDL fingers and keys, the wheel and a resize, fed on fixed frames.
void FeedBusyInput(InputSystem& input, int64_t frame) {
    // Called before the step of the same number, so events handed over directly belong to the
    // coming frame, while scripted ones name their own frame.
    ScriptedInput& script = input.Scripted();
    if (frame == 1) {
        // Presses in frame 2, moves in 3 and 4 and releases in 5. Coordinates such as 10.1 have no
        // exact binary form, so a recording that rounds them is noticed.
        script.Drag(0, {{10.1f, 20.3f}, {14.7f, 21.9f}, {30.01f, 40.5f}}, 2);
        script.PointerDown(1, {200, 300}, 4);
        script.PointerUp(1, {201.5f, 299}, 4);
        script.KeyPress(Key::F1, 5);
    }
    if (frame == 6) input.HandleEvent(Finger(SDL_FINGERDOWN, 77, 0.25f, 0.5f));
    if (frame == 7) input.HandleEvent(Finger(SDL_FINGERMOTION, 77, 0.3f, 0.45f));
    if (frame == 8) {
        input.HandleEvent(Finger(SDL_FINGERUP, 77, 0.3f, 0.4f));
        input.HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
        SDL_Event wheel{};
        wheel.type = SDL_MOUSEWHEEL;
        wheel.wheel.preciseY = 1.5f;
        input.HandleEvent(wheel);
    }
    if (frame == 9) input.HandleEvent(Key(SDL_KEYUP, SDL_SCANCODE_ESCAPE));
    if (frame == 10) input.SetWindowMetrics({600, 800}, {1200, 1600});
    if (frame == 11) script.PointerDown(2, {5, 5}, 12);
    if (frame == 12) script.PointerCancel(2, 13);
}

TEST(InputRecording, ReplayInAFreshEngineGivesTheRecordedFramesBitForBit) {
    test::ScratchDir dir;
    const auto file = dir / "run.replay";
    std::vector<std::string> recorded;
    {
        // This scope ends the recording engine before the second one is made, so Input::System()
        // below belongs to the new engine and nothing carries over but the file.
        Engine engine;
        InputSystem& input = *Input::System();
        InputRecorder recorder;
        ASSERT_TRUE(recorder.Open(file, {7, kDt, input.WindowSize(), input.ScreenSize(), "levels/X.json"}));
        // Attached before the first step, so that events of frame 1 are recorded too. The input
        // system gets a pointer, so the recorder must outlive the steps.
        input.Record(&recorder);
        for (int64_t frame = 1; frame <= kFrames; ++frame) {
            FeedBusyInput(input, frame);
            engine.StepFrame(kDt);
            recorded.push_back(Snapshot());
        }
        // Writes the closing line with the frame count, 14, which comes back as recording->frames.
        recorder.Finish(engine.Clock().frameCount);
    }

    std::string error;
    std::optional<InputRecording> recording = InputRecording::Read(file, error);
    ASSERT_TRUE(recording) << error;
    EXPECT_EQ(recording->header.seed, 7u);
    // Exact equality on purpose: 1/60 is not a finite decimal, so the file must hold enough digits
    // to restore the same float.
    EXPECT_EQ(recording->header.fixedDeltaTime, kDt);
    EXPECT_EQ(recording->header.chunk, "levels/X.json");
    EXPECT_EQ(recording->frames, kFrames);

    Engine engine;
    InputSystem& input = *Input::System();
    // The recording is moved into the input system and must not be read through this variable
    // afterwards.
    input.Replay(std::move(*recording));
    std::vector<std::string> replayed;
    for (int64_t frame = 1; frame <= kFrames; ++frame) {
        // Input from elsewhere during a replay is dropped: the recording alone decides.
        if (frame == 3) input.Scripted().Tap(5, {1, 1});
        if (frame == 5) input.HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
        engine.StepFrame(kDt);
        replayed.push_back(Snapshot());
    }
    // Each snapshot starts with its frame number, so this compares the frame counters along with
    // the input.
    EXPECT_EQ(replayed, recorded);
    EXPECT_EQ(input.ReplayEventsLeft(), 0);
    // Index 3 is frame 4, as the first snapshot is frame 1. Press and release were both scripted
    // for frame 4, so the release shows in frame 5, at index 4.
    EXPECT_NE(recorded[3].find("1/0/2"), std::string::npos) << "finger 1 began in frame 4: " << recorded[3];
    EXPECT_NE(recorded[4].find("1/3/2"), std::string::npos) << "and ended a frame later: " << recorded[4];
    EXPECT_NE(recorded.back().find("1200x1600"), std::string::npos) << "the resize is replayed";
}

TEST(InputRecording, EveryKindOfEventReadsBackExactly) {
    test::ScratchDir dir;
    const auto file = dir / "all.replay";
    std::vector<RecordedEvent> events;
    using Kind = RecordedEvent::Kind;
    // The kinds are listed by hand; a new one must be added here and given its fields in the
    // branches below.
    for (Kind kind : {Kind::PointerDown, Kind::PointerMove, Kind::PointerUp, Kind::PointerCancel,
                      Kind::KeyDown, Kind::KeyUp, Kind::Scroll, Kind::Screen}) {
        RecordedEvent e;
        // Frames run from 3 to 10 in rising order, because the reader refuses an event that goes
        // back to an earlier frame.
        e.frame = 3 + static_cast<int64_t>(events.size());
        e.kind = kind;
        if (e.IsPointer()) {
            e.fingerId = 2;
            e.position = {0.1f, 1e-7f + 333.333f};
            e.source = kind == Kind::PointerMove ? TouchSource::Mouse : TouchSource::Finger;
        } else if (kind == Kind::KeyDown || kind == Kind::KeyUp) {
            e.key = kind == Kind::KeyDown ? Key::F12 : Key::D;
        } else if (kind == Kind::Scroll) {
            e.scroll = {-0.7f, 3.14159274f};
        } else {
            // Reached for Screen alone. The two sizes differ so that swapping them would be
            // noticed.
            e.windowSize = {320, 480};
            e.drawableSize = {640, 960};
        }
        events.push_back(e);
    }
    {
        InputRecorder recorder;
        ASSERT_TRUE(recorder.Open(file, {4242, 0.02f, {540, 960}, {1080, 1920}, ""}));
        for (const RecordedEvent& e : events)
            recorder.Write(e);
        // The end may lie well after the last event, here 99 against 10, but not before it.
        // Leaving the scope then destroys the recorder before the file is read.
        recorder.Finish(99);
    }
    std::string error;
    const std::optional<InputRecording> read = InputRecording::Read(file, error);
    ASSERT_TRUE(read) << error;
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(read->header, (InputRecording::Header{4242, 0.02f, {540, 960}, {1080, 1920}, ""}));
    EXPECT_EQ(read->events, events);
    EXPECT_EQ(read->frames, 99);
}

TEST(InputRecording, ARunThatDiedKeepsItsEventsWithoutAnEnd) {
    test::ScratchDir dir;
    const auto file = dir / "cut.replay";
    {
        InputRecorder recorder;
        ASSERT_TRUE(recorder.Open(file, {1, kDt, {540, 960}, {540, 960}, ""}));
        RecordedEvent e;
        e.frame = 5;
        recorder.Write(e);
        // no Finish: the process died here; every line written is already on disk
        std::string error;
        // Reads while the recorder is still alive, so the event cannot owe its place on disk to a
        // destructor that flushes.
        const std::optional<InputRecording> read = InputRecording::Read(file, error);
        ASSERT_TRUE(read) << error;
        ASSERT_EQ(read->events.size(), 1u);
        // An absent frame count is how a caller tells a run that was cut off from one that
        // finished.
        EXPECT_FALSE(read->frames.has_value());
    }
}

TEST(InputRecording, ABrokenFileIsRefusedNamingTheLineAndTheField) {
    // A valid header without its newline; the cases that go on to a second line add it themselves.
    const std::string header =
        R"({"recording":"pathstrike input","version":1,"seed":1,"fixed_dt":0.02,"window":[540,960],)"
        R"("drawable":[540,960],"chunk":""})";
    const std::string tap = R"({"frame":4,"event":"down","finger":0,"x":1,"y":2,"source":"scripted"})";
    struct Case {
        std::string text;
        std::string expected;  ///< after the file name
    };
    // Each text should fail at its first fault, so the order of checks matters. The version 2
    // header lacks the later fields yet must be refused for its version, and the one with fixed_dt
    // 0 has no drawable but must name fixed_dt. The number after the colon is the line, counted
    // from 1.
    const std::vector<Case> cases{
        {"", ":1: recording: the header line is missing"},
        {"not json\n", ":1: is not a JSON object"},
        {R"({"recording":"something else"})", ":1: recording: is not a Pathstrike input recording"},
        {R"({"recording":"pathstrike input","version":2})", ":1: version: is 2; this build reads 1"},
        {R"({"recording":"pathstrike input","version":1,"seed":1,"fixed_dt":0,"window":[540,960]})",
         ":1: fixed_dt: must be greater than 0"},
        {R"({"recording":"pathstrike input","version":1,"seed":1,"fixed_dt":0.02,"window":[0,960]})",
         ":1: window: must be [width, height]"},
        {header + "\n" + R"({"frame":4,"event":"down","finger":0,"x":1,"source":"scripted"})",
         ":2: y: must be a finite number"},
        {header + "\n" + R"({"frame":4,"event":"hover"})", ":2: event: names nothing known: \"hover\""},
        {header + "\n" + R"({"frame":4,"event":"key_down","key":"F13"})",
         ":2: key: names no key the game reads: \"F13\""},
        {header + "\n" + tap + "\n" + R"({"frame":3,"event":"key_down","key":"F1"})",
         ":3: frame: goes back to an earlier frame"},
        {header + "\n" + R"({"frame":-1,"event":"scroll","x":0,"y":1})", ":2: frame: must be a whole number"},
        {header + "\n" + tap + "\n" + R"({"end":3})", ":3: end: is before the frame of the last event"},
        {header + "\n" + R"({"end":10})" + "\n" + tap, ":3: a line after the closing \"end\" line"},
    };
    test::ScratchDir dir;
    for (const Case& c : cases) {
        const auto file = dir / "broken.replay";
        test::WriteBytes(file, c.text);
        std::string error;
        EXPECT_FALSE(InputRecording::Read(file, error)) << c.text;
        // rfind from position 0 tests for a prefix: the message must start with the file name and
        // the expected text, but may go on after it.
        EXPECT_EQ(error.rfind(file.string() + c.expected, 0), 0u) << "got: " << error;
    }
    std::string error;
    EXPECT_FALSE(InputRecording::Read(dir / "missing.replay", error));
    EXPECT_NE(error.find("missing.replay: cannot be opened"), std::string::npos) << error;
}

}  // namespace
}  // namespace eng

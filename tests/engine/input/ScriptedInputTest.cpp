/*
 * Scripts pointer and key events for given frames, steps an engine and checks what game code reads
 * through Input in each frame. A script only queues events; they take effect when StepFrame
 * reaches their frame, so a test queues first and steps afterwards. The tests pin the phases of a
 * touch, the spreading of a press and release over two frames, the order of fingers and the length
 * of a key press. The last ones cover the screen size without a window, reads without an engine,
 * and type names.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/InputTypes.h"

namespace eng {
namespace {

constexpr float kDt = 1.f / 60.f;

struct Seen {
    int64_t frame;
    TouchPhase phase;
    Vector2 position;
    Vector2 delta;
};

/// Steps frames 1..frames and records what finger fingerId looked like in each.
std::vector<Seen> Record(Engine& engine, int fingerId, int frames) {
    // A row is added just for frames in which the finger is listed, so the size of the result is
    // the number of frames the touch lasted. Frame numbers come from the engine clock and carry on
    // from steps taken before the call.
    std::vector<Seen> seen;
    for (int i = 0; i < frames; ++i) {
        engine.StepFrame(kDt);
        for (const Touch& t : Input::Touches()) {
            if (t.fingerId == fingerId)
                seen.push_back({Time::FrameCount(), t.phase, t.position, t.deltaPosition});
        }
    }
    return seen;
}

TEST(ScriptedInput, StrokeGivesBeganMovedEndedOnItsFrames) {
    Engine engine;
    ScriptedInput& script = Input::System()->Scripted();
    // Nothing is queued for frame 5, so the finger must be reported there as Stationary with no
    // delta. That makes five rows, for frames 3 to 7.
    script.PointerDown(0, {10, 20}, 3);
    script.PointerMove(0, {15, 20}, 4);
    script.PointerMove(0, {15, 32}, 6);
    script.PointerUp(0, {16, 32}, 7);

    const std::vector<Seen> seen = Record(engine, 0, 9);
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].frame, 3);
    EXPECT_EQ(seen[0].phase, TouchPhase::Began);
    EXPECT_EQ(seen[0].position, Vector2(10, 20));
    EXPECT_EQ(seen[0].delta, Vector2::Zero());
    EXPECT_EQ(seen[1].frame, 4);
    EXPECT_EQ(seen[1].phase, TouchPhase::Moved);
    EXPECT_EQ(seen[1].delta, Vector2(5, 0));
    EXPECT_EQ(seen[2].frame, 5);
    EXPECT_EQ(seen[2].phase, TouchPhase::Stationary);
    EXPECT_EQ(seen[2].delta, Vector2::Zero());
    EXPECT_EQ(seen[3].frame, 6);
    EXPECT_EQ(seen[3].phase, TouchPhase::Moved);
    EXPECT_EQ(seen[3].delta, Vector2(0, 12));
    EXPECT_EQ(seen[4].frame, 7);
    EXPECT_EQ(seen[4].phase, TouchPhase::Ended);
    EXPECT_EQ(seen[4].position, Vector2(16, 32));
    EXPECT_EQ(Input::TouchCount(), 0);  // gone the frame after it ended
}

TEST(ScriptedInput, PressAndReleaseInOneFrameAreSeenOnConsecutiveFrames) {
    Engine engine;
    ScriptedInput& script = Input::System()->Scripted();
    // All four events name frame 2, but a touch must be seen as Began before it ends. So the press
    // shows in frame 2, the move and release in frame 3 with delta (4, 5) - (1, 1) = (3, 4), and
    // the second press waits until frame 4.
    script.PointerDown(2, {1, 1}, 2);
    script.PointerMove(2, {4, 5}, 2);
    script.PointerUp(2, {4, 5}, 2);
    script.PointerDown(2, {9, 9}, 2);  // the same finger again, still in frame 2

    const std::vector<Seen> seen = Record(engine, 2, 5);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].frame, 2);
    EXPECT_EQ(seen[0].phase, TouchPhase::Began);
    EXPECT_EQ(seen[1].frame, 3);
    EXPECT_EQ(seen[1].phase, TouchPhase::Ended);  // the move and the release together
    EXPECT_EQ(seen[1].delta, Vector2(3, 4));
    EXPECT_EQ(seen[2].frame, 4);
    EXPECT_EQ(seen[2].phase, TouchPhase::Began);
    EXPECT_EQ(seen[2].position, Vector2(9, 9));
    EXPECT_EQ(seen[3].frame, 5);
    EXPECT_EQ(seen[3].phase, TouchPhase::Stationary);
}

TEST(ScriptedInput, NextFrameAndDragKeepOneStepPerFrame) {
    Engine engine;
    engine.StepFrame(kDt);
    engine.StepFrame(kDt);  // frame 2 done: "next frame" is 3
    ScriptedInput& script = Input::System()->Scripted();
    // Without a frame the drag starts on the next one: points in frames 3, 4 and 5, and the
    // release on its own in frame 6.
    script.Drag(1, {{0, 0}, {10, 0}, {20, 0}});

    const std::vector<Seen> seen = Record(engine, 1, 5);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].frame, 3);
    EXPECT_EQ(seen[0].phase, TouchPhase::Began);
    EXPECT_EQ(seen[1].phase, TouchPhase::Moved);
    EXPECT_EQ(seen[1].position, Vector2(10, 0));
    EXPECT_EQ(seen[2].phase, TouchPhase::Moved);
    EXPECT_EQ(seen[2].position, Vector2(20, 0));
    EXPECT_EQ(seen[3].frame, 6);
    EXPECT_EQ(seen[3].phase, TouchPhase::Ended);
    EXPECT_EQ(script.PendingCount(), 0);
}

TEST(ScriptedInput, TwoFingersAreListedInTheOrderTheyBegan) {
    Engine engine;
    ScriptedInput& script = Input::System()->Scripted();
    // The higher id goes down first, so a list sorted by id would fail here.
    script.PointerDown(5, {50, 50}, 1);
    script.PointerDown(1, {10, 10}, 2);
    script.PointerUp(5, {50, 50}, 3);
    engine.StepFrame(kDt);
    engine.StepFrame(kDt);
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 5);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    // In frame 3 the ended finger still holds index 0. One frame later it is gone and finger 1
    // moves up to index 0, so an index does not identify a finger across frames; fingerId does.
    engine.StepFrame(kDt);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    engine.StepFrame(kDt);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(3).phase, TouchPhase::Canceled);  // out of range reads as no touch
}

TEST(ScriptedInput, KeyPressIsDownForExactlyOneFrame) {
    Engine engine;
    // The release falls in frame 3, where GetKeyUp is true and GetKey already false; down and held
    // are both true in frame 2 alone.
    Input::System()->Scripted().KeyPress(Key::F1, 2);
    std::vector<int> downFrames;
    std::vector<int> heldFrames;
    std::vector<int> upFrames;
    for (int i = 1; i <= 4; ++i) {
        engine.StepFrame(kDt);
        if (Input::GetKeyDown(Key::F1)) downFrames.push_back(i);
        if (Input::GetKey(Key::F1)) heldFrames.push_back(i);
        if (Input::GetKeyUp(Key::F1)) upFrames.push_back(i);
        EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    }
    EXPECT_EQ(downFrames, std::vector<int>{2});
    EXPECT_EQ(heldFrames, std::vector<int>{2});
    EXPECT_EQ(upFrames, std::vector<int>{3});
}

TEST(InputHeadless, VirtualScreenDefaultsToPortraitAndCanBeSet) {
    Engine engine;
    EXPECT_EQ(Input::ScreenWidth(), 540);
    EXPECT_EQ(Input::ScreenHeight(), 960);
    std::vector<Vector2Int> changes;
    auto sub =
        Input::System()->OnScreenSizeChanged().Subscribe([&](const Vector2Int& s) { changes.push_back(s); });
    Input::System()->SetVirtualScreen({1080, 1920});
    // Setting the same size again must not notify, so one change is expected from the two calls.
    Input::System()->SetVirtualScreen({1080, 1920});
    EXPECT_EQ(Input::ScreenSize(), Vector2Int(1080, 1920));
    EXPECT_EQ(changes, std::vector<Vector2Int>{Vector2Int(1080, 1920)});
}

TEST(InputHeadless, NoEngineReadsEmpty) {
    // Precondition for the reads below: engines in the other tests are locals, so none may be left
    // alive here.
    ASSERT_EQ(Engine::Current(), nullptr);
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    EXPECT_EQ(Input::System(), nullptr);
}

TEST(InputTypes, KeysAndPhasesHaveNames) {
    RegisterInputTypes();
    // Registering twice must do no harm: doubled entries would make the number of values differ
    // from Key::Count.
    RegisterInputTypes();
    const TypeInfo* key = TypeRegistry::Find("Key");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->enumValues.size(), static_cast<size_t>(Key::Count));
    // EnumName returns a pointer, so it is checked for null before the next line dereferences it.
    ASSERT_NE(key->EnumName(static_cast<int64_t>(Key::F12)), nullptr);
    EXPECT_EQ(*key->EnumName(static_cast<int64_t>(Key::F12)), "F12");
    const TypeInfo* phase = TypeRegistry::Find("TouchPhase");
    ASSERT_NE(phase, nullptr);
    EXPECT_EQ(*phase->EnumName(static_cast<int64_t>(TouchPhase::Canceled)), "Canceled");
}

}  // namespace
}  // namespace eng

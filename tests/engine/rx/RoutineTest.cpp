// Coroutine routines on the scheduler: waits, completion and disposal.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/rx/Routine.h"
#include "engine/rx/Scheduler.h"

namespace eng {
namespace {

using Log = std::vector<std::string>;

// Records its own destruction, to show when a coroutine frame is freed.
struct Probe {
    explicit Probe(bool& destroyed) : _destroyed(destroyed) {}
    // A copy would set the flag from its own destructor, too early, so copying is ruled out.
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;
    ~Probe() { _destroyed = true; }
    // Refers to the test's variable, which must outlive the coroutine that holds the probe.
    bool& _destroyed;
};

// Plays the main loop by hand, so a test decides how many frames pass and how far each clock
// moves. Routines get frame by reference and log it, which shows the frame they resumed in.
class RoutineTest : public ::testing::Test {
protected:
    // The clocks are running totals, not steps, and must be handed to BeginFrame before the phases
    // run. The default step 0.125 is exact in binary, so two frames make exactly 0.25. The real
    // clock moves along with the unscaled one.
    void Frame(double scaled = 0.125, double unscaled = 0.125) {
        ++frame;
        _clocks.frame = frame;
        _clocks.scaled += scaled;
        _clocks.unscaled += unscaled;
        _clocks.real += unscaled;
        scheduler.BeginFrame(_clocks);
        scheduler.RunUpdatePhase();
        scheduler.RunLatePhase();
        scheduler.RunEndOfFrame();
    }

    Scheduler scheduler;
    Log log;
    int frame = 0;

private:
    FrameClocks _clocks;
};

// The reference parameters stay references inside the coroutine, so log, frame and destroyed must
// outlive it. The probe is a local of the body: its destructor runs when the body ends or when the
// suspended coroutine is destroyed.
Routine CountFrames(Log& log, const int& frame, int wait, bool& destroyed) {
    const Probe probe(destroyed);
    log.push_back("start " + std::to_string(frame));
    co_await WaitFrames(wait);
    log.push_back("resumed " + std::to_string(frame));
    co_await WaitFrames(wait);
    log.push_back("done " + std::to_string(frame));
}

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenResumesFramesLaterAndFreesItself) {
    bool destroyed = false;
    Subscription handle = scheduler.Start(CountFrames(log, frame, 2, destroyed));
    EXPECT_EQ(log, (Log{"start 0"}));
    // A suspended routine counts as one pending entry, which is gone once the routine is done.
    EXPECT_EQ(scheduler.PendingCount(), 1);
    // The waits of 2 end in frames 2 and 4; the two frames after that show that nothing runs
    // again.
    for (int i = 0; i < 6; ++i)
        Frame();
    EXPECT_EQ(log, (Log{"start 0", "resumed 2", "done 4"}));
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(handle.IsDisposed());
    EXPECT_EQ(scheduler.PendingCount(), 0);
}

TEST_F(RoutineTest, WaitFramesZeroResumesNextFrame) {
    bool destroyed = false;
    // A wait of 0 still takes one frame, so the two waits end in frames 1 and 2 instead of
    // finishing inside Start.
    const Subscription handle = scheduler.Start(CountFrames(log, frame, 0, destroyed));
    Frame();
    Frame();
    EXPECT_EQ(log, (Log{"start 0", "resumed 1", "done 2"}));
}

Routine WaitOn(Log& log, TimeClock clock, double seconds, const int& frame) {
    co_await WaitSeconds(seconds, clock);
    log.push_back("woke " + std::to_string(frame));
}

TEST_F(RoutineTest, WaitSecondsOnScaledStandsStillAtTimeScaleZero) {
    const Subscription scaled = scheduler.Start(WaitOn(log, TimeClock::Scaled, 0.25, frame));
    const Subscription unscaled = scheduler.Start(WaitOn(log, TimeClock::Unscaled, 0.25, frame));
    const Subscription zero = scheduler.Start(WaitOn(log, TimeClock::Scaled, 0.0, frame));
    EXPECT_TRUE(log.empty());  // even a zero wait does not resume within Start
    // Only the unscaled clock moves. The zero wait is due at once and wakes in frame 1, the
    // unscaled one reaches 0.25 in frame 2, and the scaled one stays suspended at 0.
    for (int i = 0; i < 4; ++i)
        Frame(0.0, 0.125);
    EXPECT_EQ(log, (Log{"woke 1", "woke 2"}));
    EXPECT_FALSE(scaled.IsDisposed());
}

Routine Until(Log& log, const bool& flag, const int& frame) {
    // Captures the flag by reference, so each check reads its current value.
    co_await WaitUntil([&flag] { return flag; });
    log.push_back("until " + std::to_string(frame));
}

TEST_F(RoutineTest, WaitUntilGoesOnAtOnceWhenTrueElseOnTheFirstFrameItHolds) {
    bool flag = true;
    // The condition already holds, so the routine runs to its end inside Start and logs frame 0.
    const Subscription immediate = scheduler.Start(Until(log, flag, frame));
    EXPECT_EQ(log, (Log{"until 0"}));
    flag = false;
    const Subscription later = scheduler.Start(Until(log, flag, frame));
    // Two frames pass with the flag false; it is set before the third, which is where the routine
    // goes on.
    Frame();
    Frame();
    flag = true;
    Frame();
    EXPECT_EQ(log, (Log{"until 0", "until 3"}));
}

TEST_F(RoutineTest, DisposedMidWaitIsDestroyedWithoutResuming) {
    bool destroyed = false;
    Subscription handle = scheduler.Start(CountFrames(log, frame, 2, destroyed));
    Frame();
    handle.Dispose();
    // The routine is suspended here, so Dispose itself destroys it, without waiting for another
    // frame.
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(scheduler.PendingCount(), 0);
    // Goes past frame 2, where the routine would have resumed.
    for (int i = 0; i < 4; ++i)
        Frame();
    EXPECT_EQ(log, (Log{"start 0"}));
}

Routine StopsItself(Log& log, std::optional<Subscription>& self, bool& destroyed) {
    const Probe probe(destroyed);
    // Needed before self is touched: up to the first wait the body runs inside Start, whose result
    // has not yet been assigned to self, so a reset there would find the optional empty.
    co_await NextFrame();
    log.push_back("stopping");
    self.reset();  // the routine is running: it is destroyed at its next wait
    co_await NextFrame();
    log.push_back("never");
}

TEST_F(RoutineTest, DisposedFromInsideItselfEndsAtTheNextWait) {
    bool destroyed = false;
    std::optional<Subscription> self;
    self = scheduler.Start(StopsItself(log, self, destroyed));
    Frame();
    // One frame is enough: the routine logs "stopping", drops its handle and is destroyed at the
    // second wait within the same resumption.
    EXPECT_TRUE(destroyed);
    Frame();
    EXPECT_EQ(log, (Log{"stopping"}));
}

Routine Immediate(Log& log) {
    log.push_back("ran");
    // Makes the function a coroutine although it has nothing to wait for.
    co_return;
}

TEST_F(RoutineTest, RoutineThatFinishesInsideStartReadsDisposed) {
    const Subscription handle = scheduler.Start(Immediate(log));
    EXPECT_EQ(log, (Log{"ran"}));
    EXPECT_TRUE(handle.IsDisposed());
    EXPECT_EQ(scheduler.PendingCount(), 0);
}

// Takes the token by value so that its use count shows how long the coroutine's parameters live.
Routine HoldsToken(std::shared_ptr<int> token, Log& log) {
    log.push_back("ran " + std::to_string(*token));
    co_await NextFrame();
}

TEST_F(RoutineTest, NeverStartedRoutineIsFreedWithoutRunning) {
    auto token = std::make_shared<int>(1);
    {
        // Calling the function only creates the coroutine; its body waits for Start, so the log
        // stays empty. Leaving the scope destroys the Routine and with it the copied token, taking
        // the count from 2 to 1.
        const Routine routine = HoldsToken(token, log);
        EXPECT_TRUE(routine.IsValid());
        EXPECT_EQ(token.use_count(), 2);  // the parameter copy lives in the coroutine frame
    }
    EXPECT_EQ(token.use_count(), 1);
    EXPECT_TRUE(log.empty());
}

Routine DisposesFromCondition(std::optional<Subscription>& self, bool& destroyed, Log& log) {
    const Probe probe(destroyed);
    int checks = 0;
    co_await WaitUntil([&self, &checks] {
        // During Start self is still empty, so the first check has to return false to get the
        // routine suspended. The second check, in the next frame, drops the handle and returns
        // true, and even then the routine must not go on.
        if (++checks == 1) return false;  // the first check is inside Start
        self.reset();
        return true;
    });
    log.push_back("never");
}

TEST_F(RoutineTest, DisposedFromItsOwnWaitConditionNeverResumes) {
    bool destroyed = false;
    std::optional<Subscription> self;
    self = scheduler.Start(DisposesFromCondition(self, destroyed, log));
    Frame();
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(log.empty());
}

TEST(Routine, SchedulerDestroyedWhileSuspendedFreesTheFrame) {
    bool destroyed = false;
    Log log;
    const int frame = 0;
    Subscription handle;
    {
        Scheduler scheduler;
        // The wait of 5 cannot end because no frame is run, so the routine is still suspended when
        // the scheduler goes out of scope. The handle is declared outside to be read afterwards.
        handle = scheduler.Start(CountFrames(log, frame, 5, destroyed));
    }
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(handle.IsDisposed());
}

}  // namespace
}  // namespace eng

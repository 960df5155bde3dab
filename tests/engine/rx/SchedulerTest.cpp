// Scheduler: clocks, zero delays, repeating timers, phases, cancellation.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/rx/Scheduler.h"

namespace eng {
namespace {

using Log = std::vector<std::string>;

// Drives a scheduler the way the engine does, with clocks the test chooses.
class SchedulerTest : public ::testing::Test {
protected:
    /// Starts the next frame with each clock advanced by its own delta (seconds).
    void Begin(double scaled, double unscaled, double real) {
        // BeginFrame receives running totals, not deltas, and a frame number one higher each time.
        // A test that wants to act between phases calls this and then runs the phases itself.
        _clocks.frame += 1;
        _clocks.scaled += scaled;
        _clocks.unscaled += unscaled;
        _clocks.real += real;
        scheduler.BeginFrame(_clocks);
    }
    /// A whole frame with every clock advanced by dt.
    void Frame(double dt = 0.125) { Frame(dt, dt, dt); }
    // This is the order the tests rely on: clocks first, then update, late update and end of
    // frame. Timers and next-frame callbacks run inside the update phase, so work asked for before
    // this call can already fire within it.
    void Frame(double scaled, double unscaled, double real) {
        Begin(scaled, unscaled, real);
        scheduler.RunUpdatePhase();
        scheduler.RunLatePhase();
        scheduler.RunEndOfFrame();
    }

    Scheduler scheduler;
    Log log;

private:
    FrameClocks _clocks;
};

struct ClockCase {
    const char* name;
    TimeClock clock;
    int firesInFrame;  ///< 0 = never within the frames run
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
// ClockCase. With it a failing case shows its name instead of a dump of bytes.
void PrintTo(const ClockCase& c, std::ostream* os) {
    *os << c.name;
}

class TimeScaleZero : public SchedulerTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(TimeScaleZero, OnlyTheScaledClockStandsStill) {
    // Scaled time stands still; unscaled runs at 0.125 s a frame; real at 0.25 s (a stalling device).
    const ClockCase& c = GetParam();
    // Frames are counted from 1, so a 0 left here means the timer did not fire. The callback reads
    // frame by reference, which is why the loop counter is declared outside the loop.
    int firedIn = 0;
    int frame = 0;
    const Subscription timer = scheduler.After(0.5, c.clock, [&] { firedIn = frame; });
    // Unscaled reaches 0.5 after 4 frames (4 x 0.125) and real after 2 (2 x 0.25), while scaled
    // stays at 0. Running on to frame 8 also catches a second firing, which would overwrite
    // firedIn with a later frame.
    for (frame = 1; frame <= 8; ++frame)
        Frame(0.0, 0.125, 0.25);
    EXPECT_EQ(firedIn, c.firesInFrame);
}

INSTANTIATE_TEST_SUITE_P(Table, TimeScaleZero,
                         ::testing::Values(ClockCase{"Scaled", TimeClock::Scaled, 0},
                                           ClockCase{"Unscaled", TimeClock::Unscaled, 4},
                                           ClockCase{"Real", TimeClock::Real, 2}),
                         [](const ::testing::TestParamInfo<ClockCase>& info) {
                             // The returned text becomes part of the test name, so each row needs
                             // a unique name made of letters, digits or underscores.
                             return std::string(info.param.name);
                         });

TEST_F(SchedulerTest, ClocksAreZeroBeforeTheFirstFrame) {
    int fired = 0;
    // The timer is made before any BeginFrame, so its due time is 0 + 1.0. The single frame lands
    // exactly on 1.0, which makes this a check that a timer fires when the clock equals its due
    // time, not just when it has passed it.
    const Subscription timer = scheduler.After(1.0, [&] { ++fired; });
    Frame(1.0);
    EXPECT_EQ(fired, 1);
}

TEST_F(SchedulerTest, ZeroOrNegativeDelayFiresNextFrameNeverNow) {
    // Even with scaled time standing still, a zero delay is due on the next frame.
    Begin(0.0, 0.125, 0.125);
    std::vector<Subscription> timers;
    timers.push_back(scheduler.After(0.0, [&] { log.push_back("zero"); }));
    // A negative delay counts as zero. Otherwise this timer would be 1.0 s overdue and come first
    // in the list below; instead it ties with "zero" and follows it by creation order.
    timers.push_back(scheduler.After(-1.0, [&] { log.push_back("negative"); }));
    timers.push_back(scheduler.After(0.0, TimeClock::Real, [&] { log.push_back("real"); }));
    EXPECT_TRUE(log.empty());
    // The timers were made after this frame began, so the rest of its phases must leave them
    // alone, although their due times have already been reached.
    scheduler.RunUpdatePhase();
    scheduler.RunLatePhase();
    scheduler.RunEndOfFrame();
    EXPECT_TRUE(log.empty());
    Frame(0.0, 0.125, 0.125);
    EXPECT_EQ(log, (Log{"real", "zero", "negative"}));  // real is 0.125 s overdue, the others 0
}

TEST_F(SchedulerTest, ZeroDelayFromInsideATimerWaitsForTheNextFrame) {
    std::vector<Subscription> timers;
    timers.push_back(scheduler.After(0.1, [&] {
        log.push_back("outer");
        // This timer is due the moment it is created, while the update phase is still firing
        // timers. Making it wait keeps a timer that re-arms itself with zero delay from looping
        // forever in one frame. Growing the vector may move the outer timer's handle, which does
        // not end it.
        timers.push_back(scheduler.After(0.0, [&] { log.push_back("inner"); }));
    }));
    Frame();
    EXPECT_EQ(log, (Log{"outer"}));
    Frame();
    EXPECT_EQ(log, (Log{"outer", "inner"}));
}

TEST_F(SchedulerTest, DueOrderWithTiesInCreationOrderAcrossClocks) {
    std::vector<Subscription> timers;
    timers.push_back(scheduler.After(1.0, [&] { log.push_back("late"); }));
    timers.push_back(scheduler.After(0.5, TimeClock::Unscaled, [&] { log.push_back("unscaled"); }));
    timers.push_back(scheduler.After(0.5, [&] { log.push_back("scaled"); }));
    timers.push_back(scheduler.After(0.25, TimeClock::Real, [&] { log.push_back("real"); }));
    // At 2.0 on all clocks, "real" is 1.75 s overdue, "unscaled" and "scaled" 1.5 s and "late" 1.0
    // s. "late" was created first and still fires last, so creation order only settles ties.
    Frame(2.0);
    // Most overdue first, each on its own clock; unscaled and scaled tie and go in creation order.
    EXPECT_EQ(log, (Log{"real", "unscaled", "scaled", "late"}));
}

TEST_F(SchedulerTest, EveryFirstTicksAfterOnePeriodOnceAFrameAndKeepsPhase) {
    std::vector<double> ticks;
    double now = 0.0;
    const Subscription every = scheduler.Every(0.25, [&] { ticks.push_back(now); });
    // The totals are 0.125, 0.25, 0.375, 0.5, 1.3125, 1.5 and 1.625. All of them are exact in
    // binary, so the ticks can be compared with == and no rounding shifts a tick into another
    // frame.
    for (const double dt : {0.125, 0.125, 0.125, 0.125, 0.8125, 0.1875, 0.125}) {
        // Moved on before the frame runs, so that the callback records the time of the frame it
        // fires in.
        now += dt;
        Frame(dt);
    }
    // At 1.3125 several periods have passed: one tick only. The phase stays on multiples of 0.25, so
    // the next tick is at 1.5 (counting a period from the late tick would give 1.5625).
    EXPECT_EQ(ticks, (std::vector<double>{0.25, 0.5, 1.3125, 1.5}));
}

TEST_F(SchedulerTest, EveryWithPeriodZeroFiresOncePerFrameFromTheNextFrame) {
    int ticks = 0;
    const Subscription every = scheduler.Every(0.0, [&] { ++ticks; });
    EXPECT_EQ(ticks, 0);
    // Scaled time does not move in the first two frames, yet each gives one tick. A zero period
    // therefore means once a frame, not as many ticks as fit into the elapsed time.
    Frame(0.0);
    Frame(0.0);
    Frame(0.125);
    EXPECT_EQ(ticks, 3);
}

TEST_F(SchedulerTest, CancelInsideOwnCallbackAndCancelOtherDueTimer) {
    int ticks = 0;
    std::optional<Subscription> every;
    every = scheduler.Every(0.125, [&] {
        // This destroys the handle while its own callback is running. The callback captures every
        // by reference and must stay valid until it returns.
        if (++ticks == 2) every.reset();
    });
    bool otherFired = false;
    Subscription other;
    // killer and other are due at the same time and killer was created first, so it runs first and
    // disposes a timer that is already due in the same pass. That timer must be skipped.
    const Subscription killer = scheduler.After(0.5, [&] { other.Dispose(); });
    other = scheduler.After(0.5, [&] { otherFired = true; });
    EXPECT_EQ(scheduler.PendingCount(), 3);
    // Six frames make 0.75 s: the repeating timer ticks at 0.125 and 0.25 and then stops itself,
    // and the two one-shots come due at 0.5 in the fourth frame.
    for (int i = 0; i < 6; ++i)
        Frame(0.125);
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(otherFired);
    EXPECT_EQ(scheduler.PendingCount(), 0);
    EXPECT_TRUE(killer.IsDisposed());  // a one-shot that fired has ended
}

TEST_F(SchedulerTest, DisposingBeforeDueCancelsAndReleasesTheCallback) {
    auto payload = std::make_shared<int>(0);
    Subscription timer = scheduler.After(0.5, [payload] { ++*payload; });
    // One reference is the test's own and one belongs to the callback the scheduler keeps. Dispose
    // has to drop the second at once, not when the timer would have come due.
    EXPECT_EQ(payload.use_count(), 2);
    timer.Dispose();
    EXPECT_EQ(payload.use_count(), 1);
    for (int i = 0; i < 8; ++i)
        Frame();
    EXPECT_EQ(*payload, 0);
    EXPECT_EQ(scheduler.PendingCount(), 0);
}

TEST_F(SchedulerTest, ManyCancelledTimersLeaveTheRestOnTime) {
    std::vector<Subscription> timers;
    std::vector<int> fired;
    for (int i = 0; i < 1000; ++i) {
        // Due times run from 0 to 0.999 s in creation order, so due order and index order agree.
        timers.push_back(
            scheduler.After(0.001 * i, TimeClock::Unscaled, [&fired, i] { fired.push_back(i); }));
    }
    for (int i = 0; i < 1000; ++i) {
        // Cancels 900 of the 1000 and keeps 0, 10, 20 and so on, so live timers are scattered
        // among cancelled ones.
        if (i % 10 != 0) timers[static_cast<std::size_t>(i)].Dispose();
    }
    EXPECT_EQ(scheduler.PendingCount(), 100);
    // One long frame makes every survivor due at once, and they must still fire by due time:
    // fired[3] has to be 30.
    Frame(2.0);
    ASSERT_EQ(fired.size(), 100u);
    for (std::size_t k = 0; k < fired.size(); ++k)
        EXPECT_EQ(fired[k], static_cast<int>(k) * 10);
}

TEST_F(SchedulerTest, PhaseOrderWithinAFrame) {
    std::vector<Subscription> subs;
    // The callbacks are registered in exactly the reverse of the expected order, so a scheduler
    // that went by registration would fail. Even "next" is asked for before "timer" and runs after
    // it.
    subs.push_back(scheduler.EndOfFrame([&] { log.push_back("end"); }));
    subs.push_back(scheduler.EveryLateUpdate([&] { log.push_back("late"); }));
    subs.push_back(scheduler.EveryUpdate([&] { log.push_back("update"); }));
    subs.push_back(scheduler.NextFrame([&] { log.push_back("next"); }));
    subs.push_back(scheduler.After(0.0, [&] { log.push_back("timer"); }));
    Frame();
    EXPECT_EQ(log, (Log{"timer", "next", "update", "late", "end"}));
}

TEST_F(SchedulerTest, NextFrameAskedDuringTheFrameRunsInTheFollowingOne) {
    Begin(0.125, 0.125, 0.125);
    std::vector<Subscription> subs;
    subs.push_back(scheduler.NextFrame([&] {
        log.push_back("first");
        subs.push_back(scheduler.NextFrame([&] { log.push_back("chained"); }));
    }));  // asked in an update hook, before the update phase
    scheduler.RunUpdatePhase();
    EXPECT_TRUE(log.empty());
    Frame();
    EXPECT_EQ(log, (Log{"first"}));
    Frame();
    EXPECT_EQ(log, (Log{"first", "chained"}));
    // Both one-shots have left the scheduler although subs still holds their handles.
    EXPECT_EQ(scheduler.PendingCount(), 0);
}

TEST_F(SchedulerTest, EndOfFrameThisFrameOrNextWhenAskedDuringIt) {
    std::vector<Subscription> subs;
    Begin(0.125, 0.125, 0.125);
    scheduler.RunUpdatePhase();
    subs.push_back(scheduler.EndOfFrame([&] {
        log.push_back("this");
        // Asked for while the end-of-frame pass is running, so it has to wait for the next pass;
        // the outer one was asked for before the pass and still made this frame.
        subs.push_back(scheduler.EndOfFrame([&] { log.push_back("next"); }));
    }));
    scheduler.RunEndOfFrame();
    EXPECT_EQ(log, (Log{"this"}));
    Frame();
    EXPECT_EQ(log, (Log{"this", "next"}));
}

TEST_F(SchedulerTest, PerFrameCallbacksAddedDuringAPassStartWithTheNextPass) {
    std::vector<Subscription> subs;
    subs.push_back(scheduler.EveryUpdate([&] {
        log.push_back("u");
        // True only on the first run, so the two callbacks are added once.
        if (subs.size() == 1) {
            subs.push_back(scheduler.EveryUpdate([&] { log.push_back("u2"); }));
            subs.push_back(scheduler.EveryLateUpdate([&] { log.push_back("l2"); }));
        }
    }));
    Frame();
    Frame();
    // In the first frame "u2" misses the update pass that is already under way, but "l2" catches
    // the late pass, which has not started yet. From the second frame on, both run.
    EXPECT_EQ(log, (Log{"u", "l2", "u", "u2", "l2"}));
    // Index 1 is "u2", so only "l2" still follows "u" in the last frame.
    subs[1].Dispose();
    Frame();
    EXPECT_EQ(log, (Log{"u", "l2", "u", "u2", "l2", "u", "l2"}));
}

TEST_F(SchedulerTest, EveryUpdateDisposingItselfStops) {
    int runs = 0;
    std::optional<Subscription> self;
    self = scheduler.EveryUpdate([&] {
        if (++runs == 2) self.reset();
    });
    for (int i = 0; i < 4; ++i)
        Frame();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(scheduler.PendingCount(), 0);
}

TEST(Scheduler, DestroyedSchedulerEndsHandlesAndReleasesCallbacks) {
    auto payload = std::make_shared<int>(0);
    // Declared outside the block so that the handles outlive the scheduler.
    std::vector<Subscription> subs;
    {
        Scheduler scheduler;
        subs.push_back(scheduler.After(1.0, [payload] {}));
        subs.push_back(scheduler.Every(1.0, TimeClock::Real, [payload] {}));
        subs.push_back(scheduler.EveryUpdate([payload] {}));
        subs.push_back(scheduler.NextFrame([payload] {}));
        subs.push_back(scheduler.EndOfFrame([payload] {}));
        // The test's own reference plus one for each of the five stored callbacks.
        EXPECT_EQ(payload.use_count(), 6);
    }
    EXPECT_EQ(payload.use_count(), 1);
    for (Subscription& s : subs) {
        EXPECT_TRUE(s.IsDisposed());
        // The scheduler is gone by now, so disposing a leftover handle must do nothing and must
        // not reach into it.
        s.Dispose();
    }
}

TEST(Scheduler, CurrentIsWhatTheEngineSetAndClearsWithIt) {
    EXPECT_EQ(Scheduler::CurrentOrNull(), nullptr);
    {
        Scheduler scheduler;
        Scheduler::SetCurrent(&scheduler);
        EXPECT_EQ(&Scheduler::Current(), &scheduler);
    }
    // The destructor has to clear the current pointer, or it would point at a dead object here.
    EXPECT_EQ(Scheduler::CurrentOrNull(), nullptr);
}

TEST(SchedulerDeathTest, CurrentWithoutSchedulerAbortsWithAMessage) {
    // Clears the pointer first, so the result does not depend on which tests ran before.
    // EXPECT_DEATH then runs the call in a child process and matches the text against what it
    // writes to stderr.
    Scheduler::SetCurrent(nullptr);
    EXPECT_DEATH(Scheduler::Current(), "no scheduler is current");
}

}  // namespace
}  // namespace eng

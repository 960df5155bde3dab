// Many timers created, fired and cancelled at random (also from inside callbacks), checked against
// the timer rules frame by frame. Times are multiples of 1/64 s, so the model's arithmetic is exact.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/rx/Scheduler.h"

namespace eng {
namespace {

// Runs random timers for 400 frames and keeps beside each one a ModelTimer that says when it may
// fire. Create and Cancel change scheduler and model together, and OnFire checks a firing against
// the model before moving it on. The test lists the due timers before the update phase, verifies
// afterwards that none was missed, and compares the pending count with the live model entries.
// Callbacks draw from the same generator as the frame loop, so the sequence depends on the firing
// order too.
constexpr double kTick = 1.0 / 64.0;

struct ModelTimer {
    int clock = 0;
    // Measured on the timer's own clock; the three clocks advance at different rates.
    double due = 0.0;
    double period = -1.0;  ///< negative: one-shot
    int createdFrame = 0;
    // Cleared by a cancel or by the firing of a one-shot, after which the timer must not fire
    // again.
    bool live = true;
    int firedFrame = -1;
    Subscription handle;
};

class SchedulerStress : public ::testing::Test {
protected:
    double Now(int clock) const { return clocks.Of(static_cast<TimeClock>(clock)); }

    void Create() {
        // The id is the index the timer will get below. Entries are not removed, so it stays valid
        // for the whole run.
        const int id = static_cast<int>(timers.size());
        // Allocated separately so that the vector can grow while OnFire holds a reference to a
        // timer, as happens when a callback calls Create.
        auto timer = std::make_unique<ModelTimer>();
        timer->clock = static_cast<int>(rng() % 3);
        // From 0 to 39 ticks. Zero is included on purpose: such a timer is due at once but may
        // fire only in a later frame.
        const double delay = static_cast<double>(rng() % 40) * kTick;
        timer->createdFrame = frame;
        timer->due = Now(timer->clock) + delay;
        const bool repeating = rng() % 3 == 0;
        const auto clock = static_cast<TimeClock>(timer->clock);
        if (repeating) {
            timer->period = delay;
            timer->handle = scheduler.Every(delay, clock, [this, id] { OnFire(id); });
        } else {
            timer->handle = scheduler.After(delay, clock, [this, id] { OnFire(id); });
        }
        // Added after the scheduler has the callback, which works only because a timer does not
        // fire while it is being created: OnFire looks the id up in this vector.
        timers.push_back(std::move(timer));
    }

    void Cancel(int id) {
        ModelTimer& timer = *timers[static_cast<std::size_t>(id)];
        // Ids are drawn at random, so one may already be cancelled or fired.
        if (!timer.live) return;
        timer.live = false;
        timer.handle.Dispose();
    }

    void OnFire(int id) {
        ModelTimer& timer = *timers[static_cast<std::size_t>(id)];
        ASSERT_TRUE(timer.live) << "timer " << id << " fired after it was cancelled or had fired";
        ASSERT_LT(timer.createdFrame, frame) << "timer " << id << " fired in the frame it was created in";
        ASSERT_LE(timer.due, Now(timer.clock)) << "timer " << id << " fired early";
        ASSERT_NE(timer.firedFrame, frame) << "timer " << id << " fired twice in one frame";
        timer.firedFrame = frame;
        ++fires;
        if (timer.period < 0.0) {
            // Cleared before the random cancels below, so a one-shot that draws its own id is
            // skipped there.
            timer.live = false;
        } else if (timer.period == 0.0) {
            // A zero period is due again in the next frame. It needs its own branch, since adding
            // 0 in the loop below would not end.
            timer.due = Now(timer.clock);
        } else {
            // Missed periods are skipped, not made up: with due at 10 ticks, period 1 and the
            // clock at 12, due moves to 13 after a single firing.
            while (timer.due <= Now(timer.clock))
                timer.due += timer.period;
        }
        // Callbacks cancel others (the heaps compact meanwhile) and create new timers.
        const unsigned roll = static_cast<unsigned>(rng() % 10);
        if (roll < 3) {
            for (int k = 0; k < 20; ++k)
                Cancel(static_cast<int>(rng() % timers.size()));
        } else if (roll < 5) {
            // The new timer carries the current frame as its creation frame, so it must not fire
            // in this phase even with a delay of 0.
            Create();
        }
    }

    Scheduler scheduler;
    FrameClocks clocks;
    int frame = 0;
    int fires = 0;
    std::mt19937 rng{20240611};
    std::vector<std::unique_ptr<ModelTimer>> timers;
};

TEST_F(SchedulerStress, RandomTimersFollowTheRules) {
    for (int i = 0; i < 3000; ++i)
        Create();
    // Counts with the member, not a local, because Create and OnFire read it.
    for (frame = 1; frame <= 400; ++frame) {
        clocks.frame = frame;
        clocks.scaled += static_cast<double>(rng() % 3) * kTick;  // sometimes standing still
        clocks.unscaled += kTick * 2;
        clocks.real += static_cast<double>(1 + rng() % 4) * kTick;
        scheduler.BeginFrame(clocks);

        // Collected before the phase runs, since the callbacks move due times on and clear live
        // flags.
        std::vector<int> due;
        for (std::size_t id = 0; id < timers.size(); ++id) {
            const ModelTimer& timer = *timers[id];
            if (timer.live && timer.createdFrame < frame && timer.due <= Now(timer.clock)) {
                due.push_back(static_cast<int>(id));
            }
        }
        scheduler.RunUpdatePhase();
        // A failed ASSERT inside OnFire only leaves that callback, so the test has to stop here
        // itself.
        ASSERT_FALSE(HasFatalFailure());
        for (const int id : due) {
            const ModelTimer& timer = *timers[static_cast<std::size_t>(id)];
            // Either it fired this frame, or a callback cancelled it before its turn.
            EXPECT_TRUE(timer.firedFrame == frame || !timer.live)
                << "timer " << id << " missed frame " << frame;
        }
        for (int k = 0; k < 10; ++k)
            Cancel(static_cast<int>(rng() % timers.size()));
        for (int k = 0; k < 8; ++k)
            Create();
        const auto live = std::count_if(timers.begin(), timers.end(), [](const auto& t) { return t->live; });
        // A repeating timer counts once however often it has fired; fired one-shots and cancelled
        // timers must be gone from the count.
        ASSERT_EQ(scheduler.PendingCount(), static_cast<int>(live));
        scheduler.RunLatePhase();
        scheduler.RunEndOfFrame();
    }
    EXPECT_GT(fires, 5000);  // the run did exercise firing, re-arming and cancelling
}

}  // namespace
}  // namespace eng

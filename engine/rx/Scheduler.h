#pragma once
// Timers, per-frame callbacks and routines, driven by the engine's frame loop.
//
// The engine owns one Scheduler, makes it current (SetCurrent) and each frame calls BeginFrame with
// the frame's clocks, then RunUpdatePhase after the Update hooks, RunLatePhase after the LateUpdate
// hooks, and RunEndOfFrame at the end of the frame. Game code reaches it as Scheduler::Current():
//
//   Scheduler::Current().After(0.5, [this] { NextState(); }).AddTo(_subscriptions);
//
// Rules, for every kind of entry:
// - Each call returns a Subscription; disposing it cancels the entry (also from inside its own
//   callback). Entries do not care whether an object is active: their owner disposes them.
// - A zero (or negative) delay fires on a later frame, never inside the call nor later in the same
//   frame. Entries added while a phase runs do not run in that phase's current pass.
// - Times are measured from the clocks recorded by the latest BeginFrame (zero before the first).
// - Timers fire in the update phase, in the order they fell due (how far past due each is on its
//   own clock, most overdue first); ties in creation order.
// Main thread only. Not re-entrant: the Run* methods must not be called from inside a callback.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/rx/Routine.h"
#include "engine/rx/Subscription.h"
#include "engine/rx/TimeClock.h"

namespace eng {

class Scheduler {
public:
    Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    /// Ends every pending entry (their handles read disposed) and stops being current.
    ~Scheduler();

    /// The scheduler the engine set current. [Limit: one must be set; aborts with a message if not]
    static Scheduler& Current();
    /// The current scheduler, or nullptr when none is set.
    static Scheduler* CurrentOrNull();
    /// Called by the engine with its scheduler (nullptr to clear).
    static void SetCurrent(Scheduler* scheduler);

    // ---- Timers --------------------------------------------------------------------------------
    /// Runs fn once, seconds after now on clock, in the update phase. [Limit: seconds <= 0 waits one frame]
    Subscription After(double seconds, TimeClock clock, std::function<void()> fn);
    /// After on scaled game time.
    Subscription After(double seconds, std::function<void()> fn);

    /// Runs fn every period seconds on clock, the first time one period from now; at most once a
    /// frame. When several periods passed in one frame it fires once and keeps its phase (the next
    /// due time is the first multiple of the period past now). A period of 0 fires once per frame.
    Subscription Every(double period, TimeClock clock, std::function<void()> fn);
    /// Every on scaled game time.
    Subscription Every(double period, std::function<void()> fn);

    // ---- Per-frame callbacks -------------------------------------------------------------------
    /// Runs fn in every update phase from the next pass on (from this frame's if called before it).
    Subscription EveryUpdate(std::function<void()> fn);
    /// Runs fn in every late phase from the next pass on.
    Subscription EveryLateUpdate(std::function<void()> fn);
    /// Runs fn once, in the update phase of the next frame.
    Subscription NextFrame(std::function<void()> fn);
    /// Runs fn once at the end of this frame, or of the next one when called during the end of frame.
    Subscription EndOfFrame(std::function<void()> fn);

    // ---- Routines ------------------------------------------------------------------------------
    /// Runs routine at once to its first wait, then resumes it in the update phases. Disposing the
    /// handle destroys the coroutine without resuming it. A routine that finished (also within this
    /// call) reads disposed.
    Subscription Start(Routine routine);

    // ---- Driven by the engine ------------------------------------------------------------------
    /// Records the frame's clocks; everything created later in this frame measures from them.
    void BeginFrame(const FrameClocks& clocks);
    /// Due timers in due order, then NextFrame callbacks, then EveryUpdate callbacks and routines.
    void RunUpdatePhase();
    /// EveryLateUpdate callbacks.
    void RunLatePhase();
    /// EndOfFrame callbacks.
    void RunEndOfFrame();

    /// The clocks of the latest BeginFrame.
    const FrameClocks& Clocks() const { return _clocks; }
    /// Entries not yet fired, cancelled or finished (timers, callbacks and routines).
    int PendingCount() const { return _pending; }

private:
    struct Node;
    struct TimerItem {
        double due;           ///< Seconds on the timer's clock.
        std::uint64_t order;  ///< Breaks ties: creation (or re-arm) order.
        std::shared_ptr<Node> node;
    };
    static constexpr int kClockCount = 3;

    std::shared_ptr<Node> MakeNode(int kind, std::function<void()> fn);
    Subscription AddTimer(double delay, double period, TimeClock clock, std::function<void()> fn);
    void PushTimer(int clock, TimerItem item);
    void RunTimers();
    void FireTimer(int clock, TimerItem item);
    void RunNextFrame();
    void RunRoutines(std::vector<std::shared_ptr<Node>>& list);
    void ResumeRoutine(Node& node);
    void ArmWait(Node& node);
    bool WaitIsOver(Node& node);
    void OnNodeDisposed(Node& node);
    void CompactTimers(int clock);
    static void CompactList(std::vector<std::shared_ptr<Node>>& list);

    FrameClocks _clocks;
    std::uint64_t _frameSerial = 0;  ///< Counts BeginFrame calls.
    std::uint64_t _nextOrder = 0;
    int _pending = 0;
    int _routineDepth = 0;                        ///< Routine passes running; lists are compacted after them.
    std::vector<TimerItem> _timers[kClockCount];  ///< Min-heaps by (due, order), one per clock.
    int _deadTimers[kClockCount] = {};            ///< Cancelled items still in each heap.
    std::vector<TimerItem> _deferredTimers;       ///< Due but created this frame; re-pushed after the pass.
    std::vector<std::shared_ptr<Node>> _nextFrame;
    std::vector<std::shared_ptr<Node>> _nextFrameRunning;
    std::vector<std::shared_ptr<Node>> _nextFrameKept;
    std::vector<std::shared_ptr<Node>> _endOfFrame;
    std::vector<std::shared_ptr<Node>> _endOfFrameRunning;
    std::vector<std::shared_ptr<Node>>
        _updateRoutines;  ///< EveryUpdate callbacks and coroutines, in start order.
    std::vector<std::shared_ptr<Node>> _lateRoutines;
    bool _routinesDisposed = false;  ///< Some routine list holds disposed entries.
};

}  // namespace eng

#include "engine/rx/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <utility>

namespace eng {

namespace {

enum NodeKind { kTimer, kNextFrame, kEndOfFrame, kEveryUpdate, kEveryLateUpdate, kCoroutine };

Scheduler* g_current = nullptr;  // set by the engine at start-up

double NonNegative(double seconds) {
    return seconds > 0.0 ? seconds : 0.0;
}  // also maps NaN to 0

}  // namespace

// One scheduled entry, shared by the scheduler's queues and the caller's Subscription.
struct Scheduler::Node final : detail::SubscriptionLink {
    Scheduler* owner = nullptr;  ///< Null once the scheduler is gone.
    int kind = kTimer;
    std::function<void()> fn;      ///< Moved out while it runs, so disposing from inside is harmless.
    double period = -1.0;          ///< Seconds between ticks of a repeating timer; negative for one-shots.
    int clock = 0;                 ///< TimeClock of a timer or of a routine's WaitSeconds.
    std::uint64_t firstFrame = 0;  ///< Frame serial from which it may run (always a later frame).
    bool inHeap = false;           ///< A timer currently held by its clock's heap.
    std::coroutine_handle<Routine::promise_type> routine;
    double wakeTime = 0.0;  ///< Seconds on clock when a routine's WaitSeconds is over.
    bool running = false;   ///< The coroutine (or its WaitUntil condition) is on the stack.

    void End() { MarkEnded(); }

private:
    void OnDispose() override {
        if (owner != nullptr) owner->OnNodeDisposed(*this);
    }
};

namespace {

// Heap order: the top is the earliest due time, ties by order.
bool Later(const auto& a, const auto& b) {
    return a.due > b.due || (a.due == b.due && a.order > b.order);
}

// Makes the caller's handle read disposed, then runs fn and lets its captures go.
template <class NodeT>
void RunOnce(NodeT& node, int& pending) {
    const std::function<void()> fn = std::move(node.fn);
    node.End();
    --pending;
    fn();
}

}  // namespace

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
    if (g_current == this) g_current = nullptr;
    std::vector<std::shared_ptr<Node>> all;
    for (auto& heap : _timers) {
        for (TimerItem& item : heap)
            all.push_back(std::move(item.node));
    }
    for (TimerItem& item : _deferredTimers)
        all.push_back(std::move(item.node));
    for (auto* list : {&_nextFrame, &_nextFrameRunning, &_nextFrameKept, &_endOfFrame, &_endOfFrameRunning,
                       &_updateRoutines, &_lateRoutines}) {
        for (auto& node : *list)
            all.push_back(std::move(node));
    }
    // First cut every node loose, so clean-up code run below finds nothing to call back into.
    for (auto& node : all) {
        node->owner = nullptr;
        node->End();
    }
    for (auto& node : all) {
        const std::function<void()> released = std::move(node->fn);
        if (node->routine && !node->running) std::exchange(node->routine, {}).destroy();
    }
}

Scheduler& Scheduler::Current() {
    if (g_current == nullptr) {
        std::fputs("eng::Scheduler::Current(): no scheduler is current (the engine sets one at start-up)\n",
                   stderr);
        std::abort();
    }
    return *g_current;
}

Scheduler* Scheduler::CurrentOrNull() {
    return g_current;
}

void Scheduler::SetCurrent(Scheduler* scheduler) {
    g_current = scheduler;
}

std::shared_ptr<Scheduler::Node> Scheduler::MakeNode(int kind, std::function<void()> fn) {
    auto node = std::make_shared<Node>();
    node->owner = this;
    node->kind = kind;
    node->fn = std::move(fn);
    node->firstFrame = _frameSerial + 1;
    ++_pending;
    return node;
}

// ---- Timers ------------------------------------------------------------------------------------

Subscription Scheduler::After(double seconds, TimeClock clock, std::function<void()> fn) {
    return AddTimer(NonNegative(seconds), -1.0, clock, std::move(fn));
}

Subscription Scheduler::After(double seconds, std::function<void()> fn) {
    return After(seconds, TimeClock::Scaled, std::move(fn));
}

Subscription Scheduler::Every(double period, TimeClock clock, std::function<void()> fn) {
    const double safePeriod = NonNegative(period);
    return AddTimer(safePeriod, safePeriod, clock, std::move(fn));
}

Subscription Scheduler::Every(double period, std::function<void()> fn) {
    return Every(period, TimeClock::Scaled, std::move(fn));
}

Subscription Scheduler::AddTimer(double delay, double period, TimeClock clock, std::function<void()> fn) {
    if (!fn) return {};
    const int clockIndex = static_cast<int>(clock);
    std::shared_ptr<Node> node = MakeNode(kTimer, std::move(fn));
    node->period = period;
    node->clock = clockIndex;
    Subscription handle(node);
    PushTimer(clockIndex, TimerItem{_clocks.Of(clock) + delay, _nextOrder++, std::move(node)});
    return handle;
}

void Scheduler::PushTimer(int clock, TimerItem item) {
    item.node->inHeap = true;
    auto& heap = _timers[clock];
    heap.push_back(std::move(item));
    std::push_heap(heap.begin(), heap.end(), Later<TimerItem, TimerItem>);
}

namespace {

template <class Item>
Item PopHeap(std::vector<Item>& heap) {
    std::pop_heap(heap.begin(), heap.end(), Later<Item, Item>);
    Item item = std::move(heap.back());
    heap.pop_back();
    item.node->inHeap = false;
    return item;
}

}  // namespace

void Scheduler::RunTimers() {
    for (;;) {
        // Of the due heap tops, take the one most overdue on its own clock; ties by creation order.
        int best = -1;
        double bestLateness = 0.0;
        std::uint64_t bestOrder = 0;
        for (int clock = 0; clock < kClockCount; ++clock) {
            auto& heap = _timers[clock];
            while (!heap.empty() && heap.front().node->IsDisposed()) {
                PopHeap(heap);
                --_deadTimers[clock];
            }
            if (heap.empty()) continue;
            const TimerItem& top = heap.front();
            const double now = _clocks.Of(static_cast<TimeClock>(clock));
            if (!(top.due <= now)) continue;
            const double lateness = now - top.due;
            if (best < 0 || lateness > bestLateness || (lateness == bestLateness && top.order < bestOrder)) {
                best = clock;
                bestLateness = lateness;
                bestOrder = top.order;
            }
        }
        if (best < 0) break;
        TimerItem item = PopHeap(_timers[best]);
        if (item.node->firstFrame > _frameSerial) {
            _deferredTimers.push_back(std::move(item));  // created or re-armed in this frame
            continue;
        }
        FireTimer(best, std::move(item));
    }
    for (TimerItem& item : _deferredTimers) {
        if (item.node->IsDisposed()) continue;
        const int clock = item.node->clock;
        PushTimer(clock, std::move(item));
    }
    _deferredTimers.clear();
}

void Scheduler::FireTimer(int clock, TimerItem item) {
    Node& node = *item.node;
    if (node.period < 0.0) {
        RunOnce(node, _pending);
        return;
    }
    std::function<void()> fn = std::move(node.fn);
    fn();
    if (node.IsDisposed()) return;  // cancelled from inside its own callback
    node.fn = std::move(fn);

    // Keep the phase: the next tick is the first multiple of the period past now.
    const double now = _clocks.Of(static_cast<TimeClock>(clock));
    const double period = node.period;
    double due = now;
    if (period > 0.0) {
        due = item.due + period;
        if (due <= now) due += std::floor((now - due) / period + 1.0) * period;
        if (due <= now) due = now + period;
        if (due <= now) due = std::nextafter(now, std::numeric_limits<double>::infinity());
    }
    node.firstFrame = _frameSerial + 1;  // a period of 0 ticks once per frame
    item.due = due;
    item.order = _nextOrder++;
    PushTimer(clock, std::move(item));
}

void Scheduler::CompactTimers(int clock) {
    auto& heap = _timers[clock];
    std::erase_if(heap, [](const TimerItem& item) {
        if (!item.node->IsDisposed()) return false;
        item.node->inHeap = false;
        return true;
    });
    std::make_heap(heap.begin(), heap.end(), Later<TimerItem, TimerItem>);
    _deadTimers[clock] = 0;
}

// ---- Per-frame callbacks -----------------------------------------------------------------------

Subscription Scheduler::EveryUpdate(std::function<void()> fn) {
    if (!fn) return {};
    std::shared_ptr<Node> node = MakeNode(kEveryUpdate, std::move(fn));
    _updateRoutines.push_back(node);
    return Subscription(std::move(node));
}

Subscription Scheduler::EveryLateUpdate(std::function<void()> fn) {
    if (!fn) return {};
    std::shared_ptr<Node> node = MakeNode(kEveryLateUpdate, std::move(fn));
    _lateRoutines.push_back(node);
    return Subscription(std::move(node));
}

Subscription Scheduler::NextFrame(std::function<void()> fn) {
    if (!fn) return {};
    std::shared_ptr<Node> node = MakeNode(kNextFrame, std::move(fn));
    _nextFrame.push_back(node);
    return Subscription(std::move(node));
}

Subscription Scheduler::EndOfFrame(std::function<void()> fn) {
    if (!fn) return {};
    std::shared_ptr<Node> node = MakeNode(kEndOfFrame, std::move(fn));
    _endOfFrame.push_back(node);
    return Subscription(std::move(node));
}

void Scheduler::RunNextFrame() {
    _nextFrameRunning.swap(_nextFrame);
    for (std::shared_ptr<Node>& slot : _nextFrameRunning) {
        Node& node = *slot;
        if (node.IsDisposed()) continue;
        if (node.firstFrame > _frameSerial) {
            _nextFrameKept.push_back(slot);  // asked for during this frame's update hooks
            continue;
        }
        RunOnce(node, _pending);
    }
    if (!_nextFrameKept.empty()) {
        // The kept ones were asked for before those added by the callbacks just run.
        _nextFrame.insert(_nextFrame.begin(), _nextFrameKept.begin(), _nextFrameKept.end());
        _nextFrameKept.clear();
    }
    _nextFrameRunning.clear();
}

void Scheduler::RunEndOfFrame() {
    _endOfFrameRunning.swap(_endOfFrame);
    for (std::shared_ptr<Node>& slot : _endOfFrameRunning) {
        if (!slot->IsDisposed()) RunOnce(*slot, _pending);
    }
    _endOfFrameRunning.clear();
}

// ---- Routines ----------------------------------------------------------------------------------

Subscription Scheduler::Start(Routine routine) {
    const std::coroutine_handle<Routine::promise_type> handle = std::exchange(routine._handle, {});
    if (!handle) return {};
    std::shared_ptr<Node> node = MakeNode(kCoroutine, nullptr);
    node->routine = handle;
    Subscription subscription(node);
    ResumeRoutine(*node);
    if (!node->IsDisposed()) _updateRoutines.push_back(std::move(node));
    return subscription;
}

void Scheduler::RunRoutines(std::vector<std::shared_ptr<Node>>& list) {
    ++_routineDepth;
    const std::size_t count = list.size();  // ones started during the pass wait for the next one
    for (std::size_t i = 0; i < count; ++i) {
        Node& node = *list[i];
        if (node.IsDisposed()) continue;
        if (node.kind == kCoroutine) {
            if (WaitIsOver(node)) ResumeRoutine(node);
            continue;
        }
        std::function<void()> fn = std::move(node.fn);
        fn();
        if (!node.IsDisposed()) node.fn = std::move(fn);
    }
    if (--_routineDepth == 0 && _routinesDisposed) {
        _routinesDisposed = false;
        CompactList(_updateRoutines);
        CompactList(_lateRoutines);
    }
}

void Scheduler::ResumeRoutine(Node& node) {
    const std::coroutine_handle<Routine::promise_type> handle = node.routine;
    if (!handle.done()) {
        handle.promise().wait = detail::RoutineWait{};  // a bare suspend waits one frame
        node.running = true;
        handle.resume();
        node.running = false;
    }
    if (node.IsDisposed() || handle.done()) {
        if (!node.IsDisposed()) {
            node.End();
            --_pending;
            _routinesDisposed = true;
        }
        node.routine = {};
        handle.destroy();
        return;
    }
    ArmWait(node);
}

void Scheduler::ArmWait(Node& node) {
    const detail::RoutineWait& wait = node.routine.promise().wait;
    node.firstFrame = _frameSerial + 1;
    switch (wait.kind) {
        case detail::RoutineWait::Kind::Frames:
            node.firstFrame = _frameSerial + static_cast<std::uint64_t>(std::max(wait.frames, 1));
            break;
        case detail::RoutineWait::Kind::Seconds:
            node.clock = static_cast<int>(wait.clock);
            node.wakeTime = _clocks.Of(wait.clock) + NonNegative(wait.seconds);
            break;
        case detail::RoutineWait::Kind::Until:
            break;
    }
}

bool Scheduler::WaitIsOver(Node& node) {
    if (_frameSerial < node.firstFrame) return false;
    const detail::RoutineWait& wait = node.routine.promise().wait;
    switch (wait.kind) {
        case detail::RoutineWait::Kind::Frames:
            return true;
        case detail::RoutineWait::Kind::Seconds:
            return _clocks.Of(static_cast<TimeClock>(node.clock)) >= node.wakeTime;
        case detail::RoutineWait::Kind::Until:
            break;
    }
    if (!wait.condition) return true;
    // The condition lives in the coroutine frame: keep the frame while it runs, even if it disposes us.
    node.running = true;
    const bool holds = wait.condition();
    node.running = false;
    if (node.IsDisposed()) {
        std::exchange(node.routine, {}).destroy();
        return false;
    }
    return holds;
}

void Scheduler::CompactList(std::vector<std::shared_ptr<Node>>& list) {
    std::erase_if(list, [](const std::shared_ptr<Node>& node) { return node->IsDisposed(); });
}

void Scheduler::OnNodeDisposed(Node& node) {
    --_pending;
    switch (node.kind) {
        case kTimer:
            if (node.inHeap) {
                auto& heap = _timers[node.clock];
                if (++_deadTimers[node.clock] > 64 &&
                    _deadTimers[node.clock] * 2 > static_cast<int>(heap.size())) {
                    CompactTimers(node.clock);
                }
            }
            break;
        case kEveryUpdate:
        case kEveryLateUpdate:
        case kCoroutine:
            _routinesDisposed = true;
            break;
        default:
            break;  // queued one-shots are dropped when their pass comes
    }
    // Captures and coroutine locals go last, once the bookkeeping is consistent: their destructors
    // may call back into the scheduler.
    const std::function<void()> released = std::move(node.fn);
    if (node.routine && !node.running) std::exchange(node.routine, {}).destroy();
}

// ---- Frame -------------------------------------------------------------------------------------

void Scheduler::BeginFrame(const FrameClocks& clocks) {
    _clocks = clocks;
    ++_frameSerial;
}

void Scheduler::RunUpdatePhase() {
    RunTimers();
    RunNextFrame();
    RunRoutines(_updateRoutines);
}

void Scheduler::RunLatePhase() {
    RunRoutines(_lateRoutines);
}

}  // namespace eng

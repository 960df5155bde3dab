// Costs of the reactive layer on its hot paths: publishing to many subscribers, and a frame of the
// scheduler with many pending timers.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

#include "engine/rx/EventStream.h"
#include "engine/rx/ObservableValue.h"
#include "engine/rx/Scheduler.h"

// Counts heap allocations, to show that a steady-state frame allocates nothing.
namespace {
// Times event publishing and scheduler frames, and counts the heap allocations they make. The
// replaced operator new covers the whole program and adds to one shared total. An
// AllocationCounter reads that total when built and again when destroyed, so where it is declared
// decides what is counted. The publish benchmarks share PublishToMany, and the two frame
// benchmarks step simulated clocks through RunFrame.
std::atomic<std::int64_t> g_allocations{0};
}  // namespace

// The default array form forwards here, so those allocations count too. A zero size asks malloc
// for 1 byte, since malloc(0) may return null and would look like a failure.
[[gnu::noinline]] void* operator new(std::size_t size) {
    // Relaxed order is enough because only the total matters; no other data is published through
    // it.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

// Reports the allocations made per iteration of the timed loop.
class AllocationCounter {
public:
    explicit AllocationCounter(benchmark::State& state) : _state(state), _start(g_allocations.load()) {}
    ~AllocationCounter() {
        // Runs after the timed loop has ended, when iterations() is final.
        const auto made = static_cast<double>(g_allocations.load() - _start);
        _state.counters["allocs_per_iter"] =
            benchmark::Counter(made / static_cast<double>(_state.iterations()));
    }

private:
    benchmark::State& _state;
    std::int64_t _start;
};

constexpr int kSubscribers = 1000;
constexpr int kTimers = 10000;
constexpr double kFrame = 1.0 / 60.0;

// Publishes kSubscribers-wide through source: subscribe(fn) registers, publish(v) sends one item.
template <class Subscribe, class Publish>
void PublishToMany(benchmark::State& state, Subscribe subscribe, Publish publish) {
    std::int64_t sum = 0;
    std::vector<eng::Subscription> subs;
    for (int i = 0; i < kSubscribers; ++i)
        subs.push_back(subscribe([&sum](const int& v) { sum += v; }));
    int value = 0;
    // Built after the subscriptions, so their setup is not counted, and destroyed before them, so
    // neither is their teardown.
    const AllocationCounter allocations(state);
    for (auto _ : state) {
        // The value rises from 1, so it differs from the initial 0 and from each previous item.
        publish(++value);
        benchmark::DoNotOptimize(sum);
    }
    // One publish counts as 1,000 items, so the item rate is per subscriber reached.
    state.SetItemsProcessed(state.iterations() * kSubscribers);
}

void BM_EventStreamPublish(benchmark::State& state) {
    eng::EventStream<int> stream;
    PublishToMany(
        state, [&](auto fn) { return stream.Subscribe(std::move(fn)); }, [&](int v) { stream.Publish(v); });
}
BENCHMARK(BM_EventStreamPublish);

void BM_ObservableValueSet(benchmark::State& state) {
    eng::ObservableValue<int> value(0);
    PublishToMany(
        state, [&](auto fn) { return value.SubscribeChanges(std::move(fn)); }, [&](int v) { value = v; });
}
BENCHMARK(BM_ObservableValueSet);

// One whole scheduler frame (all three phases) with kTimers pending.
void RunFrame(eng::Scheduler& scheduler, eng::FrameClocks& clocks) {
    // Clocks advance by a fixed 1/60 s whatever the wall time, so the due timers do not depend on
    // machine speed.
    clocks.frame += 1;
    clocks.scaled += kFrame;
    clocks.unscaled += kFrame;
    clocks.real += kFrame;
    scheduler.BeginFrame(clocks);
    scheduler.RunUpdatePhase();
    scheduler.RunLatePhase();
    scheduler.RunEndOfFrame();
}

void BM_FrameTimersNoneDue(benchmark::State& state) {
    eng::Scheduler scheduler;
    eng::FrameClocks clocks;
    std::int64_t fired = 0;
    std::vector<eng::Subscription> timers;
    for (int i = 0; i < kTimers; ++i) {
        const auto clock = static_cast<eng::TimeClock>(i % 3);
        // The first is due after 1e9 s, about 60 billion frames, so the loop measures pure waiting
        // cost.
        timers.push_back(scheduler.After(1.0e9 + i, clock, [&fired] { ++fired; }));
    }
    {
        // The inner scope ends the count before the check below runs.
        const AllocationCounter allocations(state);
        for (auto _ : state) {
            RunFrame(scheduler, clocks);
        }
    }
    if (fired != 0 || scheduler.PendingCount() != kTimers) state.SkipWithError("timers fired unexpectedly");
}
BENCHMARK(BM_FrameTimersNoneDue);

// Repeating timers with periods of 0.5 to 1.5 s: about 1 in 60 falls due each frame.
void BM_FrameTimersSomeDue(benchmark::State& state) {
    eng::Scheduler scheduler;
    eng::FrameClocks clocks;
    std::int64_t fired = 0;
    std::vector<eng::Subscription> timers;
    for (int i = 0; i < kTimers; ++i) {
        const auto clock = static_cast<eng::TimeClock>(i % 3);
        // Index 0 gives 0.5 s (30 frames) and index 999 gives 1.499 s (about 90).
        const double period = 0.5 + static_cast<double>(i % 1000) / 1000.0;
        timers.push_back(scheduler.Every(period, clock, [&fired] { ++fired; }));
    }
    // 120 frames are 2 s, longer than the longest period, so each timer has come due before
    // counting starts.
    for (int i = 0; i < 120; ++i) {
        RunFrame(scheduler, clocks);  // reach the steady state
    }
    // Drops the warm-up firings, which would inflate fired_per_frame.
    fired = 0;
    {
        const AllocationCounter allocations(state);
        for (auto _ : state) {
            RunFrame(scheduler, clocks);
        }
    }
    state.counters["fired_per_frame"] =
        benchmark::Counter(static_cast<double>(fired) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FrameTimersSomeDue);

void BM_TimerCreateAndCancel(benchmark::State& state) {
    eng::Scheduler scheduler;
    // These stay pending, so creating and cancelling is measured against a full scheduler.
    std::vector<eng::Subscription> background;
    for (int i = 0; i < kTimers; ++i)
        background.push_back(scheduler.After(1.0e9 + i, [] {}));
    for (auto _ : state) {
        eng::Subscription timer = scheduler.After(0.5, [] {});
        timer.Dispose();
    }
}
BENCHMARK(BM_TimerCreateAndCancel);

}  // namespace

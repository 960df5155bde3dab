/*
 * Drives tweens by absolute position in seconds, delay included. GoTo clamps the new position,
 * starts the tween once its delay has passed, renders the loops crossed and runs the callbacks;
 * Render turns the time within a loop into a value. A sequence is such a core too: its Render
 * moves the children with GoTo in timeline order. Callbacks may kill or move the tween they run
 * from, so killed is tested again along the way.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Failure.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace eng::detail {
namespace {

// A tween whose loop is far shorter than a frame would otherwise spin through thousands of loops in
// one step; beyond this many the remaining loops of the step are skipped.
constexpr int kMaxLoopsPerStep = 1000;

// Runs a callback through a copy, so the callback may replace or clear itself.
void Run(const std::function<void()>& callback) {
    if (!callback) return;
    auto copy = callback;
    copy();
}

}  // namespace

TweenCore::TweenCore() : createdFrame(Time::FrameCount()) {}

double TweenCore::FullDuration() const {
    // With an infinite total the target in GoTo stays below the end, so time alone does not
    // complete an endless tween.
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return delay + duration * std::max(loops, 1);
}

float TweenCore::EasedFraction(float linear) const {
    if (easeCurve) return easeCurve->Evaluate(linear);
    return Easing::Evaluate(ease, linear);
}

int TweenCore::LoopIndex(double time) const {
    if (duration <= 0.0) return 0;
    const int last = loops < 0 ? std::numeric_limits<int>::max() : std::max(loops, 1) - 1;
    const double index = std::floor(time / duration);
    // The last loop owns its own end: three loops of 1 s at time 3.0 give index 2, not 3.
    // Comparing before the cast keeps a huge index from overflowing int.
    return index >= last ? last : static_cast<int>(index);
}

void TweenCore::RenderLoop(int loop, double loopTime, bool jump) {
    // A callback run on the way may have destroyed the target.
    if (!TargetAlive()) return Kill();
    // Odd yoyo loops run from end to start: 0.3 s into loop 1 of a 1 s tween renders time 0.7.
    const bool backwards = loopType == LoopType::Yoyo && loop % 2 == 1;
    Render(backwards ? duration - loopTime : loopTime, jump);
}

void TweenCore::GoTo(double newPosition) {
    if (killed) return;
    const double total = FullDuration();
    const double target = std::clamp(newPosition, 0.0, total);
    const double previous = position;
    // An unstarted tween goes on even at the same position, because a zero-length one has to start
    // and complete at 0.
    if (started && target == previous) return;
    if (!started) {
        // Nothing happens before time has moved past the delay (a time scale of 0 holds everything),
        // unless the end itself is reached, as a zero-length tween or Complete() does.
        if (target <= delay && target < total) {
            position = target;
            return;
        }
        if (!TargetAlive()) return Kill();
        // Set before the capture and the callback, so a move made from OnStart does not start the
        // tween twice.
        started = true;
        Capture();
        Run(onStart);
        if (killed) return;
    }
    if (!TargetAlive()) return Kill();
    position = target;
    // Moving back from the end lets the tween complete again later.
    if (target < total) completed = false;

    if (duration <= 0.0) {
        // Render must handle a zero duration itself, as the punch does by taking progress as 1. No
        // step callbacks run on this path, whatever the loop count.
        Render(0.0, false);
    } else {
        const double from = std::max(0.0, previous - delay), to = std::max(0.0, target - delay);
        const int fromLoop = LoopIndex(from), toLoop = LoopIndex(to);
        const double span = duration;
        if (toLoop > fromLoop) {
            // A step from loop 0 to loop 5000 begins at 4000.
            const int first = std::max(fromLoop, toLoop - kMaxLoopsPerStep);
            for (int loop = first; loop < toLoop && !killed; ++loop) {
                // Each loop crossed is brought to its exact end before its callback. A restarting
                // tween then jumps to the next loop's start; a yoyo is already there.
                RenderLoop(loop, span, false);
                Run(onStepComplete);
                if (!killed && loopType == LoopType::Restart) RenderLoop(loop + 1, 0.0, true);
            }
        } else if (toLoop < fromLoop) {
            // Going back, each loop is taken to its start and OnStepComplete does not run.
            const int first = std::min(fromLoop, toLoop + kMaxLoopsPerStep);
            for (int loop = first; loop > toLoop && !killed; --loop) {
                RenderLoop(loop, 0.0, false);
                if (!killed && loopType == LoopType::Restart) RenderLoop(loop - 1, span, true);
            }
        }
        if (killed) return;
        // The clamp absorbs rounding that could put the time just outside the loop.
        RenderLoop(toLoop, std::clamp(to - toLoop * span, 0.0, span), false);
    }
    if (killed) return;
    Run(onUpdate);
    // OnUpdate may have called Complete() itself; the flag keeps completion from running twice.
    if (!killed && target >= total && !completed) RunCompletion();
}

void TweenCore::RunCompletion() {
    // Both flags are set before the callback, so a Restart from OnComplete with auto-kill off is
    // not undone.
    completed = true;
    playing = false;
    Run(onComplete);
    // A child stays alive because its sequence may loop or run backwards over it.
    if (autoKill && !parent) Kill();
}

void TweenCore::Rewind() {
    if (killed) return;
    position = 0.0;
    completed = false;
    // An unstarted tween has no captured start value to put back.
    if (started && TargetAlive()) RenderLoop(0, 0.0, true);
}

void TweenCore::Complete() {
    if (killed || completed) return;
    double end = FullDuration();
    if (loops < 0) {
        const double time = std::max(0.0, position - delay);
        end = delay + (duration > 0.0 ? (std::floor(time / duration) + 1.0) * duration : 0.0);
    }
    GoTo(end);
    // GoTo does not complete an endless tween, and returns early when the position is already at
    // the end, so completion is run here.
    if (!killed && !completed) RunCompletion();
}

void TweenCore::Kill() {
    if (killed) return;
    // Set first, so a Kill() from OnKill returns at once.
    killed = true;
    playing = false;
    OnKilled();
    Run(onKill);
}

// ---- Punch ---------------------------------------------------------------------------------------

PunchTweenCore::PunchTweenCore(std::function<void()> capture, std::function<void(Vector3)> apply,
                               Vector3 punch, int vibrato, float elasticity)
    : _capture(std::move(capture)),
      _apply(std::move(apply)),
      _punch(punch),
      _vibrato(std::max(vibrato, 1)),
      _elasticity(Mathf::Clamp01(elasticity)) {}

void PunchTweenCore::Render(double loopTime, bool) {
    const float t = duration > 0.0 ? EasedFraction(static_cast<float>(loopTime / duration)) : 1.0f;
    // Ends on an exact zero offset, free of rounding left by the sine.
    if (t >= 1.0f) return _apply(Vector3::Zero());
    // Gives vibrato half-swings that shrink with 1 - t: with vibrato 10, the swing at t = 0.05 is
    // 0.95 of the punch. Elasticity scales only the swings past the start.
    float swing = std::sin(Mathf::PI * _vibrato * t);
    if (swing < 0.0f) swing *= _elasticity;
    _apply(_punch * (swing * (1.0f - t)));
}

// ---- Sequence ------------------------------------------------------------------------------------

bool SequenceCore::Running() const {
    // A sequence still waiting out its delay has a position above 0 and counts as running.
    if (!started && position <= 0.0) return false;
    Warn("Tween sequence", "nothing can be added to a sequence that is already running", "ignored");
    return true;
}

bool SequenceCore::AddTween(double start, std::shared_ptr<TweenCore> tween) {
    if (Running()) return false;
    if (!tween || tween->killed || tween->parent || tween.get() == this) {
        Warn("Tween sequence", "the tween added is inactive or already in a sequence", "ignored");
        return false;
    }
    if (tween->started || tween->position > 0.0) {
        Warn("Tween sequence", "the tween added has already run", "ignored");
        return false;
    }
    // An endless child would make this timeline infinitely long.
    if (tween->loops < 0) {
        Warn("Tween sequence", "a tween with endless loops cannot be part of a sequence", "ignored");
        return false;
    }
    tween->parent = this;
    const double end = start + tween->FullDuration();
    duration = std::max(duration, end);
    _items.push_back({start, std::move(tween), {}, false});
    _sorted = false;
    return true;
}

void SequenceCore::AddCallback(double start, std::function<void()> callback) {
    if (Running()) return;
    duration = std::max(duration, start);
    _items.push_back({start, nullptr, std::move(callback), false});
    _sorted = false;
}

void SequenceCore::Render(double loopTime, bool jump) {
    if (!_sorted) {
        // Stable, so items with equal starts keep the order in which they were added.
        std::stable_sort(_items.begin(), _items.end(),
                         [](const Item& a, const Item& b) { return a.start < b.start; });
        _sorted = true;
    }
    double time = loopTime;
    if (duration > 0.0 && (easeCurve || ease != Ease::Linear)) {
        const double eased = EasedFraction(static_cast<float>(loopTime / duration)) * duration;
        // An overshooting ease is held at the ends of the timeline.
        time = std::clamp(eased, 0.0, duration);
    }
    if (jump) {
        // A restart or rewind: everything back to its start values without running callbacks; those
        // at time 0 run when time moves on from there.
        RewindItems();
        _time = 0.0;
        if (time <= 0.0) return;
    }
    Advance(_time, time);
    _time = time;
}

void SequenceCore::Advance(double from, double to) {
    // Steps through every start and end in between, so tweens finish, callbacks run and the next
    // tweens read their start values in timeline order even within one long frame.
    // Local, because a callback may move this same sequence (Complete() from inside it).
    std::vector<double> boundaries;
    const double low = std::min(from, to), high = std::max(from, to);
    for (const Item& item : _items) {
        const double end = item.tween ? item.start + item.tween->FullDuration() : item.start;
        for (const double t : {item.start, end}) {
            // The old time was handled by the last step and the new one is appended below. With
            // tweens at 0 to 0.4 and 0.4 to 2, a step from 0 to 1 visits 0.4, then 1.
            if (t > low && t < high) boundaries.push_back(t);
        }
    }
    const bool forward = to >= from;
    std::sort(boundaries.begin(), boundaries.end());
    if (!forward) std::reverse(boundaries.begin(), boundaries.end());
    boundaries.erase(std::unique(boundaries.begin(), boundaries.end()), boundaries.end());
    boundaries.push_back(to);
    for (size_t i = 0; i < boundaries.size() && !killed; ++i)
        ApplyAt(boundaries[i], forward);
}

void SequenceCore::ApplyAt(double time, bool forward) {
    const int count = static_cast<int>(_items.size());
    for (int k = 0; k < count && !killed; ++k) {
        // Going back, later items are undone first, so the earliest tween on a shared value has
        // the last word.
        Item& item = _items[forward ? k : count - 1 - k];
        if (!item.tween) {
            if (forward && !item.fired && item.start <= time) {
                // Set before the call, so a callback that moves this sequence is not run again.
                item.fired = true;
                Run(item.callback);
            } else if (!forward && item.fired && item.start > time) {
                // Callbacks also run when passed backwards, and are then ready for the next way
                // forward.
                item.fired = false;
                Run(item.callback);
            }
            continue;
        }
        TweenCore& tween = *item.tween;
        if (tween.killed) continue;
        if (!tween.TargetAlive()) {
            tween.Kill();
            continue;
        }
        // Forwards, a tween not yet reached must not read its start value early; backwards, an
        // unstarted one has nothing to undo.
        if (forward ? time < item.start : !tween.started) continue;
        tween.GoTo(std::clamp(time - item.start, 0.0, tween.FullDuration()));
    }
}

void SequenceCore::RewindItems() {
    // Last first: if x went from 0 to 5 and then to 9, the second tween puts back 5 and the first
    // puts back 0.
    for (auto it = _items.rbegin(); it != _items.rend(); ++it) {
        if (it->tween) {
            it->tween->Rewind();
        } else {
            it->fired = false;
        }
    }
}

void SequenceCore::OnKilled() {
    for (Item& item : _items) {
        if (item.tween) item.tween->Kill();
    }
}

}  // namespace eng::detail

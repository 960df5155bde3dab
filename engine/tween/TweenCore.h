// The tween machinery behind the Tween and Sequence handles (engine internal;
// game code uses Tween.h and Sequence.h). A core is owned by the TweenSystem
// while it runs on its own, or by the sequence it was added to.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/Curve.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"

namespace eng {

/// How a tween with several loops runs each next one.
enum class LoopType : int32_t {
    Restart = 0,  ///< Every loop runs from the start values to the end values.
    Yoyo = 1,     ///< Every second loop runs backwards.
};

namespace detail {

class TweenCore {
public:
    TweenCore();
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // ---- Settings ----------------------------------------------------------------------------
    double delay = 0.0;     ///< Seconds before the first loop. [Limit: >= 0]
    double duration = 0.0;  ///< Seconds of one loop. [Limit: >= 0]
    int loops = 1;          ///< Number of loops; -1 runs until killed. [Limit: -1 or >= 1]
    LoopType loopType = LoopType::Restart;
    Ease ease = Easing::Default;
    std::optional<Curve> easeCurve;  ///< Replaces ease when set: eased progress = curve(progress).
    bool unscaled = false;           ///< Runs on unscaled frame time.
    bool autoKill = true;            ///< Killed on completion (else it stays, completed, for Restart).
    bool linked = false;             ///< Killed, untouched, once link is destroyed.
    Ref<Object> link;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    // ---- State -------------------------------------------------------------------------------
    double position = 0.0;  ///< Seconds since the start, delay included, in [0, FullDuration()].
    bool playing = true;    ///< False while paused.
    bool started = false;   ///< The delay is over and the start values are read.
    bool completed = false;
    bool killed = false;
    TweenCore* parent = nullptr;  ///< The sequence that owns this tween, if any.
    int64_t createdFrame = 0;     ///< Frame of creation or restart; the first advance is the next frame's.

    /// delay + duration * loops (infinite with endless loops).
    double FullDuration() const;
    bool TargetAlive() const { return !linked || static_cast<bool>(link); }

    /// Moves to newPosition (clamped to [0, FullDuration()]), drawing the value and running the
    /// callbacks passed on the way. Reaching the end completes the tween (and kills it when autoKill
    /// and not inside a sequence). A destroyed link kills it instead, without touching the target.
    void GoTo(double newPosition);
    /// Back to position 0, drawing the start values; no callbacks.
    void Rewind();
    /// Jumps to the end (of the current loop when loops are endless) and completes.
    void Complete();
    /// Stops for good and runs onKill once; a sequence kills its tweens with it.
    void Kill();

protected:
    /// Eased progress for a linear progress in [0, 1].
    float EasedFraction(float linear) const;
    /// Reads the start values, once, when the delay is over.
    virtual void Capture() {}
    /// Draws the tween at a time within one loop, [0, duration], already mirrored for yoyo loops.
    /// jump: the time was reached by a restart or rewind, not by moving through time.
    virtual void Render(double loopTime, bool jump) = 0;
    virtual void OnKilled() {}

private:
    int LoopIndex(double time) const;
    void RenderLoop(int loop, double loopTime, bool jump);
    void RunCompletion();
};

/// A tween of one value between a start read when it starts and a fixed end.
template <class V>
class ValueTweenCore final : public TweenCore {
public:
    using Lerp = V (*)(const V& from, const V& to, float t);
    ValueTweenCore(std::function<V()> getter, std::function<void(const V&)> setter, V to, Lerp lerp)
        : _getter(std::move(getter)), _setter(std::move(setter)), _to(to), _lerp(lerp) {}

protected:
    void Capture() override { _from = _getter(); }
    void Render(double loopTime, bool) override {
        const float t = duration > 0.0 ? EasedFraction(static_cast<float>(loopTime / duration)) : 1.0f;
        _setter(_lerp(_from, _to, t));
    }

private:
    std::function<V()> _getter;
    std::function<void(const V&)> _setter;
    V _from{};
    V _to;
    Lerp _lerp;
};

/// A tween that shakes a value away from its start and settles back on it.
class PunchTweenCore final : public TweenCore {
public:
    /// capture reads the start; apply draws start + offset. vibrato: half-swings over the tween
    /// [Limit: >= 1]; elasticity: how far it swings back past the start, 0..1.
    PunchTweenCore(std::function<void()> capture, std::function<void(Vector3 offset)> apply, Vector3 punch,
                   int vibrato, float elasticity);

protected:
    void Capture() override { _capture(); }
    void Render(double loopTime, bool jump) override;

private:
    std::function<void()> _capture;
    std::function<void(Vector3)> _apply;
    Vector3 _punch;
    int _vibrato;
    float _elasticity;
};

/// Tweens and callbacks laid out on one timeline.
class SequenceCore final : public TweenCore {
public:
    struct Item {
        double start = 0.0;
        std::shared_ptr<TweenCore> tween;  ///< Either a tween ...
        std::function<void()> callback;    ///< ... or a callback.
        bool fired = false;                ///< Callback: run since the last rewind.
    };

    /// Adds a tween starting at time start; false (with a warning) when it cannot be added.
    bool AddTween(double start, std::shared_ptr<TweenCore> tween);
    void AddCallback(double start, std::function<void()> callback);
    /// End of the last appended item: where Append puts the next one.
    double cursor = 0.0;
    /// Start of the last added tween: where Join puts the next one.
    double lastStart = 0.0;
    const std::vector<Item>& Items() const { return _items; }
    /// Has run; nothing can be added any more (logs a warning when true).
    bool Running() const;

protected:
    void Render(double loopTime, bool jump) override;
    void OnKilled() override;

private:
    void Advance(double from, double to);
    void ApplyAt(double time, bool forward);
    void RewindItems();

    std::vector<Item> _items;  ///< Sorted by start, stable, once the sequence runs.
    double _time = 0.0;        ///< Timeline time last drawn.
    bool _sorted = false;
};

}  // namespace detail
}  // namespace eng

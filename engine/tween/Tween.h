// Tweens: a value moved from where it is to a target over a duration, with an
// ease, a delay, loops and callbacks. Created by the factories below, they start
// on the next frame's tween phase on scaled game time:
//     Tween::Move(transform, target, 0.5f).SetEase(Ease::OutQuad).OnComplete([this] { Land(); });
// A Tween is a weak handle: once the tween completes or is killed it reads
// inactive and every call on it does nothing. Tweens on a transform (or linked
// to an object with SetLink) are killed, without touching it, when it is
// destroyed. Callbacks run on the main thread inside the tween phase.
#pragma once

#include <functional>
#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Curve.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/rx/Subscription.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenCore.h"

namespace eng {

class CanvasGroup;
class Component;
class Object;
class SubscriptionGroup;
class Transform;

/// How Rotate with Euler angles turns.
enum class RotateMode : int32_t {
    Fast = 0,           ///< The shortest way to the rotation the angles describe.
    FastBeyond360 = 1,  ///< Through the angles themselves, so 360 is a full turn.
};

class Tween {
public:
    /// An inactive handle.
    Tween() = default;

    // ---- Transforms (duration in seconds of one loop; the start is read when the tween starts) ----
    static Tween Move(Transform& target, Vector3 to, float duration);
    static Tween MoveY(Transform& target, float to, float duration);
    static Tween LocalMove(Transform& target, Vector3 to, float duration);
    static Tween LocalMoveY(Transform& target, float to, float duration);
    static Tween Rotate(Transform& target, Vector3 eulerDegrees, float duration,
                        RotateMode mode = RotateMode::Fast);
    static Tween Rotate(Transform& target, const Quaternion& to, float duration);
    static Tween LocalRotate(Transform& target, Vector3 eulerDegrees, float duration,
                             RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(Transform& target, const Quaternion& to, float duration);
    static Tween Scale(Transform& target, Vector3 to, float duration);
    static Tween Scale(Transform& target, float to, float duration);
    /// Shakes the local position / local Euler angles / local scale by up to punch and settles back.
    /// vibrato: half-swings over the tween [Limit: >= 1]; elasticity: swing back past the start, 0..1.
    static Tween PunchPosition(Transform& target, Vector3 punch, float duration, int vibrato = 10,
                               float elasticity = 1.0f);
    static Tween PunchRotation(Transform& target, Vector3 punchDegrees, float duration, int vibrato = 10,
                               float elasticity = 1.0f);
    static Tween PunchScale(Transform& target, Vector3 punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);

    // ---- Any value through a getter and a setter (link them to their owner with SetLink) ----------
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float to,
                    float duration);
    static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 to,
                    float duration);
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to,
                    float duration);
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color to,
                    float duration);
    /// An alpha fade linked to target: killed when target is destroyed.
    static Tween Fade(Object& target, std::function<float()> getAlpha, std::function<void(float)> setAlpha,
                      float to, float duration);
    /// Fades a canvas group's alpha.
    static Tween Fade(CanvasGroup& group, float to, float duration);

    // ---- Settings (before or while it runs; each returns this handle) ----------------------------
    Tween& SetEase(Ease ease);
    /// Eases by a curve over [0, 1] instead of an ease kind.
    Tween& SetEase(const Curve& curve);
    Tween& SetDelay(float seconds);
    /// loops: number of runs, -1 for endless. [Limit: -1 or >= 1]
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// true: runs on unscaled frame time (keeps going at a time scale of 0).
    Tween& SetUpdate(bool unscaledTime);
    /// false: stays after completing (completed, inactive for play) so that Restart can replay it;
    /// kill it when done.
    Tween& SetAutoKill(bool autoKill);
    /// Killed, without touching anything, once target is destroyed.
    Tween& SetLink(Object& target);
    Tween& OnStart(std::function<void()> callback);         ///< When the delay is over.
    Tween& OnUpdate(std::function<void()> callback);        ///< After every step that changed the value.
    Tween& OnStepComplete(std::function<void()> callback);  ///< At the end of every loop but the last.
    Tween& OnComplete(std::function<void()> callback);      ///< At the end of the last loop.
    Tween& OnKill(std::function<void()> callback);          ///< When killed, also after completing.

    // ---- Control (tweens inside a sequence are controlled through their sequence) ---------------
    /// Stops it for good; complete: first jump to the end and run OnComplete.
    void Kill(bool complete = false);
    /// Jumps to the end and completes (and is killed, unless auto-kill is off).
    void Complete();
    void Pause();
    void Play();
    /// From the start values again (also after completion when auto-kill is off).
    void Restart();
    /// Back to the start values, paused.
    void Rewind();

    /// Not completed-and-killed, not killed.
    bool IsActive() const;
    /// Active, not paused and not completed.
    bool IsPlaying() const;
    /// Completed; a tween with auto-kill on reads inactive once it completes, so this is mostly
    /// useful with SetAutoKill(false).
    bool IsComplete() const;
    /// Seconds run, delay excluded, over all loops.
    float Elapsed() const;
    /// Seconds of one loop.
    float Duration() const;

    /// A subscription that kills the tween when disposed.
    Subscription AsSubscription() const;
    void AddTo(SubscriptionGroup& group) const;
    void AddTo(Component& owner) const;

    explicit Tween(std::weak_ptr<detail::TweenCore> core) : _core(std::move(core)) {}
    /// Engine internal: the tween behind the handle, or nullptr when it is gone.
    std::shared_ptr<detail::TweenCore> Core() const;

private:
    /// The core when it can be controlled on its own: active and not inside a sequence.
    std::shared_ptr<detail::TweenCore> Controllable(const char* operation) const;

    std::weak_ptr<detail::TweenCore> _core;
};

}  // namespace eng

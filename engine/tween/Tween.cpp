/*
 * Turns each factory call into a core that reads a value through a getter and writes it through a
 * setter, hands that core to the current TweenSystem and returns a weak handle to it. Settings and
 * control calls lock the handle first and do nothing once the core is gone or killed. Control
 * calls are also refused for a tween inside a sequence, as are changes to its delay and loops,
 * because the sequence has laid out its timeline from them.
 */
#include "engine/tween/Tween.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Failure.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/rx/SubscriptionGroup.h"
#include "engine/tween/TweenSystem.h"

namespace eng {
namespace {

// Does not clamp t, so an ease that leaves [0, 1] overshoots: from 10 to 20 at t = 1.1 the result
// is 21.
template <class V>
V LerpValue(const V& a, const V& b, float t) {
    return a + (b - a) * t;
}
// Unclamped for the same reason: back and elastic eases can turn past the target.
Quaternion SlerpValue(const Quaternion& a, const Quaternion& b, float t) {
    return Quaternion::SlerpUnclamped(a, b, t);
}

/// Starts core in the current engine; links it to target when given.
template <class Core>
Tween Start(std::shared_ptr<Core> core, float duration, Object* target) {
    TweenSystem* system = TweenSystem::Current();
    // Without a current engine nothing would drive the core, so the caller gets an inactive
    // handle.
    if (!system) return Tween();
    core->duration = std::max(duration, 0.0f);
    // Tweens on plain getters and setters pass null and stay unlinked until SetLink.
    if (target) {
        core->linked = true;
        core->link.Reset(target);
    }
    // The handle must be made before core is moved into the system. It holds only a weak
    // reference.
    Tween handle(core);
    system->Add(std::move(core));
    return handle;
}

// Blends linearly unless the caller passes its own lerp, as rotations and colours do.
template <class V>
Tween StartValue(std::function<V()> getter, std::function<void(const V&)> setter, V to, float duration,
                 Object* target, typename detail::ValueTweenCore<V>::Lerp lerp = &LerpValue<V>) {
    return Start(std::make_shared<detail::ValueTweenCore<V>>(std::move(getter), std::move(setter), to, lerp),
                 duration, target);
}

// The punch core does not know what it shakes: capture stores the start value and apply puts an
// offset on it, so position, rotation and scale share one core.
Tween StartPunch(Transform& target, Vector3 punch, float duration, int vibrato, float elasticity,
                 std::function<void()> capture, std::function<void(Vector3)> apply) {
    auto core = std::make_shared<detail::PunchTweenCore>(std::move(capture), std::move(apply), punch, vibrato,
                                                         elasticity);
    // The punch fades out by its own formula; linear progress keeps its swings evenly spaced.
    core->ease = Ease::Linear;
    return Start(std::move(core), duration, &target);
}

}  // namespace

// ---- Factories -----------------------------------------------------------------------------------

Tween Tween::Move(Transform& target, Vector3 to, float duration) {
    Transform* t = &target;  // only used while the link is alive
    return StartValue<Vector3>([t] { return t->Position(); }, [t](const Vector3& v) { t->SetPosition(v); },
                               to, duration, t);
}

Tween Tween::MoveY(Transform& target, float to, float duration) {
    Transform* t = &target;
    return StartValue<float>([t] { return t->Position().y; },
                             [t](const float& y) {
                                 // The position is read afresh on each write, so x and z stay free
                                 // for other tweens or game code.
                                 Vector3 p = t->Position();
                                 p.y = y;
                                 t->SetPosition(p);
                             },
                             to, duration, t);
}

Tween Tween::LocalMove(Transform& target, Vector3 to, float duration) {
    Transform* t = &target;
    return StartValue<Vector3>([t] { return t->LocalPosition(); },
                               [t](const Vector3& v) { t->SetLocalPosition(v); }, to, duration, t);
}

Tween Tween::LocalMoveY(Transform& target, float to, float duration) {
    Transform* t = &target;
    return StartValue<float>([t] { return t->LocalPosition().y; },
                             [t](const float& y) {
                                 // Only y is replaced, so a sideways tween can run at the same
                                 // time.
                                 Vector3 p = t->LocalPosition();
                                 p.y = y;
                                 t->SetLocalPosition(p);
                             },
                             to, duration, t);
}

Tween Tween::Rotate(Transform& target, Vector3 eulerDegrees, float duration, RotateMode mode) {
    Transform* t = &target;
    // A quaternion cannot hold a full turn: 360 degrees describes the same rotation as 0. The
    // other mode blends the angles themselves, so going from 0 to 360 passes 180 at half progress.
    if (mode == RotateMode::Fast) return Rotate(target, Quaternion::Euler(eulerDegrees), duration);
    return StartValue<Vector3>([t] { return t->EulerAngles(); },
                               [t](const Vector3& e) { t->SetRotation(Quaternion::Euler(e)); }, eulerDegrees,
                               duration, t);
}

// Both the target and each blended step are normalised, which keeps interpolation error out of the
// transform.
Tween Tween::Rotate(Transform& target, const Quaternion& to, float duration) {
    Transform* t = &target;
    return StartValue<Quaternion>([t] { return t->Rotation(); },
                                  [t](const Quaternion& q) { t->SetRotation(q.Normalized()); },
                                  to.Normalized(), duration, t, &SlerpValue);
}

Tween Tween::LocalRotate(Transform& target, Vector3 eulerDegrees, float duration, RotateMode mode) {
    Transform* t = &target;
    if (mode == RotateMode::Fast) return LocalRotate(target, Quaternion::Euler(eulerDegrees), duration);
    return StartValue<Vector3>([t] { return t->LocalEulerAngles(); },
                               [t](const Vector3& e) { t->SetLocalEulerAngles(e); }, eulerDegrees, duration,
                               t);
}

Tween Tween::LocalRotate(Transform& target, const Quaternion& to, float duration) {
    Transform* t = &target;
    return StartValue<Quaternion>([t] { return t->LocalRotation(); },
                                  [t](const Quaternion& q) { t->SetLocalRotation(q.Normalized()); },
                                  to.Normalized(), duration, t, &SlerpValue);
}

Tween Tween::Scale(Transform& target, Vector3 to, float duration) {
    Transform* t = &target;
    return StartValue<Vector3>([t] { return t->LocalScale(); },
                               [t](const Vector3& s) { t->SetLocalScale(s); }, to, duration, t);
}

Tween Tween::Scale(Transform& target, float to, float duration) {
    return Scale(target, Vector3{to, to, to}, duration);
}

Tween Tween::PunchPosition(Transform& target, Vector3 punch, float duration, int vibrato, float elasticity) {
    Transform* t = &target;
    // Shared because capture and apply are separate closures: the first writes the start value,
    // the second reads it on each step.
    auto start = std::make_shared<Vector3>();
    return StartPunch(
        target, punch, duration, vibrato, elasticity, [t, start] { *start = t->LocalPosition(); },
        [t, start](Vector3 offset) { t->SetLocalPosition(*start + offset); });
}

Tween Tween::PunchRotation(Transform& target, Vector3 punchDegrees, float duration, int vibrato,
                           float elasticity) {
    Transform* t = &target;
    auto start = std::make_shared<Quaternion>();
    // The offset is composed with the start rotation by multiplication, so a zero offset gives
    // back the start.
    return StartPunch(
        target, punchDegrees, duration, vibrato, elasticity, [t, start] { *start = t->LocalRotation(); },
        [t, start](Vector3 offset) { t->SetLocalRotation(*start * Quaternion::Euler(offset)); });
}

Tween Tween::PunchScale(Transform& target, Vector3 punch, float duration, int vibrato, float elasticity) {
    Transform* t = &target;
    auto start = std::make_shared<Vector3>();
    // The offset is added, not multiplied: a punch of 0.2 on a scale of 2 reaches at most 2.2, not
    // 2.4.
    return StartPunch(
        target, punch, duration, vibrato, elasticity, [t, start] { *start = t->LocalScale(); },
        [t, start](Vector3 offset) { t->SetLocalScale(*start + offset); });
}

// Nothing links this tween to an object, so whatever the two closures capture must stay valid
// until the tween ends, or be covered by SetLink.
Tween Tween::To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
    return StartValue<float>(
        std::move(getter), [setter = std::move(setter)](const float& v) { setter(v); }, to, duration,
        nullptr);
}

Tween Tween::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 to,
                float duration) {
    return StartValue<Vector2>(
        std::move(getter), [setter = std::move(setter)](const Vector2& v) { setter(v); }, to, duration,
        nullptr);
}

Tween Tween::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to,
                float duration) {
    return StartValue<Vector3>(
        std::move(getter), [setter = std::move(setter)](const Vector3& v) { setter(v); }, to, duration,
        nullptr);
}

Tween Tween::To(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration) {
    return StartValue<Color>(
        std::move(getter), [setter = std::move(setter)](const Color& v) { setter(v); }, to, duration, nullptr,
        [](const Color& a, const Color& b, float t) { return Color::LerpUnclamped(a, b, t); });
}

// The target serves only as the link; the alpha is reached through the two closures alone.
Tween Tween::Fade(Object& target, std::function<float()> getAlpha, std::function<void(float)> setAlpha,
                  float to, float duration) {
    return StartValue<float>(
        std::move(getAlpha), [set = std::move(setAlpha)](const float& v) { set(v); }, to, duration, &target);
}

// ---- Settings ------------------------------------------------------------------------------------

Tween& Tween::SetEase(Ease ease) {
    if (auto core = Core()) {
        core->ease = ease == Ease::Unset ? Easing::Default : ease;
        // A curve takes precedence over the ease kind, so an earlier one has to go for the new
        // ease to show.
        core->easeCurve.reset();
    }
    return *this;
}

Tween& Tween::SetEase(const Curve& curve) {
    // The ease kind stays stored but is not used while a curve is present.
    if (auto core = Core()) core->easeCurve = curve;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto core = Core()) {
        // The position counts the delay, so changing it after the start would shift the time
        // already run. In a sequence the item's end was worked out from it.
        if (core->started || core->parent) {
            Log::Warning("Tween: the delay of a tween that has started or is in a sequence is not changed");
        } else {
            core->delay = std::max(seconds, 0.0f);
        }
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto core = Core()) {
        if (core->parent) {
            Log::Warning("Tween: the loops of a tween in a sequence are not changed");
        } else {
            // Any negative count becomes -1 and 0 becomes 1, so SetLoops(0) plays once.
            core->loops = loops < 0 ? -1 : std::max(loops, 1);
            core->loopType = type;
        }
    }
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    if (auto core = Core()) core->unscaled = unscaledTime;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    // Has no effect on completion inside a sequence, where a child is kept for replay.
    if (auto core = Core()) core->autoKill = autoKill;
    return *this;
}

// A core has one link, so this replaces the one a factory set. For a transform tween the new
// target must not outlive the transform, whose raw pointer the closures hold.
Tween& Tween::SetLink(Object& target) {
    if (auto core = Core()) {
        core->linked = true;
        core->link.Reset(&target);
    }
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    // Each event holds one callback; setting it again replaces the former one.
    if (auto core = Core()) core->onStart = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (auto core = Core()) core->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> callback) {
    if (auto core = Core()) core->onStepComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto core = Core()) core->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    if (auto core = Core()) core->onKill = std::move(callback);
    return *this;
}

// ---- Control -------------------------------------------------------------------------------------

std::shared_ptr<detail::TweenCore> Tween::Core() const {
    auto core = _core.lock();
    // A sequence keeps killed children among its items, so a core that still exists may be dead;
    // the flag decides.
    return core && !core->killed ? core : nullptr;
}

// Null stands for an inactive handle, silently, or for a child of a sequence, with a warning.
// Callers treat both as nothing to do.
std::shared_ptr<detail::TweenCore> Tween::Controllable(const char* operation) const {
    auto core = Core();
    if (core && core->parent) {
        Warn("Tween", std::string(operation) + " is ignored on a tween inside a sequence",
             "control the sequence instead");
        return nullptr;
    }
    return core;
}

void Tween::Kill(bool complete) {
    if (auto core = Controllable("Kill")) {
        if (complete) core->Complete();
        // Completing may have killed the core already, in which case this returns at once; with
        // auto-kill off this call ends it.
        core->Kill();
    }
}

void Tween::Complete() {
    if (auto core = Controllable("Complete")) core->Complete();
}

void Tween::Pause() {
    if (auto core = Controllable("Pause")) core->playing = false;
}

void Tween::Play() {
    if (auto core = Controllable("Play")) {
        // A completed tween needs Restart or Rewind before it can play again.
        if (!core->completed) core->playing = true;
    }
}

void Tween::Restart() {
    if (auto core = Controllable("Restart")) {
        // The position returns to 0, so the delay is waited out again, but the core still counts
        // as started: the start values are not read anew and OnStart does not run a second time.
        core->Rewind();
        core->playing = true;
        core->createdFrame = Time::FrameCount();
    }
}

void Tween::Rewind() {
    if (auto core = Controllable("Rewind")) {
        core->Rewind();
        core->playing = false;
    }
}

bool Tween::IsActive() const {
    return Core() != nullptr;
}

bool Tween::IsPlaying() const {
    auto core = Core();
    return core && core->playing && !core->completed;
}

bool Tween::IsComplete() const {
    // Locks the pointer directly instead of through Core(), so a tween killed on completion still
    // reads complete while something holds its core.
    auto core = _core.lock();
    return core && core->completed;
}

float Tween::Elapsed() const {
    auto core = _core.lock();
    // With a delay of 1 s, position 2.5 gives 1.5; during the delay the result is 0.
    return core ? static_cast<float>(std::max(0.0, core->position - core->delay)) : 0.0f;
}

float Tween::Duration() const {
    auto core = _core.lock();
    return core ? static_cast<float>(core->duration) : 0.0f;
}

Subscription Tween::AsSubscription() const {
    // The captured copy is a weak handle, so the subscription does not keep the tween alive, and
    // disposing it after the tween has ended does nothing.
    return Subscription::Create([handle = *this]() mutable { handle.Kill(); });
}

void Tween::AddTo(SubscriptionGroup& group) const {
    group.Add(AsSubscription());
}

void Tween::AddTo(Component& owner) const {
    owner.Subscriptions().Add(AsSubscription());
}

}  // namespace eng

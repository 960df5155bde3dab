/*
 * Holds the list of tweens that run on their own and moves each one forward by the frame's delta
 * time. Kills and adoptions by a sequence leave their entries in the list; loops skip them by
 * their killed and parent fields until Prune erases them. Callbacks may add tweens in the middle
 * of a loop, so loops that advance or kill work by index up to a count taken beforehand.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Failure.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {

TweenSystem* TweenSystem::Current() {
    Engine* engine = Engine::Current();
    if (!engine) {
        Fail("Tween", "no engine is running", "the tween is not started");
        return nullptr;
    }
    return &engine->GetSystem<TweenSystem>();
}

void TweenSystem::Add(std::shared_ptr<detail::TweenCore> tween) {
    if (tween) _tweens.push_back(std::move(tween));
}

int TweenSystem::KillTweensOf(const Object& target, bool complete) {
    int killed = 0;
    const size_t count = _tweens.size();
    for (size_t i = 0; i < count; ++i) {
        // A copy of the pointer, not a reference: a callback run by Complete or Kill may call Add,
        // and push_back can move the list's storage.
        const std::shared_ptr<detail::TweenCore> tween = _tweens[i];
        if (tween->killed || tween->parent || !tween->linked || tween->link.Get() != &target) continue;
        if (complete) tween->Complete();
        // The entry stays in the list, marked as killed, until a later Prune.
        tween->Kill();
        ++killed;
    }
    return killed;
}

void TweenSystem::KillAll(bool complete) {
    const size_t count = _tweens.size();
    for (size_t i = 0; i < count; ++i) {
        const std::shared_ptr<detail::TweenCore> tween = _tweens[i];
        if (tween->parent) continue;
        if (complete) tween->Complete();
        tween->Kill();
    }
    Prune();
}

int TweenSystem::ActiveCount() const {
    return static_cast<int>(std::count_if(_tweens.begin(), _tweens.end(),
                                          [](const auto& t) { return !t->killed && !t->parent; }));
}

void TweenSystem::AfterUpdate() {
    const int64_t frame = Time::FrameCount();
    const double scaled = Time::DeltaTime(), unscaled = Time::UnscaledDeltaTime();
    // Tweens created by callbacks during this pass join the list behind the count and wait a frame.
    const size_t count = _tweens.size();
    _updating = true;
    for (size_t i = 0; i < count; ++i) {
        const std::shared_ptr<detail::TweenCore> tween = _tweens[i];
        if (tween->killed || tween->parent || !tween->playing || tween->createdFrame == frame) continue;
        if (!tween->TargetAlive()) {
            tween->Kill();
            continue;
        }
        // A tween at 0.5 s with a 0.02 s frame goes to 0.52 s; GoTo clamps past the end.
        tween->GoTo(tween->position + (tween->unscaled ? unscaled : scaled));
    }
    _updating = false;
    Prune();
}

void TweenSystem::SceneUnloading() {
    KillAll(false);
}

void TweenSystem::Prune() {
    if (_updating) return;  // the pass in progress prunes when it ends
    std::erase_if(_tweens, [](const auto& t) { return t->killed || t->parent; });
}

}  // namespace eng

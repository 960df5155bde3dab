// The loose parts of a broken look (crate planks, door boards): thrown by
// physics, then, after a random delay each, made kinematic and sunk out of
// sight; a timer of the sinking time after the throw switches them all off.
// Restore brings every part back to the origin of its holder, kinematic, still
// and active again, for the next life of a pooled look.
#pragma once

#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/math/Curve.h"
#include "engine/math/Vector2.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rx/Subscription.h"
#include "engine/tween/Sequence.h"

namespace game {

/// How thrown parts leave the scene.
struct PartsHideSettings {
    bool hideObjectsAfterDestroy = true;  ///< Off: parts stay where physics leaves them.
    eng::Vector2 hideDelay{0.5f, 1.5f};   ///< Random wait before a part sinks. [Units: s] [Limit: >= 0]
    float hideDistance = 2;               ///< How deep a part sinks. [Units: m]
    float hideTime = 1;                   ///< Sinking time and the delay of switching off. [Units: s]
    eng::Curve hideEasing = eng::Curve::Linear(0, 0, 1, 1);

    /// Lists the settings as the owner's own authored fields ("_hideDelay", ...).
    void ReflectAsOwnerFields(eng::Fields& f) {
        f("_hideObjectsAfterDestroy", hideObjectsAfterDestroy);
        f("_hideDelay", hideDelay);
        f("_hideDistance", hideDistance);
        f("_hideTime", hideTime);
        f("_hideEasing", hideEasing);
    }
};

class ScatteredParts {
public:
    std::vector<eng::Ref<eng::Rigidbody>>& Parts() { return _parts; }
    const std::vector<eng::Ref<eng::Rigidbody>>& Parts() const { return _parts; }
    /// Running sink sequences (at most one per part).
    size_t HideSequenceCount() const { return _hideTween.size(); }
    bool DisableTimerPending() const { return !_disableDisposable.IsDisposed(); }

    /// Starts the sinking of every part and the switch-off timer, replacing earlier ones.
    void StartHiding(const PartsHideSettings& settings);
    /// Kills the sequences and cancels the timer.
    void Stop();
    /// Kinematic, still, at local zero with no local rotation.
    void ResetPoses();
    /// Stop, ResetPoses, and every part active again.
    void Restore();

private:
    void KillSequences();

    std::vector<eng::Ref<eng::Rigidbody>> _parts;
    std::vector<eng::Sequence> _hideTween;
    eng::Subscription _disableDisposable;
};

}  // namespace game

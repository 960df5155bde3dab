/*
 * Runs the exit and the return of a set of loose rigid bodies. StartHiding gives each part its own
 * sequence and sets one shared timer that switches all parts off and resets their poses; Restore
 * undoes this for reuse. The sequences and the timer both act on the same parts, so Stop must end
 * both before anything else places them.
 */
#include "game/world/breakables/ScatteredParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/rx/Scheduler.h"
#include "engine/tween/Tween.h"
#include "game/core/Ext.h"

namespace game {

void ScatteredParts::KillSequences() {
    for (eng::Sequence& sequence : _hideTween)
        sequence.Kill();
    _hideTween.clear();
}

void ScatteredParts::StartHiding(const PartsHideSettings& settings) {
    KillSequences();
    if (!settings.hideObjectsAfterDestroy) return;
    for (const eng::Ref<eng::Rigidbody>& ref : _parts) {
        eng::Rigidbody* part = ref.Get();
        if (!part) continue;
        eng::Transform& transform = part->Transform();
        const float sunk = transform.LocalPosition().y - settings.hideDistance;
        // The callback runs after a random wait, so it holds a ref and checks it then, as the part
        // may have gone meanwhile.
        eng::Ref<eng::Rigidbody> keep = ref;
        eng::Sequence sequence = eng::Sequence::Create();
        sequence.AppendInterval(Ext::RandomValueInRange(settings.hideDelay))
            .AppendCallback([keep] {
                // Physics must let go of the body before the move that follows, or both would
                // drive its position.
                if (eng::Rigidbody* body = keep.Get()) body->SetIsKinematic(true);
            })
            .Append(eng::Tween::MoveY(transform, sunk, settings.hideTime).SetEase(settings.hideEasing));
        sequence.SetLink(part->GameObject());
        _hideTween.push_back(sequence);
    }
    // Counted from the throw, not from the end of the waits.
    _disableDisposable = eng::Scheduler::Current().After(settings.hideTime, [this] {
        // Sequences die first; one still running would move a part again after its pose is reset.
        KillSequences();
        for (const eng::Ref<eng::Rigidbody>& ref : _parts) {
            if (eng::Rigidbody* part = ref.Get()) part->GameObject().SetActive(false);
        }
        ResetPoses();
    });
}

void ScatteredParts::Stop() {
    KillSequences();
    _disableDisposable.Dispose();
}

void ScatteredParts::ResetPoses() {
    for (const eng::Ref<eng::Rigidbody>& ref : _parts) {
        eng::Rigidbody* part = ref.Get();
        if (!part) continue;
        part->SetIsKinematic(true);
        part->ResetMotion();
        part->Transform().SetLocalPosition(eng::Vector3::Zero());
        part->Transform().SetLocalRotation(eng::Quaternion::Identity());
    }
}

// Stopping comes first so that a pending timer cannot switch the parts off again after they are
// restored.
void ScatteredParts::Restore() {
    Stop();
    ResetPoses();
    for (const eng::Ref<eng::Rigidbody>& ref : _parts) {
        if (eng::Rigidbody* part = ref.Get()) part->GameObject().SetActive(true);
    }
}

}  // namespace game

/*
 * Deals repeated damage through a list of routines, at most one per receiver. Entering replaces
 * any former routine of that receiver, hits at once and, if hits remain, starts a timer that calls
 * Hit again. Leaving erases the receiver's routine together with its timer subscription, and
 * disabling or destroying the damager erases them all.
 */
#include "game/world/traps/TrapDamager.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/rx/Scheduler.h"
#include "game/combat/IDamageReceiver.h"
#include "game/world/ColliderLookup.h"
#include "game/world/traps/Trap.h"

namespace game {

void TrapDamager::Reflect(eng::Fields& f) {
    f("_damageAmount", _damageAmount);
    f("_repeatCount", _repeatCount);
    f("_affectPeriod", _affectPeriod);
}

void TrapDamager::OnCreate() {
    _trap.Reset(GameObject().GetComponentInParent<Trap>(true));
}

// Destroys the routine itself, so a reference or raw pointer to it must not be used afterwards.
void TrapDamager::Forget(const IDamageReceiver* receiver) {
    std::erase_if(_routines,
                  [receiver](const std::unique_ptr<Routine>& r) { return r->receiver == receiver; });
}

void TrapDamager::Hit(Routine& routine) {
    // The holder is the receiver's own object seen as a component. It is checked first because the
    // bare receiver pointer cannot tell whether that object still exists.
    const eng::Component* holder = routine.holder.Get();
    if (!holder || !holder->IsActiveAndEnabled()) {
        Forget(routine.receiver);  // routine is gone after this
        return;
    }
    routine.receiver->MakeDamage(_damageAmount, Transform().Position(), eng::Vector3::Up());
    // A negative count is left as it is, so it never reaches the 0 that ends the routine.
    if (routine.left > 0) --routine.left;
}

void TrapDamager::OnTriggerEnter(eng::Collider& other) {
    Trap* trap = _trap.Get();
    if (!trap || trap->IsBroken().Value()) return;
    if (IDamageReceiver* receiver = FindOnCollider<IDamageReceiver>(other)) {
        // A receiver that enters again, for instance with a second collider, starts its count
        // afresh instead of running two routines side by side.
        Forget(receiver);
        auto* holder = dynamic_cast<eng::Component*>(receiver);
        if (_repeatCount != 0 && holder) {
            auto routine = std::make_unique<Routine>();
            routine->holder.Reset(holder);
            routine->receiver = receiver;
            routine->left = _repeatCount;
            Routine* running = routine.get();
            _routines.push_back(std::move(routine));
            Hit(*running);
            // Hit may have forgotten it; look it up again before scheduling more.
            const bool stillThere = std::any_of(_routines.begin(), _routines.end(),
                                                [running](const auto& r) { return r.get() == running; });
            if (stillThere) {
                // The first hit has already been counted: a repeat count of 3 leaves 2 here, so
                // the timer strikes after one and two periods and the routine is then forgotten. A
                // count of 1 leaves 0 and needs no timer.
                if (running->left == 0 || _affectPeriod <= 0) {
                    Forget(receiver);
                } else {
                    running->timer =
                        eng::Scheduler::Current().Every(_affectPeriod, [this, running, receiver] {
                            Hit(*running);
                            const bool alive =
                                std::any_of(_routines.begin(), _routines.end(),
                                            [running](const auto& r) { return r.get() == running; });
                            if (alive && running->left == 0) Forget(receiver);
                        });
                }
            }
        }
    }
    // Reached with or without a damage receiver, so an intact trap is told of every contact.
    trap->Collide(other);
}

void TrapDamager::OnTriggerExit(eng::Collider& other) {
    if (const IDamageReceiver* receiver = FindOnCollider<IDamageReceiver>(other)) Forget(receiver);
}

void TrapDamager::OnDisable() {
    _routines.clear();
}

void TrapDamager::OnDestroy() {
    _routines.clear();
}

}  // namespace game

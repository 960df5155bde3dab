// Something that can be hit, chosen as a target and killed: actors, breakable
// level objects. Weapons, missiles, explosions and traps only ever talk to this
// contract. Health is whole numbers; positions and directions are world space.
#pragma once

#include <cstdint>

#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"
#include "engine/rx/EventStream.h"
#include "game/combat/Fractions.h"

namespace game {

class IDamageReceiver {
public:
    virtual ~IDamageReceiver() = default;

    /// (current, maximum) health after every change of the current health, also the reset to
    /// full when the receiver is reused from a pool.
    virtual const eng::EventStream<eng::Vector2Int>& OnHealthPointsChangeAsObservable() const = 0;
    /// The receiver's world position, once, at the moment it dies or breaks.
    virtual const eng::EventStream<eng::Vector3>& OnDeathAsObservable() const = 0;
    /// Position passed with the most recent accepted damage (zero when never hit).
    virtual eng::Vector3 GetLastDamagePos() const = 0;
    /// Direction passed with the most recent accepted damage (zero when never hit).
    virtual eng::Vector3 GetLastDamageDir() const = 0;
    /// Lowers health by damageAmount, clamped to [0, maximum]; reaching 0 kills and publishes the
    /// death. Callers never test health themselves.
    virtual void MakeDamage(int damageAmount, const eng::Vector3& damagePos,
                            const eng::Vector3& damageDir) = 0;
    /// True from the moment of death until the receiver is reset for reuse.
    virtual bool IsDead() const = 0;
    /// Melee attacks are made only against receivers answering true.
    virtual bool CanTakeMeleeDamage() const = 0;
    /// Added to GetWorldPos() to get the point to aim at (world up times the aim height).
    virtual eng::Vector3 GetAimOffset() const = 0;
    /// The pivot in world space.
    virtual eng::Vector3 GetWorldPos() const = 0;
    /// Smaller values are preferred by target selection.
    virtual int GetTargetPriority() const = 0;
    /// A priority computed by a priority zone from the enemies inside it.
    virtual void SetTargetPriorityIncr(int priority) = 0;
    /// Consulted only for sources of the Light side: false keeps the player's weapons off it.
    virtual bool CanBeTarget() const = 0;
    /// Metres per second, for aim prediction (zero for static objects).
    virtual eng::Vector3 GetVelocity() const = 0;
    /// Facing or movement direction (zero for static objects).
    virtual eng::Vector3 GetLookDir() const = 0;
    virtual Fractions GetFraction() const = 0;
    /// The engine identity of the object: equal ids mean "myself".
    virtual int64_t GetInstanceID() const = 0;
};

}  // namespace game

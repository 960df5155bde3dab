// A place the soldier occupies when he walks into its trigger. The session
// holds at most one seat: a seat mounts only when the session accepts it, and
// every way out (the leave button, the chunk's goals, walking out of the
// trigger, the seat going back to its pool) goes through the session's
// LeaveSeat, so the soldier never stays seated with his agent off. While
// occupied, the seat reads the joystick every frame and hands each steering
// direction to OnHandling.
#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/rx/ObservableValue.h"
#include "engine/rx/Subscription.h"
#include "engine/rx/SubscriptionGroup.h"
#include "game/world/LevelObjectBase.h"

namespace eng {
class Collider;
class Transform;
}  // namespace eng

namespace game {

class Player;

class SeatBase : public LevelObjectBase {
public:
    LevelObjectTypes GetLevelObjectType() const override { return LevelObjectTypes::Simple; }

    /// Where the soldier sits (the seat itself when none is authored).
    eng::Transform& ActorMountPoint();
    /// Occupied.
    const eng::ReadOnlyObservableValue<bool>& IsActive() const { return _isActive; }

    /// Seats player when the session accepts this seat; nothing while occupied or refused.
    virtual void Mount(Player& player);
    /// Hands the soldier back to the parent he had before he sat down; nothing while free.
    virtual void UnMount();
    /// What the session calls to unmount.
    void CallUnmount() { UnMount(); }
    /// Starts (true) or stops reading the steering input.
    virtual void SetActive(bool isActive);
    /// One frame's steering: dir is the unit ground direction (x, 0, y) of the joystick.
    virtual void OnHandling(const eng::Vector3& dir) { (void)dir; }

    void OnCreate() override;
    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;
    void OnBeforeReturnToPool() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

protected:
    /// The soldier in this seat: the session's player while the seat is occupied, else nullptr.
    Player* Occupant() const;
    /// Leaves through the session when it holds this seat, else unmounts directly.
    void Leave();

    eng::SubscriptionGroup _compositeDisposable;

private:
    void ReadHandling();

    eng::Ref<eng::Transform> _actorMountPoint;
    eng::ObservableValue<bool> _isActive{false};
    eng::Ref<eng::Transform> _unmountPoint;  ///< The soldier's parent before he sat down.
    eng::Subscription _activateDisposable;   ///< The per-frame steering read.
};

}  // namespace game

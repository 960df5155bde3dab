// Base of everything rented from the Pool. The renter configures the object
// and calls InitializationFinished(); ReturnToPool() hands it back. Each
// subclass restores its own state in the pool hooks: the pool resets nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/rx/EventStream.h"

namespace game {

class UniversalObjectPool;

class PoolableObject : public eng::Component {
public:
    /// Announces that the renter has configured the object.
    void InitializationFinished() { _initialized.Publish(); }
    /// Hands the object back to the pool it came from (an object not from a
    /// pool only runs its hook and publishes the stream).
    void ReturnToPool();

    const eng::EventStream<>& OnInitializedAsObservable() const { return _initialized; }
    const eng::EventStream<>& OnReturnToPoolAsObservable() const { return _returned; }
    const eng::EventStream<>& OnRentFromPoolAsObservable() const { return _rented; }
    const eng::EventStream<>& OnBeforeRentFromPoolAsObservable() const { return _beforeRent; }

    /// True while the object waits, inactive, in its pool.
    bool IsIdleInPool() const { return _idleInPool; }

    virtual void OnReturnToPool() {}
    virtual void OnBeforeRentFromPool() { _beforeRent.Publish(); }
    virtual void OnAfterRentFromPool() { _rented.Publish(); }
    virtual void OnBeforeReturnToPool() {}
    virtual void OnAfterReturnToPool() {}
    virtual void OnClear() {}

private:
    friend class UniversalObjectPool;

    eng::EventStream<> _initialized;
    eng::EventStream<> _returned;
    eng::EventStream<> _rented;
    eng::EventStream<> _beforeRent;
    bool _idleInPool = false;
};

}  // namespace game

// A collider that ends a missile's flight when it answers true.
#pragma once

namespace game {

class IMissileStopper {
public:
    virtual ~IMissileStopper() = default;

    virtual bool CanStopMissile() const = 0;
};

}  // namespace game

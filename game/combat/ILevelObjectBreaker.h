// Something that damages a breakable level object by running into its trigger.
#pragma once

namespace game {

class ILevelObjectBreaker {
public:
    virtual ~ILevelObjectBreaker() = default;

    /// Damage the object takes when this enters its trigger. [Limit: >= 0]
    virtual int LevelObjectDamageAmount() const = 0;
};

}  // namespace game

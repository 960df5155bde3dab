// An element of a weighted random choice.
#pragma once

namespace game {

class IWeighedElement {
public:
    virtual ~IWeighedElement() = default;
    virtual int GetWeight() const = 0;
};

}  // namespace game

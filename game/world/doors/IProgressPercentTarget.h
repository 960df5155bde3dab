// Something whose completion shows on an indicator (a zone filling, a mine counting down).
#pragma once

#include "engine/rx/ReadOnlyObservableValue.h"

namespace game {

class IProgressPercentTarget {
public:
    virtual ~IProgressPercentTarget() = default;

    /// Completion. [Limit: 0..1]
    virtual const eng::ReadOnlyObservableValue<float>& ProgressPercent() const = 0;
};

}  // namespace game

// The look family of a world; the current one is the model's CurrentEnvironmentType.
#pragma once

#include <cstdint>

namespace game {

enum class EnvironmentTypes : int32_t {
    White_0 = 0,
};

}  // namespace game

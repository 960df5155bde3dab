// A counter that advances on every write that can move, reshape, re-layer or re-configure
// something in the scene. Caches built from the scene compare it with the value they saw last
// and skip their refresh when nothing has been written since (physics syncs before a query only
// when it advanced, so a search that casts one ray per candidate stays linear in the candidates).
#pragma once

#include <cstdint>

namespace eng {

class ChangeEpoch {
public:
    static uint64_t Current() { return s_value; }
    static void Advance() { ++s_value; }

private:
    static inline uint64_t s_value = 0;
};

}  // namespace eng

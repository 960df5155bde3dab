// A counter that advances on every write that can reshape, re-layer or re-configure something
// in the scene (a collider's size or trigger flag, a layer, a body's settings). Caches built from
// the scene compare it with the value they saw last and skip their full refresh when nothing has
// been written since. Pose writes do not count: they happen many times a frame, and a cache of
// poses hears them one transform at a time through a TransformListener instead.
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

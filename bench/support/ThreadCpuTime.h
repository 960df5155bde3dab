// CPU seconds the calling thread has used: what a frame costs the frame loop's thread, without
// the sound workers' renders or the rest of the machine's load.
#pragma once

#include <ctime>

namespace game::bench {

inline double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace game::bench

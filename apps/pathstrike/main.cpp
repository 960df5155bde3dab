#include <cstdlib>  // defines __GLIBC__ where it applies
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "apps/pathstrike/AppOptions.h"
#include "apps/pathstrike/PathstrikeApp.h"

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Blocks from 128 KiB up (songs as they render, sound samples, the GL driver's buffers) get
    // mappings of their own and go back to the system when freed. Left alone, glibc raises that
    // threshold to the largest block freed so far, megabytes after the first song, and blocks of
    // that size then come from the heaps, whose freed pages stay resident.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    app::AppOptions options;
    if (const auto exitCode = app::ParseOptions(argc, argv, options)) return *exitCode;
    return app::PathstrikeApp(std::move(options)).Run();
}

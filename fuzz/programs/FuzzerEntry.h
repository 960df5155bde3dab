// The body of every libFuzzer program: one harness per program, its verdict
// turned into a crash libFuzzer keeps (the input is saved as crash-*), and the
// console log off so millions of refused inputs do not flood the run.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "fuzz/harness/FuzzTargets.h"
#include "fuzz/harness/ShippedContent.h"

namespace fuzz {

/// Loads the shipped content before the first input, so no input is timed with it.
inline int Initialize() {
    eng::Log::SetConsoleEnabled(std::getenv("PATHSTRIKE_FUZZ_LOG") != nullptr);
    ShippedContent::Get();
    return 0;
}

inline int RunOneInput(Verdict (*harness)(std::string_view), const uint8_t* data, size_t size) {
    const Verdict verdict = harness(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!verdict.empty()) {
        std::fprintf(stderr, "fuzz verdict: %s\n", verdict.c_str());
        std::abort();
    }
    return 0;
}

}  // namespace fuzz

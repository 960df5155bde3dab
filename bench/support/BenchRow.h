// One figure of a scenario benchmark for bench/run's table, as a line of its own on stdout:
// "@row<TAB>what was measured<TAB>value<TAB>unit". The program's own report stays as it is around it.
#pragma once

#include <cstdio>
#include <string_view>

namespace game::bench {

inline void PrintBenchRow(std::string_view what, double value, std::string_view unit) {
    std::printf("@row\t%.*s\t%.4g\t%.*s\n", static_cast<int>(what.size()), what.data(), value,
                static_cast<int>(unit.size()), unit.data());
}

}  // namespace game::bench

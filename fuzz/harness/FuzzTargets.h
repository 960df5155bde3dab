// One function per reader of outside input, each taking arbitrary bytes as the
// reader would meet them and checking what the game promises of that reader:
// it neither crashes nor hangs, and a refused input is reported with an error
// naming the file and the member. The libFuzzer programs in fuzz/programs and
// the regression test over fuzz/regressions call the same functions.
#pragma once

#include <string>
#include <string_view>

namespace fuzz {

/// What a harness found wrong with how one input was handled; empty when every promise held.
using Verdict = std::string;

/// A level (chunk) document, as the game and --check-levels read it.
Verdict ChunkDocument(std::string_view input);
/// A template (an object tree) or, when it names a "type", a configuration asset.
Verdict ContentDocument(std::string_view input);
/// The remote configuration's override file, read into the game's tunable values.
Verdict RemoteConfigOverrides(std::string_view input);
/// A sequence of writes, deletes, foreign rows and reopenings of the stored settings,
/// each value checked as read back (the bytes are a small program; see StoredSettingsFuzz.cpp).
Verdict StoredSettings(std::string_view input);

}  // namespace fuzz

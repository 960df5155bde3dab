/*
 * Connects libFuzzer's two entry points to the shared runner, with ChunkDocument as the harness.
 */
#include "fuzz/programs/FuzzerEntry.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return fuzz::Initialize();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::RunOneInput(fuzz::ChunkDocument, data, size);
}

/*
 * Passes libFuzzer's inputs to the folder manifest entry point, with console output silenced
 * first.
 */
#include "fuzz/entries.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    ryvo::fuzz::quietConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    return ryvo::fuzz::folderManifest(data, size);
}

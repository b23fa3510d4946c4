// The entry point every fuzz target defines. libFuzzer calls it in the fuzzing build; in the
// normal build ReplayMain calls it once for every file of the target's seed corpus.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

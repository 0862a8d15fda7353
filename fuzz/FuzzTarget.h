#pragma once

// A fuzz harness feeds one input to one parser the way the program does. Inputs may fail
// with the library's own errors; anything else escaping, a crash, a hang or a huge
// allocation is a fault. Harnesses build twice: as libFuzzer targets (one program each),
// and into the replay test, which runs every harness over its seeds and regressions.

#include <cstddef>
#include <cstdint>

namespace fuzz {

using TargetFunction = void (*)(const uint8_t* data, size_t size);

bool registerTarget(const char* name, TargetFunction function);

} // namespace fuzz

#if defined(TAVISTREL_LIBFUZZER)
#define TAVISTREL_FUZZ_TARGET(name)                                                                                    \
    static void fuzzTarget_##name(const uint8_t* data, size_t size);                                                   \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {                                          \
        fuzzTarget_##name(data, size);                                                                                 \
        return 0;                                                                                                      \
    }                                                                                                                  \
    static void fuzzTarget_##name(const uint8_t* data, size_t size)
#else
#define TAVISTREL_FUZZ_TARGET(name)                                                                                    \
    static void fuzzTarget_##name(const uint8_t* data, size_t size);                                                   \
    [[maybe_unused]] static const bool fuzzRegistered_##name = fuzz::registerTarget(#name, fuzzTarget_##name);        \
    static void fuzzTarget_##name(const uint8_t* data, size_t size)
#endif

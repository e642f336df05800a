#pragma once

#include <cstdio>
#include <cstdlib>

// A property every input must keep. A broken one aborts, which libFuzzer
// reports like any crash: it saves the input and exits non-zero.
#define FUZZ_CHECK(condition, what)                                                                            \
    do {                                                                                                       \
        if (!(condition)) {                                                                                    \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", what, __FILE__, __LINE__);                 \
            std::abort();                                                                                      \
        }                                                                                                      \
    } while (false)

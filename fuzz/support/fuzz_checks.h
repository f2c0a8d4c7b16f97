#pragma once
// A property a reader promises, checked on every input: a broken one stops the fuzzer
// like a crash, with the input kept as the artifact.

#include <cstdio>
#include <cstdlib>

namespace kestravon::fuzz {

inline void Require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz property broken: %s\n", what);
    std::abort();
}

}  // namespace kestravon::fuzz

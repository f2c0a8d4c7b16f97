#pragma once
// Milliseconds of a clock that never jumps, for time-outs and frame pacing.

#include <chrono>

namespace kestravon::console {

inline long long MonotonicMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace kestravon::console

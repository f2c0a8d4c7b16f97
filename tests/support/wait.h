#pragma once
// How a test waits for what another process does (a screen drawn, a shell's prompt, a
// daemon that answers, a process that ends): it looks at a condition again and again until
// the condition holds or a deadline has passed, and never sleeps a fixed time in the hope
// that the thing is done by then. The deadline is for a loaded two-core machine: a slow
// start is no fault, a wrong screen is. A wait that gives up says how long it waited and
// what it saw last; used as a gtest assertion (ASSERT_TRUE(terminal.WaitFor(...))) that is
// the failure's message.
//
// The load driver, which does without gtest, waits the same way but never asserts.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <utility>

namespace kestravon::testing {

// How long a wait goes on before it fails. Waits end within milliseconds as a rule, so this
// costs nothing unless something is wrong; it is long because a start-up of a few seconds
// on a busy machine (a shell's completion system, sshd's first connection) is no fault.
inline constexpr int kPatienceMs = 30000;

// "2.5 s", or "40 ms" below a second.
inline std::string SecondsText(long long ms) {
    if (ms < 1000) return std::to_string(ms) + " ms";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(ms) / 1000);
    return text;
}

// The outcome of a wait: whether the condition held, after how long, and when it did not,
// what there was at the end (a screen, a log).
struct Waited {
    bool met = false;
    long long tookMs = 0;
    std::string seen;

    explicit operator bool() const { return met; }
    // As an assertion (implicit, so that ASSERT_TRUE takes it with its message): on
    // failure, how long was waited and what was seen.
    operator ::testing::AssertionResult() const {
        if (met) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "still not so after waiting " << SecondsText(tookMs)
                                             << (seen.empty() ? "" : "; what there was:\n" + seen);
    }
};

// Looks at holds() until it is true or deadlineMs have passed, calling between() (a short
// sleep, or feeding a terminal what has arrived) in between; the last look comes after
// the deadline.
template <typename Holds, typename Between>
Waited WaitUntil(Holds&& holds, int deadlineMs, Between&& between) {
    const auto start = std::chrono::steady_clock::now();
    const auto took = [&] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now() - start)
            .count();
    };
    for (;;) {
        const bool late = took() >= deadlineMs;
        if (holds()) return Waited{true, took(), {}};
        if (late) return Waited{false, took(), {}};
        between();
    }
}

// The same, looking every 10 ms.
template <typename Holds>
Waited WaitUntil(Holds&& holds, int deadlineMs = kPatienceMs) {
    return WaitUntil(std::forward<Holds>(holds), deadlineMs,
                     [] { std::this_thread::sleep_for(std::chrono::milliseconds(10)); });
}

}  // namespace kestravon::testing

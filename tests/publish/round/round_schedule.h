#pragma once
// What both rounds share: their schedule, the sessions started along it, and the checks
// of what every session showed.

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/publish/round/rounds.h"
#include "tests/publish/round/session_pool.h"

namespace kestravon::publish {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start);

// Runs `settings.publishes - 1` replacements of the catalog (replace(k) for k = 2, 3, ...),
// one every intervalMs, while starting settings.sessions sessions evenly over that time;
// between replacements, after(k) checks what is on the disk. Then ends the round for the
// sessions that tour to its end, and waits for every session.
// The problems go into result.
void RunSchedule(const RoundSettings& settings, SessionPool& pool,
                 const std::function<void(int)>& replace, const std::function<void(int)>& after,
                 RoundResult& result);

// Each session ended well and showed the release it held: release folder name -> number.
void CheckSessions(SessionPool& pool, const std::map<std::string, int>& numbers,
                   RoundResult& result);

// "min / median / max" of the values, in ms.
std::string Spread(std::vector<double> values);

}  // namespace kestravon::publish

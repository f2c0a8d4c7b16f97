/*
 * Runs a round's timetable in one polling loop that starts sessions and calls the caller's replace
 * and after callbacks as their times come, then judges the sessions once they have ended. The
 * first release must be in place before RunSchedule, whose replacements begin at 2. CheckSessions
 * comes after it and needs the map of folder names to numbers. Failures are added to the shared
 * RoundResult, so one does not hide the next.
 */
#include "tests/publish/round/round_schedule.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <thread>

namespace kestravon::publish {

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void RunSchedule(const RoundSettings& settings, SessionPool& pool,
                 const std::function<void(int)>& replace, const std::function<void(int)>& after,
                 RoundResult& result) {
    const Clock::time_point start = Clock::now();
    const int replacements = settings.publishes - 1;
    // At least one interval, so that a lone release still has its sessions spread out. With the
    // defaults, 19 * 150 = 2850 ms, a session every 57 ms.
    const double span = std::max(1, replacements) * static_cast<double>(settings.intervalMs);
    int started = 0;
    int next = 2;
    while (started < settings.sessions || next <= settings.publishes) {
        const double now = MillisecondsSince(start);
        // Sessions evenly over the whole span, the first at once, so that every release
        // but the last gets some.
        while (started < settings.sessions && now >= span * started / settings.sessions) {
            // A loop, because replace and after block: sessions that fell due meanwhile are all
            // started in the next pass.
            pool.Start();
            ++started;
        }
        // Release 2 is due at 150 ms by default, release 3 at 300. At most one is replaced per
        // pass, so late ones still let due sessions start in between.
        if (next <= settings.publishes && now >= settings.intervalMs * (next - 1.0)) {
            // The callbacks may read the pool's sessions, so their state is refreshed before
            // replace and again before after.
            pool.Poll();
            replace(next);
            pool.Poll();
            after(next);
            ++next;
        }
        pool.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Must precede the wait: sessions touring until the end of the round would otherwise not
    // finish.
    pool.EndRound();
    // Long enough for the slowest session on a busy machine, short of hanging.
    if (!pool.WaitForAll(300)) {
        result.problems.push_back(std::to_string(pool.Running()) +
                                  " session(s) still running 300 s after the last replacement");
        pool.StopAll();
    }
}

void CheckSessions(SessionPool& pool, const std::map<std::string, int>& numbers,
                   RoundResult& result) {
    for (auto& problem : pool.Problems()) result.problems.push_back(std::move(problem));
    std::set<int> releases;
    for (const Session& session : pool.Sessions()) {
        if (!session.release) {
            result.problems.push_back("session " + std::to_string(session.number) +
                                      " never said what it holds");
            continue;
        }
        // The map is keyed by folder name alone, so the leading path is dropped.
        const std::string name = std::filesystem::path(*session.release).filename().string();
        const auto expected = numbers.find(name);
        const int shown = SessionPool::ShownRelease(session);
        if (expected == numbers.end()) {
            result.problems.push_back("session " + std::to_string(session.number) + " holds " +
                                      *session.release + ", which is no release of the round");
        } else if (shown != expected->second) {
            result.problems.push_back("session " + std::to_string(session.number) + " holds " +
                                      name + " (release " + std::to_string(expected->second) +
                                      ") but showed release " + std::to_string(shown));
        } else {
            // Only sessions that showed the right release count here, and the set merges those
            // sharing one.
            releases.insert(shown);
        }
    }
    result.figures.push_back(std::to_string(pool.Sessions().size()) + " sessions, on " +
                             std::to_string(releases.size()) + " different releases");
}

std::string Spread(std::vector<double> values) {
    if (values.empty()) return "-";
    std::sort(values.begin(), values.end());
    char text[96];
    // For an even count the median is the upper of the middle two: of 4 values, the third.
    std::snprintf(text, sizeof text, "%.0f / %.0f / %.0f ms", values.front(),
                  values[values.size() / 2], values.back());
    return text;
}

}  // namespace kestravon::publish

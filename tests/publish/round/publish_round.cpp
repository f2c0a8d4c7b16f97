// The publish round (rounds.h): kestravon-data publish into a folder of releases, again and
// again, under sessions reading through its `current`.

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "tests/daemons/spawned_process.h"
#include "tests/publish/round/round_schedule.h"
#include "tests/publish/round/rounds.h"
#include "tests/publish/support/marked_release.h"
#include "tests/support/temp_dir.h"
#include "tools/publish.h"

namespace kestravon::publish {

namespace {

namespace fs = std::filesystem;

const std::string kData = std::string(KESTRAVON_BINARY_DIR) + "/kestravon-data";
// What publish keeps besides the releases still read.
constexpr auto kKept = static_cast<std::size_t>(tools::kKeptReleases);

// The releases in the folder, in name order (which is the order they were published in).
std::vector<std::string> ReleasesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (!name.empty() && std::isdigit(static_cast<unsigned char>(name[0])))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReleaseOf(const Session& session) {
    return fs::path(*session.release).filename().string();
}

// `publish --list`: release -> programs.
std::map<std::string, int> Listed(const fs::path& dir, std::string& output) {
    daemons::RunToEnd({kData, "publish", "--list", dir.string()}, {}, &output);
    std::map<std::string, int> counts;
    std::istringstream lines(output);
    std::string line;
    std::getline(lines, line);  // the heading
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string name;
        int programs = -1;
        if (words >> name >> programs) counts[name] = programs;
    }
    return counts;
}

}  // namespace

RoundResult RunPublishRound(const RoundSettings& settings) {
    RoundResult result{"publish", {}, {}};
    const testing::TempDir scratch("kestravon-publish-");
    const fs::path dir = scratch.Path() / "catalog";
    const Clock::time_point making = Clock::now();
    const auto sample = SampleSources(fs::path(KESTRAVON_BINARY_DIR) / "catalog");
    for (int n = 1; n <= settings.publishes; ++n) {
        WriteMarkedRelease(sample, n, scratch.Path() / "made" / std::to_string(n));
    }
    result.figures.push_back(std::to_string(settings.publishes) + " marked releases made in " +
                             std::to_string(static_cast<int>(MillisecondsSince(making))) + " ms");

    std::map<std::string, int> numbers;  // release folder -> its number
    std::vector<double> publishTimes;
    int keptForPrograms = 0;
    std::size_t mostOnDisk = 0;
    const auto publishOne = [&](int n) {
        std::string output;
        const Clock::time_point start = Clock::now();
        const int status = daemons::RunToEnd(
            {kData, "publish", (scratch.Path() / "made" / std::to_string(n)).string(),
             dir.string()},
            {}, &output, 120000);
        publishTimes.push_back(MillisecondsSince(start));
        const std::string name = fs::read_symlink(dir / "current").filename().string();
        if (status != 0 || output.find("published " + (dir / name).string()) == std::string::npos) {
            result.problems.push_back("publishing release " + std::to_string(n) + " failed (" +
                                      std::to_string(status) + "): " + output);
            return;
        }
        numbers[name] = n;
        for (std::size_t at = output.find("still read by"); at != std::string::npos;
             at = output.find("still read by", at + 1)) {
            ++keptForPrograms;
        }
    };
    publishOne(1);

    SessionPool pool(scratch.Path(),
                     SessionSettings{dir / "current", settings.tours, settings.pauseMs,
                                     scratch.Path() / "end-of-round"});
    // The releases of the sessions not ended when a publish began; one that has not said
    // yet holds the release current led to at its start, or a later one.
    std::set<std::string> heldBefore;
    std::string laterThan;
    const auto replace = [&](int n) {
        heldBefore.clear();
        laterThan.clear();
        for (const Session& session : pool.Sessions()) {
            if (session.ended) continue;
            if (session.release) {
                heldBefore.insert(ReleaseOf(session));
            } else if (laterThan.empty() || session.startedOn < laterThan) {
                laterThan = session.startedOn;
            }
        }
        publishOne(n);
    };
    const auto mayBeHeld = [&](const std::string& name) {
        return heldBefore.contains(name) || (!laterThan.empty() && name >= laterThan);
    };
    const auto after = [&](int n) {
        const auto onDisk = ReleasesIn(dir);
        mostOnDisk = std::max(mostOnDisk, onDisk.size());
        const std::set<std::string> present(onDisk.begin(), onDisk.end());
        // A release that a session holds (it has not said its last line) is never removed.
        for (const Session& session : pool.Sessions()) {
            if (!session.ended && !session.finishing && session.release &&
                !present.contains(ReleaseOf(session))) {
                result.problems.push_back("after publish " + std::to_string(n) + ", release " +
                                          ReleaseOf(session) + " is gone under session " +
                                          std::to_string(session.number));
            }
        }
        // One that no session held when the publish began is gone, unless among the newest.
        for (std::size_t i = 0; i + kKept < onDisk.size(); ++i) {
            if (!mayBeHeld(onDisk[i])) {
                result.problems.push_back("after publish " + std::to_string(n) + ", release " +
                                          onDisk[i] + " is still there though no session held it");
            }
        }
        // Every few publishes, the sessions counted as --list counts them.
        if (n % 5 != 0) return;
        std::map<std::string, int> alive;  // running before the listing
        for (const Session& session : pool.Sessions()) {
            if (!session.ended) ++alive[session.release ? ReleaseOf(session) : "?"];
        }
        std::string output;
        const auto listed = Listed(dir, output);
        pool.Poll();
        std::map<std::string, int> still;  // and after it, short of letting go
        for (const Session& session : pool.Sessions()) {
            if (!session.ended && !session.finishing && session.release) {
                ++still[ReleaseOf(session)];
            }
        }
        for (const auto& [name, programs] : listed) {
            const int most = (alive.contains(name) ? alive[name] : 0) + alive["?"];
            const int least = still.contains(name) ? still[name] : 0;
            if (programs < least || programs > most) {
                result.problems.push_back("publish --list after publish " + std::to_string(n) +
                                          " counts " + std::to_string(programs) + " programs on " +
                                          name + ", not " + std::to_string(least) + ".." +
                                          std::to_string(most) + ":\n" + output);
            }
        }
    };
    const Clock::time_point round = Clock::now();
    RunSchedule(settings, pool, replace, after, result);
    const double roundMs = MillisecondsSince(round);
    CheckSessions(pool, numbers, result);

    // Every session has ended: a prune leaves the newest releases alone, none held.
    std::string pruned;
    daemons::RunToEnd({kData, "publish", "--prune", dir.string()}, {}, &pruned);
    const auto left = ReleasesIn(dir);
    if (left.size() != kKept) {
        result.problems.push_back("after the sessions, " + std::to_string(left.size()) +
                                  " releases are left, not " + std::to_string(kKept) + ": " +
                                  pruned);
    }
    std::string listing;
    for (const auto& [name, programs] : Listed(dir, listing)) {
        if (programs != 0) result.problems.push_back(name + " is still held:\n" + listing);
    }
    // The long sessions hold their releases past the newest: they must have been kept.
    if (keptForPrograms == 0 && settings.publishes > static_cast<int>(kKept) + 1) {
        result.problems.push_back("no release beyond the newest was ever kept for a session");
    }
    result.figures.push_back(std::to_string(settings.publishes) + " publishes, each " +
                             Spread(publishTimes) + " (min / median / max)");
    result.figures.push_back(std::to_string(keptForPrograms) +
                             " times an old release was kept for the sessions reading it; at "
                             "most " +
                             std::to_string(mostOnDisk) + " releases on the disk at once");
    result.figures.push_back("the round took " + std::to_string(static_cast<int>(roundMs)) + " ms");
    return result;
}

}  // namespace kestravon::publish

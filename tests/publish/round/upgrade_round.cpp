// The upgrade round (rounds.h): the package as CPack builds it, installed with dpkg into a
// staged root and upgraded again and again under sessions reading the installed catalog.

#include <unistd.h>

#include <fstream>
#include <map>

#include "tests/daemons/spawned_process.h"
#include "tests/publish/round/round_schedule.h"
#include "tests/publish/round/rounds.h"
#include "tests/publish/support/marked_release.h"
#include "tests/support/temp_dir.h"

namespace kestravon::publish {

namespace {

namespace fs = std::filesystem;

const fs::path kBuild = KESTRAVON_BINARY_DIR;
constexpr const char* kCatalog = "usr/share/kestravon/catalog";

// Serves as the package version and as the release's folder name alike. dpkg compares runs of
// digits as numbers, so +r10 counts as newer than +r9 and a higher n is an upgrade.
std::string VersionOf(int n) { return std::string(KESTRAVON_VERSION) + "+r" + std::to_string(n); }

// For the steps the round cannot go on without: a non-zero result throws with the command's
// output. The dpkg calls of the round use RunToEnd directly and record a problem instead.
void Run(const std::vector<std::string>& argv, const std::string& what, int timeoutMs = 120000) {
    std::string output;
    if (daemons::RunToEnd(argv, {}, &output, timeoutMs) != 0) {
        throw std::runtime_error(what + " failed: " + output);
    }
}

// The package of version n: the build's installation in `tree` with release n of the sample
// as its catalog, packed by CPack with the build's own package settings.
fs::path MakePackage(const fs::path& scratch, const fs::path& tree, const tools::FileTree& sample,
                     int n) {
    const fs::path catalog = tree / kCatalog;
    // The tree is shared by all versions. Clearing the catalog leaves one release in each package,
    // which is why dpkg takes the previous release's folder away on an upgrade.
    fs::remove_all(catalog);
    WriteMarkedRelease(sample, n, catalog / VersionOf(n));
    // The link's target is the bare folder name, so it still resolves once dpkg has unpacked the
    // catalog under another root.
    fs::create_directory_symlink(VersionOf(n), catalog / "current");
    const fs::path config = scratch / "cpack-config.cmake";
    const fs::path out = scratch / "packages";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before cpack reads it.
    std::ofstream(config, std::ios::trunc)
        << "include(\"" << (kBuild / "CPackConfig.cmake").string() << "\")\n"
        << "set(CPACK_PACKAGE_VERSION \"" << VersionOf(n) << "\")\n"
        << "set(CPACK_INSTALL_CMAKE_PROJECTS \"\")\n"
        << "set(CPACK_INSTALLED_DIRECTORIES \"" << tree.string() << ";/\")\n"
        << "set(CPACK_PACKAGING_INSTALL_PREFIX \"/\")\n"
        << "set(CPACK_STRIP_FILES OFF)\n"  // stripped once, in the tree
        << "set(CPACK_OUTPUT_FILE_PREFIX \"" << out.string() << "\")\n"
        << "set(CPACK_PACKAGE_DIRECTORY \"" << (scratch / "cpack").string() << "\")\n";
    Run({KESTRAVON_CPACK_COMMAND, "--config", config.string()},
        "cpack for release " + std::to_string(n));
    // This folder gathers the packages of the earlier versions too. The underscore after the
    // version keeps +r1 from matching a package of +r10.
    for (const auto& entry : fs::directory_iterator(out)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("kestravon_" + VersionOf(n) + "_") && name.ends_with(".deb"))
            return entry.path();
    }
    throw std::runtime_error("cpack made no package of " + VersionOf(n));
}

// dpkg's arguments for the staged root.
std::vector<std::string> Dpkg(const fs::path& root, std::vector<std::string> rest) {
    // The staged root's package database starts empty, so dependencies on other packages cannot be
    // met there; --force-depends lets the install go on.
    std::vector<std::string> argv{"dpkg", "--root=" + root.string(), "--log=/dev/null",
                                  "--force-depends"};
    // dpkg refuses to install for an ordinary user unless told otherwise.
    if (::geteuid() != 0) argv.push_back("--force-not-root");
    argv.insert(argv.end(), rest.begin(), rest.end());
    return argv;
}

void MakeDpkgRoot(const fs::path& root) {
    for (const char* folder :
         {"var/lib/dpkg/info", "var/lib/dpkg/updates", "var/lib/dpkg/triggers"})
        fs::create_directories(root / folder);
    // Opening for append creates a missing file and leaves an existing one as it is. Empty files
    // stand for a database with no packages.
    for (const char* file : {"var/lib/dpkg/status", "var/lib/dpkg/available"})
        std::ofstream(root / file, std::ios::app);
}

}  // namespace

// All packages are built before any session starts, version 1 is installed as the base, and
// RunSchedule is then given install and after for the upgrades. A failure while building packages
// throws; failed dpkg installs and checks are gathered in the result's problems, so that one of
// them does not hide the later ones.
RoundResult RunUpgradeRound(const RoundSettings& settings) {
    RoundResult result{"upgrade", {}, {}};
    const testing::TempDir scratch("kestravon-upgrade-");
    const fs::path tree = scratch.Path() / "tree";
    const fs::path root = scratch.Path() / "root";

    // The packages first, all of them: the build installed into a tree, its programs
    // stripped once, then a catalog of its own for each version.
    const Clock::time_point making = Clock::now();
    Run({KESTRAVON_CMAKE_COMMAND, "--install", kBuild.string(), "--prefix",
         (tree / "usr").string()},
        "installing the build");
    for (const auto& entry : fs::directory_iterator(tree / "usr/bin")) {
        Run({"strip", "--strip-unneeded", entry.path().string()}, "strip");
    }
    const auto sample = SampleSources(kBuild / "catalog");
    std::vector<fs::path> packages;
    for (int n = 1; n <= settings.publishes; ++n) {
        packages.push_back(MakePackage(scratch.Path(), tree, sample, n));
    }
    result.figures.push_back(std::to_string(packages.size()) + " packages made by CPack in " +
                             std::to_string(static_cast<int>(MillisecondsSince(making))) + " ms");

    MakeDpkgRoot(root);
    const fs::path catalog = root / kCatalog;
    std::map<std::string, int> numbers;  // release folder -> its number
    std::vector<double> upgradeTimes;
    // Package n sits at index n - 1. The time and the number are recorded before the status is
    // looked at, so a failed install leaves both behind as well.
    const auto install = [&](int n) {
        std::string output;
        const Clock::time_point start = Clock::now();
        const int status = daemons::RunToEnd(
            Dpkg(root, {"-i", packages[static_cast<std::size_t>(n - 1)].string()}), {}, &output,
            120000);
        upgradeTimes.push_back(MillisecondsSince(start));
        numbers[VersionOf(n)] = n;
        if (status != 0) {
            result.problems.push_back("dpkg -i of " + VersionOf(n) + " failed: " + output);
        }
    };
    // Sessions need a catalog to hold, so version 1 goes in before the pool exists, and a failure
    // here ends the round early.
    install(1);
    if (!result.problems.empty()) return result;

    SessionPool pool(scratch.Path(),
                     SessionSettings{catalog / "current", settings.tours, settings.pauseMs,
                                     scratch.Path() / "end-of-round"});
    int removedUnderSessions = 0;
    const auto after = [&](int n) {
        // The new release is current; dpkg has removed the old one, held or not.
        if (CurrentRelease(catalog / "current") != VersionOf(n)) {
            result.problems.push_back("after dpkg -i of " + VersionOf(n) + ", current leads to " +
                                      CurrentRelease(catalog / "current"));
        }
        if (fs::exists(catalog / VersionOf(n - 1))) {
            result.problems.push_back("dpkg left the release " + VersionOf(n - 1) + " behind");
        }
        std::string status;
        daemons::RunToEnd(Dpkg(root, {"-s", "kestravon"}), {}, &status);
        // The newlines on both sides make this match the whole line; +r1 would otherwise be found
        // in +r10.
        if (status.find("\nVersion: " + VersionOf(n) + "\n") == std::string::npos) {
            result.problems.push_back("dpkg -s after the upgrade to " + VersionOf(n) + ":\n" +
                                      status);
        }
        for (const Session& session : pool.Sessions()) {
            // Goes by what the last Poll recorded, and skips a session that has not named its
            // release yet. Two running sessions on the old release add 2 for a single upgrade.
            if (!session.ended && session.release &&
                fs::path(*session.release).filename() == VersionOf(n - 1)) {
                ++removedUnderSessions;
            }
        }
    };
    const Clock::time_point round = Clock::now();
    RunSchedule(settings, pool, install, after, result);
    const double roundMs = MillisecondsSince(round);
    CheckSessions(pool, numbers, result);
    // Zero means that the round never met the case it is there for, so it must not pass. With a
    // single publish there is no upgrade and nothing to count.
    if (removedUnderSessions == 0 && settings.publishes > 1) {
        result.problems.push_back("dpkg never removed a release under a running session");
    }
    result.figures.push_back(std::to_string(settings.publishes - 1) +
                             " upgrades with dpkg -i, each " + Spread(upgradeTimes) +
                             " (min / median / max)");
    result.figures.push_back(std::to_string(removedUnderSessions) +
                             " times dpkg removed the release a running session held");
    result.figures.push_back("the round took " + std::to_string(static_cast<int>(roundMs)) + " ms");
    return result;
}

}  // namespace kestravon::publish

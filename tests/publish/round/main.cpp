// kestravon-publishtest: new catalogs put in place under running sessions, by kestravon-data
// publish and by upgrading the package with dpkg (rounds.h); every check's failure is
// printed, then the figures. Exit status 0 when every check held.
//
//   kestravon-publishtest [--round=publish|upgrade|both] [--sessions=50] [--publishes=20]
//                         [--tours=2] [--pause-ms=6] [--interval-ms=150]
//   kestravon-publishtest --write-release=N DIR   (release N of the sample, to look at)

#include <algorithm>
#include <cstdio>
#include <exception>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#include "tests/publish/round/rounds.h"
#include "tests/publish/support/marked_release.h"
#include "tests/support/command_options.h"

namespace {

using namespace kestravon::publish;

using kestravon::testing::OptionValue;

// Exits with 2, so a mistyped command line can be told from a failed check or a round that could
// not run, which both give 1.
[[noreturn]] void Usage(const char* argument) {
    std::fprintf(stderr, "kestravon-publishtest: unknown argument %s\n", argument);
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    RoundSettings settings;
    // Each option name is paired with the address of the field it sets, so a new count needs only
    // a row here. Fields whose option is not given keep the defaults of RoundSettings.
    const std::pair<const char*, int*> counts[] = {
        {"--sessions", &settings.sessions},
        {"--publishes", &settings.publishes},
        {"--tours", &settings.tours},
        {"--pause-ms", &settings.pauseMs},
        {"--interval-ms", &settings.intervalMs},
    };
    std::string round = "both";
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        std::string value;
        // The search also fetches the text: the call that matches leaves it in value, which the
        // branches below read.
        const auto count = std::find_if(std::begin(counts), std::end(counts), [&](const auto& c) {
            return OptionValue(argument, c.first, value);
        });
        if (count != std::end(counts)) {
            *count->second = std::stoi(value);
        } else if (OptionValue(argument, "--round", value) &&
                   (value == "publish" || value == "upgrade" || value == "both")) {
            // Another name, as in --round=all, fails the test above and ends in Usage.
            round = value;
        } else if (OptionValue(argument, "--write-release", value) && i + 1 < argc) {
            // The directory is the next argument, hence the check on i + 1 above. No round is run.
            WriteMarkedRelease(SampleSources(std::string(KESTRAVON_BINARY_DIR) + "/catalog"),
                               std::stoi(value), argv[++i]);
            return 0;
        } else {
            Usage(argv[i]);
        }
    }
    bool held = true;
    for (const char* name : {"publish", "upgrade"}) {
        if (round != "both" && round != name) continue;
        std::fprintf(stderr, "kestravon-publishtest: the %s round, %d sessions, %d releases ...\n",
                     name, settings.sessions, settings.publishes);
        RoundResult result;
        // An exception ends the whole run, so after one in the publish round the upgrade round is
        // not tried. Failed checks only fill problems, and the next round still runs.
        try {
            // The std::string makes == compare the text and not two pointers.
            result = std::string(name) == "publish" ? RunPublishRound(settings)
                                                    : RunUpgradeRound(settings);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "kestravon-publishtest: the %s round could not run: %s\n", name,
                         error.what());
            return 1;
        }
        for (const auto& problem : result.problems) {
            std::fprintf(stderr, "  %s round: %s\n", name, problem.c_str());
        }
        // The verdict and figures go to stdout, even for a failed round; problems go to stderr.
        std::printf("%s round:%s\n", name, result.problems.empty() ? "" : " FAILED");
        for (const auto& figure : result.figures) std::printf("  %s\n", figure.c_str());
        // Once false it stays false, whatever a later round gives.
        held = held && result.problems.empty();
    }
    return held ? 0 : 1;
}

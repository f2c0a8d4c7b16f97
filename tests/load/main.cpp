// kestravon-loadtest: many visitors at once through real ssh -tt clients, against an sshd
// with the shipped snippet, each taking the scripted tour; faults on the way; a table of
// the figures against one visitor alone. Exit status 0 when every check held (and, with
// --goal=X, the 99th percentile at the largest round was within X times one alone's; with
// --cpu-goal=Y, the program's CPU per visitor within Y times one alone's). With
// --readme=FILE, a run that held writes its report into FILE's marked block.
//
//   kestravon-loadtest [--sessions=100,200] [--think-ms=200] [--ramp-ms=25]
//                      [--kill-share=0.1] [--no-restart] [--goal=3] [--cpu-goal=1.5]
//                      [--readme=docs/performance.md]

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/load/load_round.h"
#include "tests/load/round_report.h"
#include "tests/support/command_options.h"

namespace {

using namespace kestravon::load;

struct Options {
    std::vector<int> sessions{100, 200};
    int thinkMs = 200;
    int rampPerVisitorMs = 25;
    double killShare = 0.1;
    bool restart = true;
    double goal = 0;     // 0: reported, not required
    double cpuGoal = 0;  // the same
    std::string readme;  // the file whose marked block takes the report
};

using kestravon::testing::OptionValue;

Options Parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        std::string value;
        if (OptionValue(argument, "--sessions", value)) {
            options.sessions.clear();
            std::istringstream list(value);
            for (std::string item; std::getline(list, item, ',');)
                options.sessions.push_back(std::stoi(item));
        } else if (OptionValue(argument, "--think-ms", value)) {
            options.thinkMs = std::stoi(value);
        } else if (OptionValue(argument, "--ramp-ms", value)) {
            options.rampPerVisitorMs = std::stoi(value);
        } else if (OptionValue(argument, "--kill-share", value)) {
            options.killShare = std::stod(value);
        } else if (OptionValue(argument, "--goal", value)) {
            options.goal = std::stod(value);
        } else if (OptionValue(argument, "--cpu-goal", value)) {
            options.cpuGoal = std::stod(value);
        } else if (OptionValue(argument, "--readme", value)) {
            options.readme = value;
        } else if (argument == "--no-restart") {
            options.restart = false;
        } else {
            std::fprintf(stderr, "kestravon-loadtest: unknown argument %s\n", argv[i]);
            std::exit(2);
        }
    }
    return options;
}

// N visitors have N - 1 gaps between them: 100 visitors at 25 ms apart start over 2475 ms. One
// visitor alone gets no ramp, no kill and no restart, so its figures and printout come from an
// undisturbed tour.
RoundSettings SettingsFor(const Options& options, int sessions) {
    RoundSettings settings;
    settings.sessions = sessions;
    settings.thinkMs = options.thinkMs;
    settings.rampMs = options.rampPerVisitorMs * (sessions - 1);
    settings.killShare = sessions > 1 ? options.killShare : 0;
    settings.restartListener = sessions > 1 && options.restart;
    settings.program = std::string(KESTRAVON_BINARY_DIR) + "/kestravon";
    settings.catalog = std::string(KESTRAVON_BINARY_DIR) + "/catalog";
    return settings;
}

// A goal line of the report: what is compared, the ratio and whether it is within goal.
std::string GoalLine(const std::string& what, double ratio, double goal, bool& held) {
    std::ostringstream line;
    line.precision(2);
    line << std::fixed << "Goal: " << what << " within " << goal
         << "x of one alone: " << (ratio <= goal ? "met" : "not met") << " (" << ratio << "x)\n";
    if (ratio > goal) held = false;
    return line.str();
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = Parse(argc, argv);
    const std::string loadAtStart = LoadAverage();
    std::vector<RoundResult> rounds;
    bool held = true;
    // One visitor alone first: its latencies are the yardstick and its printout the
    // reference every other visitor's must match with the name changed.
    std::vector<int> all{1};
    all.insert(all.end(), options.sessions.begin(), options.sessions.end());
    std::optional<std::string> reference;
    for (int sessions : all) {
        std::fprintf(stderr, "kestravon-loadtest: %d visitor(s) ...\n", sessions);
        RoundSettings settings = SettingsFor(options, sessions);
        settings.referencePrintout = reference;
        try {
            rounds.push_back(RunRound(settings));
        } catch (const std::exception& error) {
            std::fprintf(stderr, "kestravon-loadtest: the round of %d could not run: %s\n",
                         sessions, error.what());
            return 1;
        }
        const RoundResult& round = rounds.back();
        if (sessions == 1) {
            reference = round.firstPrintout;
            if (!reference || reference->find("Name: Visitor 0000") == std::string::npos ||
                !reference->ends_with("\x0C\r\n")) {
                std::fprintf(stderr,
                             "kestravon-loadtest: the visitor alone left no whole printout\n");
                held = false;
            }
        }
        for (const auto& problem : RoundProblems(round)) {
            std::fprintf(stderr, "  %d visitors: %s\n", sessions, problem.c_str());
            held = false;
        }
    }
    std::string report =
        ReportTable(rounds, options.thinkMs, options.rampPerVisitorMs, loadAtStart);
    if (rounds.size() > 1 && (options.goal > 0 || options.cpuGoal > 0)) report += "\n";
    const RoundResult& alone = rounds.front();
    const RoundResult& most = rounds.back();
    const std::string atMost = " at " + std::to_string(most.sessions) + " visitors";
    if (options.goal > 0 && rounds.size() > 1) {
        const double base = Percentile(alone.latencies, 0.99);
        report +=
            GoalLine("the 99th percentile" + atMost,
                     base > 0 ? Percentile(most.latencies, 0.99) / base : 0, options.goal, held);
    }
    if (options.cpuGoal > 0 && rounds.size() > 1) {
        const double base = ProgramCpuPerVisitor(alone);
        report += GoalLine("the program's CPU per visitor" + atMost,
                           base > 0 ? ProgramCpuPerVisitor(most) / base : 0, options.cpuGoal, held);
    }
    std::cout << report;
    if (!options.readme.empty()) {
        std::string problem;
        if (!held) {
            std::fprintf(stderr, "kestravon-loadtest: %s left as it was: a check failed\n",
                         options.readme.c_str());
        } else if (!ReplaceMarkedBlock(options.readme, report, &problem)) {
            std::fprintf(stderr, "kestravon-loadtest: %s\n", problem.c_str());
            held = false;
        } else {
            std::fprintf(stderr, "kestravon-loadtest: the table written into %s\n",
                         options.readme.c_str());
        }
    }
    return held ? 0 : 1;
}

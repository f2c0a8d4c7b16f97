#pragma once
// One round of the load test: an sshd with the shipped snippet and an inbox of its own, N
// visitors started one after another over a ramp, each walking the tour; faults on the
// way (a share of the clients killed mid-tour, the listener restarted when half of them
// have started); then the inbox and the processes left looked at.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/load/visitor_session.h"

namespace kestravon::load {

struct RoundSettings {
    int sessions = 1;
    int thinkMs = 200;
    int rampMs = 0;                // the last visitor starts this long after the first
    double killShare = 0;          // of the clients, killed mid-tour
    bool restartListener = false;  // when half of the visitors have started
    std::filesystem::path program;
    std::filesystem::path catalog;
    // A whole printout of "Visitor 0000": every visitor's must be it with the name changed.
    std::optional<std::string> referencePrintout;
};

struct KilledVisitor {
    int index = 0;
    bool programKnown = false;
    std::optional<double> programGoneMs;  // from the kill to the far end's program ended
    bool sentPrint = false;
};

struct RoundResult {
    int sessions = 0;
    int meantToFinish = 0;  // not killed
    int finished = 0;       // reached the end of the tour
    std::vector<std::string> failures;
    std::vector<double> latencies;
    std::vector<double> connectMs;
    std::vector<double> tourSeconds;
    std::vector<FarEnd> farEnds;
    std::vector<KilledVisitor> killed;
    // The inbox: printouts expected (every visitor that printed), those whole and
    // distinct, and what was wrong with the others.
    int printoutsExpected = 0;
    int printoutsWhole = 0;
    std::vector<std::string> printoutProblems;
    std::optional<std::string> firstPrintout;
    // The restart: visitors running through it that finished, and those started after.
    int runningAtRestart = 0;
    int runningAtRestartFinished = 0;
    int startedAfterRestart = 0;
    int startedAfterRestartFinished = 0;
    // Processes of the round still there after it.
    std::vector<std::string> leftovers;
    // The server's CPU for each visitor started on the last listener (all of it: the
    // connection's set-up, its sshd processes, the shell and the program), from the
    // listener's own and its children's times.
    std::optional<double> serverCpuSecondsPerVisitor;
    double driverCpuSeconds = 0;
    double clientsCpuSeconds = 0;
    double seconds = 0;
};

RoundResult RunRound(const RoundSettings& settings);

// "Visitor 0017".
std::string VisitorName(int index);

}  // namespace kestravon::load

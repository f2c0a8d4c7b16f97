#pragma once
// The load test's figures: each round's against the one visitor alone, as a table, and
// whether the round held (every check that is not a timing).

#include <string>
#include <vector>

#include "tests/load/load_round.h"

namespace kestravon::load {

double Percentile(std::vector<double> values, double share);

// The rounds' problems, one line each; empty when every check held.
std::vector<std::string> RoundProblems(const RoundResult& round);

// /proc/loadavg's three figures, "2.4 1.9 1.2".
std::string LoadAverage();

// The table, in Markdown, under a line that says how it was run (the load average at the
// start of the run given): the first round is the visitor alone.
std::string ReportTable(const std::vector<RoundResult>& rounds, int thinkMs, int rampPerVisitorMs,
                        const std::string& loadAtStart);

// The mean of the programs' CPU seconds per visitor of a round.
double ProgramCpuPerVisitor(const RoundResult& round);

// Puts report in place of what stands between the two marker lines of the file (a document's
// table); false, with the reason in *problem, when the file or its markers are not there.
bool ReplaceMarkedBlock(const std::string& path, const std::string& report, std::string* problem);

// The lines that mark the block in the document (docs/performance.md).
inline constexpr const char* kReadmeBlockStart =
    "<!-- the load test's table: make loadtest-readme -->";
inline constexpr const char* kReadmeBlockEnd = "<!-- end of the load test's table -->";

}  // namespace kestravon::load

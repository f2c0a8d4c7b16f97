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

// The table, in Markdown: the first round is the visitor alone.
std::string ReportTable(const std::vector<RoundResult>& rounds, int thinkMs, int rampPerVisitorMs);

}  // namespace kestravon::load

// The benchmark program of `make bench`: Google Benchmark's usual output, then one line
// per figure with its ratio to the limit and whether it meets its goal, and where the same
// work was done through ncurses, the ratio to that and its goal.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

// Prints the usual console output while collecting the runs that carry a figure, then prints these
// as one table at the end. The counters are those set by ReportFigure and ReportNcurses, and their
// names must match.
class FigureReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& reports) override {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            // Runs that failed or carry no figure still appear in the usual output but stay out of
            // the table.
            const auto ratio = run.counters.find("ratio");
            const auto goal = run.counters.find("goal");
            if (run.error_occurred || ratio == run.counters.end() || goal == run.counters.end())
                continue;
            std::string name = run.benchmark_name();
            // The library appends the fixed iteration count to the name; cutting from there turns
            // "Draw/iterations:20" into "Draw".
            if (const auto fixed = name.find("/iterations:"); fixed != std::string::npos) {
                name.erase(fixed);
            }
            Figure figure{name,
                          run.counters.at("measured").value,
                          run.counters.at("limit").value,
                          ratio->second.value,
                          goal->second.value,
                          std::nullopt};
            // The ncurses counter stands for all three: at() throws if vsNcurses or ncursesGoal is
            // missing, so they have to be set together.
            if (const auto ncurses = run.counters.find("ncurses"); ncurses != run.counters.end()) {
                figure.ncurses = Versus{ncurses->second.value, run.counters.at("vsNcurses").value,
                                        run.counters.at("ncursesGoal").value};
            }
            figures_.push_back(figure);
        }
    }

    // The library calls this once after the last run, when figures_ is complete.
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-52s %12s %12s %8s %6s %7s %8s %6s\n", "figure", "measured", "limit",
                    "ratio", "goal", "ncurses", "ratio", "goal");
        int missed = 0;
        for (const Figure& f : figures_) {
            // A ratio equal to its goal still meets it. With a ratio of 2.9 and a goal of 3 the
            // figure is ok, unless its ncurses ratio is over its own goal: both must hold.
            bool met = f.ratio <= f.goal;
            std::printf("%-52s %12.6g %12.6g %8.3f %6.2f", f.name.c_str(), f.measured, f.limit,
                        f.ratio, f.goal);
            if (f.ncurses) {
                met = met && f.ncurses->ratio <= f.ncurses->goal;
                std::printf(" %7.6g %8.3f %6.2f", f.ncurses->measured, f.ncurses->ratio,
                            f.ncurses->goal);
            } else {
                // Blanks of the same widths keep the last column in line for figures without an
                // ncurses measurement.
                std::printf(" %7s %8s %6s", "", "", "");
            }
            missed += met ? 0 : 1;
            std::printf(" %s\n", met ? "ok" : "OVER GOAL");
        }
        std::printf("%zu figures, %d over a goal\n", figures_.size(), missed);
    }

  private:
    struct Versus {
        double measured, ratio, goal;
    };
    struct Figure {
        std::string name;
        double measured, limit, ratio, goal;
        std::optional<Versus> ncurses;
    };
    std::vector<Figure> figures_;
};

}  // namespace

// Initialize comes first because it removes the flags it knows from argv; what is left over is
// then unrecognized and ends the program with 1. A figure over its goal shows in the table and
// does not change the exit code.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

// The benchmark program of `make bench`: Google Benchmark's usual output, then one line
// per figure with its ratio to the limit and whether it meets its goal.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

class FigureReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& reports) override {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            const auto ratio = run.counters.find("ratio");
            const auto goal = run.counters.find("goal");
            if (run.error_occurred || ratio == run.counters.end() || goal == run.counters.end())
                continue;
            std::string name = run.benchmark_name();
            if (const auto fixed = name.find("/iterations:"); fixed != std::string::npos) {
                name.erase(fixed);
            }
            figures_.push_back(Figure{name, run.counters.at("measured").value,
                                      run.counters.at("limit").value, ratio->second.value,
                                      goal->second.value});
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-52s %12s %12s %8s %6s\n", "figure", "measured", "limit", "ratio", "goal");
        int missed = 0;
        for (const Figure& f : figures_) {
            const bool met = f.ratio <= f.goal;
            missed += met ? 0 : 1;
            std::printf("%-52s %12.6g %12.6g %8.3f %6.2f %s\n", f.name.c_str(), f.measured, f.limit,
                        f.ratio, f.goal, met ? "ok" : "OVER GOAL");
        }
        std::printf("%zu figures, %d over their goal\n", figures_.size(), missed);
    }

  private:
    struct Figure {
        std::string name;
        double measured, limit, ratio, goal;
    };
    std::vector<Figure> figures_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

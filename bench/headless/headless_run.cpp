// The catalog on the headless back-end as a program of its own, for the benchmarks that
// time a whole process: kestravon-headless DIR SCRIPT [m]. It runs the key script and
// ends when the script runs dry (exit 0) or the program ends (its exit code); the last
// frame's text goes to stdout so a caller can tell where the run stopped, then the line
// "VmHWM: N kB", the process's peak resident memory as the kernel counts it (what wait4
// tells the parent of a spawned child counts the parent's own pages too).

#include "tests/support/headless_run.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "console/headless_backend.h"

namespace {

std::string PeakMemoryLine() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:")) return line;
    }
    return "VmHWM: 0 kB";
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kestravon;
    if (argc < 3) {
        std::fputs("usage: kestravon-headless CATALOG-DIR KEY-SCRIPT [m]\n", stderr);
        return 2;
    }
    std::vector<std::string> arguments(argv + 3, argv + argc);
    console::HeadlessBackend backend(argv[2]);
    backend.KeepLastFrames(1);
    const console::ProgramExit exit = testing::RunProgram(backend, argv[1], arguments).exit;
    if (!exit.outOfKeys && !exit.message.empty())
        std::fprintf(stderr, "%s\n", exit.message.c_str());
    for (int row = 1; row <= console::kRows && !backend.Frames().empty(); ++row) {
        std::puts(backend.LastFrame().RowText(row).c_str());
    }
    std::puts(PeakMemoryLine().c_str());
    return exit.outOfKeys ? 0 : exit.code;
}

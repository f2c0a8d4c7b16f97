#pragma once
// Starting whole programs from a benchmark and waiting for them.

#include <string>
#include <vector>

namespace kestravon::bench {

struct ChildResult {
    int exitCode = -1;   // -1: it did not start or did not exit normally
    std::string output;  // what it wrote to stdout
    long peakKib = 0;    // its peak resident memory, from its last "VmHWM: N kB" line
};

// Runs the program with the arguments, its stdout captured, stderr and stdin /dev/null.
ChildResult RunChild(const std::vector<std::string>& argv);

}  // namespace kestravon::bench

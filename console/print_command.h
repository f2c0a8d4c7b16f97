#pragma once
// A print command: the job on its standard input, its output thrown away (it must not draw
// over the screen). It runs in a process group of its own, so that giving the job up ends
// whatever it started too: SIGTERM to the group, SIGKILL after a short grace, the command
// reaped. A command that exits with 0 after reading the whole job has printed it; one that
// ended by itself is taken at its word, and what it left running is its own affair.

#include <memory>
#include <string>
#include <vector>

#include "console/print_handover.h"

namespace kestravon::console {

// Runs argv[0] (a path) with argv; a command that cannot start has failed at once.
std::unique_ptr<PrintHandover> StartCommand(const std::vector<std::string>& argv, std::string job);

// How long a command that is given up has between SIGTERM and SIGKILL.
inline constexpr int kCommandGraceMs = 500;

}  // namespace kestravon::console

#pragma once
// A print command: the job on its standard input, its output thrown away (it must not draw
// over the screen) and its standard error kept, up to kCommandMessageBytes, as its own words
// on why it failed (lp's "The printer or class does not exist."). It runs in a process group
// of its own, so that giving the job up ends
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
// What is kept of a command's standard error; the rest is read and dropped, so that a
// command that says much never waits for us to read it.
inline constexpr std::size_t kCommandMessageBytes = 512;

}  // namespace kestravon::console

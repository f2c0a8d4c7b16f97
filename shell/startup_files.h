#pragma once
// The files the program cannot start without. When one is missing or damaged the
// terminal is restored and one line names the file and the directory.

#include <string_view>

#include "shell/shell.h"

namespace kestravon::shell {

// Ends a message about a damaged file: where to learn more.
inline constexpr const char* kCheckHint = "; kestravon-data check lists every problem";

[[noreturn]] void FailStartup(Shell& shell, std::string_view fileName, std::string_view problem);

}  // namespace kestravon::shell

#pragma once
// Documents streamed into the working area page by page, the terms prompt that follows
// the notice at start-up, and the copyright line on row 25.

#include <string_view>

#include "shell/program.h"

namespace kestravon::shell {

// 62 characters, centred on row 25.
inline constexpr std::string_view kCopyrightLine =
    "KESTRAVON Catalog software  (C) 1990 Vesk Software Works, Inc.";

void ShowDocument(Program& program, std::string_view name);
// Returns when F7 is pressed; any other answer ends the program.
void AcceptTerms(Program& program);
void WriteCopyrightLine(Program& program);

}  // namespace kestravon::shell

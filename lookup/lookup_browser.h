#pragma once
// The look-up browser: the key texts of an index file in columns, a page at a time, with
// a highlight, a jump by a typed character and the result panel of a record on Enter.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "shell/program.h"

namespace kestravon::lookup {

// F1 in the browser shows this help page.
inline constexpr int kBrowserHelpPage = 7;
// The characters that start the browser's jump, after a-z are upper-cased.
inline constexpr std::string_view kJumpCharacters = "0123456789QAZWSXEDCRFVTGBYHNUJMIKOLP";
// The jump's notice is help page 20 with the typed character as character 14 of line 3.
inline constexpr int kSearchNoticePage = 20;
inline constexpr int kSearchNoticeLine = 3;
inline constexpr std::size_t kSearchNoticeColumn = 14;

// Runs the browser for a kind code (1 part number, 2 cross reference, 3 ZIP code) until
// Esc. Other codes do nothing. An index file that is missing or holds no record is named
// in a message and the browser does not open.
void RunLookup(shell::Program& program, std::uint8_t kind);

}  // namespace kestravon::lookup

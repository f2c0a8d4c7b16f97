#pragma once
// The rows every screen shares: the title line, the top bar, the working area and the
// copyright line; and lines centred on the screen.

#include <cstdint>
#include <string_view>

#include "console/screen_model.h"
#include "shell/program.h"

namespace kestravon::shell {

inline constexpr int kTitleRow = 1;
inline constexpr int kMenuBarTop = 2;  // the top bar's items stand on the row below
inline constexpr int kMenuBarItemRow = 3;
inline constexpr int kMenuBarBottom = 4;
inline constexpr int kWorkingAreaTop = 5;
// The working area's last row, and the text window's from the first document on: the
// screens never touch the copyright line below it.
inline constexpr int kWorkingAreaLastRow = 24;
inline constexpr int kCopyrightRow = console::kRows;

// The text window of the working screens: the whole width, rows 1 to kWorkingAreaLastRow.
void SetWorkingWindow(Program& program);

// The column where a text begins so that it stands centred on the screen's 80 columns.
int CentredColumn(std::string_view text);
// A row cleared in attr with text centred on it: the title and the copyright line.
void WriteCentredLine(Program& program, int row, std::uint8_t attr, std::string_view text);

}  // namespace kestravon::shell

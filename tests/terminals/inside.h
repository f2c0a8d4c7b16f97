#pragma once
// What the terminal runs do inside the terminal, around the program: a calibration screen
// that shows where the cells are and what the terminal's colours look like, and a record of
// the terminal's state (line settings and modes) to compare before and after.

#include <filesystem>
#include <string>
#include <vector>

namespace kestravon::terminals {

// Where the calibration draws: a reverse-video cell in the first and the last cell of
// 80 x 25, and the 16 colours two cells each on kPaletteRow from kPaletteColumn.
inline constexpr int kPaletteRow = 12;
inline constexpr int kPaletteColumn = 9;

// Draws the calibration, creates `drawn` and waits for a key; then blanks what it drew,
// creates `cleared` and waits for another key, and clears the screen. The cursor stays
// hidden meanwhile.
int Calibrate(const std::filesystem::path& drawn, const std::filesystem::path& cleared);
// Writes the line settings and the answers to DECRQM for the modes the program changes;
// the cursor's row and column into file.cursor.
int RecordState(const std::filesystem::path& file);

// Runs argv as an interactive shell runs a job: in a process group of its own that has the
// terminal. When it stops, the terminal comes back here, `stopped` is created, and the
// next line typed continues it in the foreground again (as `fg` does). Its exit status.
int RunJob(const std::vector<std::string>& argv, const std::filesystem::path& stopped);

}  // namespace kestravon::terminals

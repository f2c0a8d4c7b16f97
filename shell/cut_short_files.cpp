/*
 * Checks a record file for a cut-short end and shows a message box, with a per-visit list that
 * keeps the box from being repeated.
 */
#include "shell/cut_short_files.h"

#include <algorithm>

#include "console/cut_short.h"
#include "shell/message_box.h"

namespace kestravon::shell {

bool SayIfCutShort(Program& program, std::string_view fileName, std::size_t recordSize) {
    const auto problem =
        console::CutShortProblemOf(program.console.Catalog(), fileName, recordSize);
    if (problem) ShowFileProblem(program, fileName, *problem);
    return problem.has_value();
}

bool CutShortFiles::Say(Program& program, std::string_view fileName, std::size_t recordSize) {
    if (std::find(said_.begin(), said_.end(), fileName) != said_.end()) return false;
    if (!SayIfCutShort(program, fileName, recordSize)) return false;
    // The name is noted after a box was shown, so a file found whole is checked again at its next
    // read.
    said_.emplace_back(fileName);
    return true;
}

}  // namespace kestravon::shell

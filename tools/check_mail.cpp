#include <algorithm>

#include "mailform/form_template.h"
#include "tools/catalog_text.h"
#include "tools/check_context.h"
#include "tools/source_files.h"

namespace kestravon::tools::check {

void checkMailForm(CheckContext& c) {
    const LoadedFile& file = c.file(binary::kMailForm);
    auto d = c.report(file);
    if (!file.bytes) {
        if (c.uses(ActionKind::kForm)) d.error("", "missing: the information form needs it");
        return;
    }
    const auto allLines = splitTextFileLines(*file.bytes);
    if (allLines.size() > mailform::kMaxFormLines) {
        d.error("", std::to_string(allLines.size()) + " lines; the form holds at most 50");
    }
    // The lines as the form reads them: at most 50, each cut to 78 characters.
    std::vector<std::string> lines;
    for (std::size_t n = 0; n < allLines.size() && n < mailform::kMaxFormLines; ++n) {
        const std::string place = linePlace(static_cast<int>(n + 1));
        if (allLines[n].size() > mailform::kFormLineLength) {
            d.warning(place, "only the first 78 characters of the line are read");
        }
        lines.push_back(
            allLines[n].substr(0, std::min(allLines[n].size(), mailform::kFormLineLength)));
    }
    std::size_t screenLines = 0;
    std::size_t runs = 0;
    std::optional<std::size_t> lastFieldLine;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        if (mailform::isPrintOnlyLine(line)) continue;
        ++screenLines;
        const std::string place = linePlace(static_cast<int>(n + 1));
        if (line.size() > mailform::kMaxScreenLineLength) {
            d.error(place, "the line is " + std::to_string(line.size()) +
                               " characters long; at most 73 fit on the screen");
        }
        warnControlBytes(d, place, "the line", line);
        bool inRun = false;
        for (char ch : line) {
            const bool underscore = ch == mailform::kFieldMark;
            if (underscore && !inRun) ++runs;
            inRun = underscore;
        }
        if (line.find(mailform::kFieldMark) != std::string::npos) lastFieldLine = n;
    }
    if (screenLines > mailform::kMaxScreenLines) {
        d.error("", std::to_string(screenLines) + " lines are shown; at most 20 fit on the screen");
    }
    if (runs > mailform::kMaxFormFields) {
        d.error("", std::to_string(runs) + " fields; the form holds at most 50");
    }
    if (runs < mailform::kZipCodeField) {
        d.error("", "only " + std::to_string(runs) +
                        " fields: the tenth field, the ZIP code of the sales contact, is missing");
    }
    if (lastFieldLine) {
        for (std::size_t n = 0; n < *lastFieldLine; ++n) {
            if (mailform::isPrintOnlyLine(lines[n])) {
                d.error(linePlace(static_cast<int>(n + 1)),
                        "a print-only line (with \"^\") before line " +
                            std::to_string(*lastFieldLine + 1) +
                            ", which holds a field: the fields below it would be drawn on the "
                            "wrong rows");
            }
        }
    }
}

}  // namespace kestravon::tools::check

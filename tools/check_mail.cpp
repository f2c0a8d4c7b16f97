/*
 * Checks the template of the information form on the lines as the form would read them. Each line
 * is cut first, then tested for control bytes; the template limits and the field count follow on
 * the cut lines. A missing template is an error when some action opens the form.
 */
#include <algorithm>

#include "mailform/form_template.h"
#include "shell/action_codes.h"
#include "shell/message_text.h"
#include "sources/catalog_text.h"
#include "tools/check_context.h"
#include "tools/source_files.h"

namespace kestravon::tools::check {

using namespace sources;

void CheckMailForm(CheckContext& c) {
    const LoadedFile& file = c.File(binary::kMailForm);
    auto d = c.Report(file);
    if (!file.bytes) {
        if (c.Uses(shell::ActionKind::kForm)) d.Error("", "missing: the information form needs it");
        return;
    }
    const auto allLines = SplitTextFileLines(*file.bytes);
    // The lines as the form reads them: at most 50, each cut to 78 characters.
    std::vector<std::string> lines;
    for (std::size_t n = 0; n < allLines.size() && n < mailform::kMaxFormLines; ++n) {
        const std::string place = shell::LinePlace(static_cast<int>(n + 1));
        if (allLines[n].size() > mailform::kFormLineLength) {
            d.Warning(place, "only the first " + std::to_string(mailform::kFormLineLength) +
                                 " characters of the line are read");
        }
        lines.push_back(
            allLines[n].substr(0, std::min(allLines[n].size(), mailform::kFormLineLength)));
        // The test looks at the cut line, so bytes past the cut raise no control byte warning.
        // Print-only lines are skipped because they are not written to the screen.
        if (!mailform::IsPrintOnlyLine(lines.back())) {
            WarnControlBytes(d, place, "the line", lines.back());
        }
    }
    // The limits the form itself refuses a template for.
    for (const auto& problem : mailform::TemplateProblems(lines, allLines.size())) {
        d.Error(problem.line == 0 ? "" : shell::LinePlace(static_cast<int>(problem.line)),
                problem.text);
    }
    std::vector<std::string> scanned = lines;
    const std::size_t fields = mailform::ScanFormFields(scanned).size();
    if (fields < mailform::kZipCodeField) {
        d.Error("",
                (fields == 0 ? "no field"
                             : "only " + shell::Counted(static_cast<long long>(fields), "field")) +
                    ": the tenth field, the ZIP code of the sales contact, is missing");
    }
}

}  // namespace kestravon::tools::check

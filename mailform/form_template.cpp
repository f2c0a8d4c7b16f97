/*
 * Reads an information form's template, finds its fields and checks that it fits the form and the
 * screen. A field is a run of underscores, and a print-only line is left off the screen and gets
 * no fields. LoadFormTemplate reads the lines, counts those beyond the limit and returns them with
 * the first problem found. ScanFormFields blanks the underscores it turns into fields, so
 * TemplateProblems, which counts the runs, has to see the lines before that.
 */
#include "mailform/form_template.h"

#include "console/text_lines.h"
#include "shell/file_problem_text.h"

namespace kestravon::mailform {

// Stops at the line limit with the file still open at the next line, which lets LoadFormTemplate
// go on counting from there.
std::vector<std::string> ReadFormLines(console::TextFile& file) {
    std::vector<std::string> lines;
    while (lines.size() < kMaxFormLines && !file.AtEnd()) {
        lines.push_back(file.ReadLine(kFormLineLength));
    }
    return lines;
}

std::vector<std::string> ReadFormLines(const console::CatalogDir& dir, std::string_view name) {
    auto file = console::TextFile::Open(dir, name);
    // A missing file and an empty one both come back as no lines; LoadFormTemplate is the one that
    // tells them apart.
    if (!file) return {};
    return ReadFormLines(*file);
}

// Applies the same two limits as the reading from a file, so both ways give the form the same
// bounds.
std::vector<std::string> FormLinesFromBytes(std::string_view bytes) {
    return console::SplitTextLines(bytes, kFormLineLength, kMaxFormLines);
}

// Dropping lines shifts those after them, so an index into the result matches formLines only up to
// the first print-only line.
std::vector<std::string> ScreenLines(const std::vector<std::string>& formLines) {
    std::vector<std::string> lines;
    for (const auto& line : formLines) {
        if (!IsPrintOnlyLine(line)) lines.push_back(line);
    }
    return lines;
}

// Changes formLines: each run of underscores becomes a field and is blanked. For "Name: ____" as
// the first line, a is 6, so FieldRow is 2, FieldCol is 9 and FieldWidth is 4. Runs beyond
// kMaxFormFields and those on print-only lines keep their underscores.
std::vector<FormField> ScanFormFields(std::vector<std::string>& formLines) {
    std::vector<FormField> fields;
    for (std::size_t i = 0; i < formLines.size(); ++i) {
        std::string& line = formLines[i];
        if (IsPrintOnlyLine(line)) continue;
        for (std::size_t a = line.find(kFieldMark);
             a != std::string::npos && fields.size() < kMaxFormFields; a = line.find(kFieldMark)) {
            FormField field;
            field.FieldRow = static_cast<std::uint8_t>(i + 2);
            field.FieldCol = static_cast<std::uint8_t>(a + 3);  // 1-based position + 2
            // Blanking the run is also what moves the search on: the next find starts from the
            // front of the line again and would otherwise find the same run without end.
            std::size_t end = a;
            while (end < line.size() && line[end] == kFieldMark) line[end++] = ' ';
            field.FieldWidth = static_cast<std::uint8_t>(end - a);
            fields.push_back(std::move(field));
        }
    }
    return fields;
}

std::vector<TemplateProblem> TemplateProblems(const std::vector<std::string>& lines,
                                              std::size_t lineCount) {
    std::vector<TemplateProblem> problems;
    // An empty file (a copy that never finished) would open an empty box straight into
    // the form's menu.
    if (lineCount == 0) problems.push_back({0, "holds no form: it has no line"});
    if (lineCount > kMaxFormLines) {
        problems.push_back({0, std::to_string(lineCount) + " lines; the form holds at most 50"});
    }
    std::size_t shown = 0;
    std::size_t runs = 0;
    std::optional<std::size_t> lastFieldLine;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        if (IsPrintOnlyLine(line)) continue;
        ++shown;
        if (line.size() > kMaxScreenLineLength) {
            problems.push_back({n + 1, "the line is " + std::to_string(line.size()) +
                                           " characters long; at most " +
                                           std::to_string(kMaxScreenLineLength) +
                                           " fit on the screen"});
        }
        // Counts a run at its first underscore, so "__ _" is two. This matches ScanFormFields,
        // which makes one field of each run.
        bool inRun = false;
        for (char ch : line) {
            const bool underscore = ch == kFieldMark;
            if (underscore && !inRun) ++runs;
            inRun = underscore;
        }
        if (line.find(kFieldMark) != std::string::npos) lastFieldLine = n;
    }
    if (shown > kMaxScreenLines) {
        problems.push_back({0, std::to_string(shown) + " lines are shown; at most " +
                                   std::to_string(kMaxScreenLines) + " fit on the screen"});
    }
    if (runs > kMaxFormFields) {
        problems.push_back({0, std::to_string(runs) + " fields; the form holds at most 50"});
    }
    // A field's row counts every line above it, but the panel shows only the screen lines.
    for (std::size_t n = 0; lastFieldLine && n < *lastFieldLine; ++n) {
        if (IsPrintOnlyLine(lines[n])) {
            problems.push_back({n + 1, "a print-only line (with \"^\") before line " +
                                           std::to_string(*lastFieldLine + 1) +
                                           ", which holds a field: the fields below it would "
                                           "be drawn on the wrong rows"});
        }
    }
    return problems;
}

LoadedTemplate LoadFormTemplate(const console::CatalogDir& dir, std::string_view name) {
    LoadedTemplate loaded;
    auto file = console::TextFile::Open(dir, name);
    if (!file) {
        loaded.problem = TemplateProblem{0, std::string(shell::kNotFoundProblem)};
        return loaded;
    }
    loaded.lines = ReadFormLines(*file);
    std::size_t lineCount = loaded.lines.size();
    // Reads on past the lines kept, for the count alone: a file of 53 lines keeps 50 and is
    // reported with 53.
    for (; !file->AtEnd(); ++lineCount) file->ReadLine(0);
    // Tested after the reading and before the checks; otherwise a file that broke off halfway
    // would be judged as a shorter template.
    if (file->Failed()) {
        loaded.problem = TemplateProblem{0, std::string(shell::kUnreadableProblem)};
        return loaded;
    }
    auto problems = TemplateProblems(loaded.lines, lineCount);
    // The lines are returned along with the problem, so a caller has to look at problem before
    // using them.
    if (!problems.empty()) loaded.problem = std::move(problems.front());
    return loaded;
}

}  // namespace kestravon::mailform

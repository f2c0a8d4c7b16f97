/*
 * Compiles the sources behind the program's screens and texts: menus, help pages, document names,
 * plain text files and pictures. Menus and help pages share CompileNumberedTables, which walks the
 * tables of a TOML file, lets a lambda fill one record from each and joins the serialised records.
 * Document names and text files become lines ended by CR LF, after RefuseLineBreaking has made
 * sure that no text can break up that layout. The functions report through FileDiagnostics and
 * return nullopt when they cannot give a usable result. ReadSource also serves the CSV compilers
 * of build_series_files.cpp.
 */
#include <string>

#include "shell/help_page.h"
#include "shell/message_text.h"
#include "shell/panel_record.h"
#include "shell/picture_file.h"
#include "shell/program.h"
#include "sources/catalog_text.h"
#include "sources/png_picture.h"
#include "sources/toml_source.h"
#include "tools/action_codes.h"
#include "tools/build_parts.h"

namespace kestravon::tools::build {

using namespace sources;

namespace {

template <std::size_t N>
void Append(std::string& bytes, const std::array<std::uint8_t, N>& record) {
    bytes.append(reinterpret_cast<const char*>(record.data()), record.size());
}

// The tables of the array `key` at the top of a file whose only key it is.
const toml::array* TopArray(const toml::table& file, std::string_view key, FileDiagnostics& d) {
    TomlFields top(file, d, "top level");
    const toml::array* items = top.Array(key, false);
    // Called once the only expected key has been asked for, so that other keys at the top level
    // count as unknown.
    top.Finish();
    return items;
}

// Compiles a file whose only key is the array of tables `kind` ([[menu]], [[page]]): each
// table, numbered from 1 in file order, into one record by `compileTable`, which reads
// its fields; a table's `number`, where given, must be its place. Nothing when anything
// in the file was wrong.
template <typename CompileTable>
std::optional<std::string> CompileNumberedTables(const std::filesystem::path& path,
                                                 const std::string& kind, FileDiagnostics& d,
                                                 CompileTable compileTable) {
    const auto file = ParseTomlFile(path, d);
    if (!file) return std::nullopt;
    const int errorsBefore = d.All().ErrorCount();
    std::string bytes;
    // A file without the array is not a failure: the result is then an empty string.
    if (const toml::array* tables = TopArray(*file, kind, d)) {
        for (std::size_t k = 0; k < tables->size(); ++k) {
            const int number = static_cast<int>(k + 1);
            const toml::table* table = tables->get(k)->as_table();
            if (!table) {
                d.ErrorAtLine(LineOf(*tables->get(k)), "each [[" + kind + "]] must be a table");
                // Numbers come from the place in the file, so a skipped table does not change the
                // numbers in later messages.
                continue;
            }
            TomlFields fields(*table, d, kind + " " + std::to_string(number));
            // The number is a check and is not stored: the place alone decides it. A third table
            // with number = 2 is reported, which catches a table inserted or moved without
            // renumbering.
            if (auto n = fields.Integer("number", 1, 255, false); n && *n != number) {
                fields.Error(*table->get("number"), "number " + std::to_string(*n) +
                                                        " is not its place in the file (" +
                                                        std::to_string(number) + ")");
            }
            // compileTable must ask for every key it knows before Finish runs. It returns a record
            // even when fields were wrong, and the error count below decides whether the bytes are
            // used.
            const auto record = compileTable(*table, fields, number);
            fields.Finish();
            Append(bytes, record.Serialise());
        }
    }
    if (d.All().ErrorCount() != errorsBefore) return std::nullopt;
    return bytes;
}

// Returns true when the text was refused, and reports only the first such byte. 0x1A is included
// because it marks the end of a text file under DOS, so whatever followed it could be lost.
bool RefuseLineBreaking(const std::string& text, int line, std::string_view what,
                        FileDiagnostics& d) {
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\r' || byte == '\n' || byte == 0x1A) {
            d.ErrorAtLine(line, std::string(what) + " holds " + shell::DescribeByte(byte) +
                                    ", which ends a line or the file in the catalog");
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<std::string> ReadSource(const std::filesystem::path& path, FileDiagnostics& d) {
    auto text = ReadWholeFile(path);
    if (!text) {
        d.Error("", "cannot be read");
        return std::nullopt;
    }
    // Left in place, the mark would become part of the first heading or line of the source.
    if (text->starts_with("\xEF\xBB\xBF")) text->erase(0, 3);
    return text;
}

// Fills one PanelRecord per [[menu]]. The record's line, item and action arrays are used from
// index 1, the TOML arrays from 0.
std::optional<std::string> CompileMenus(const std::filesystem::path& path, FileDiagnostics& d) {
    return CompileNumberedTables(
        path, "menu", d, [&](const toml::table& table, TomlFields& fields, int number) {
            shell::PanelRecord panel;
            panel.Title =
                fields.Text("title", shell::PanelRecord::kTitleCapacity, true).value_or("");
            panel.Left =
                static_cast<std::uint8_t>(fields.Integer("left", 0, 255, false).value_or(1));
            panel.Top = static_cast<std::uint8_t>(fields.Integer("top", 0, 255, false).value_or(1));
            panel.FrameColor = fields.Colour("frame_color", true).value_or(0);
            panel.ItemColor = fields.Colour("item_color", true).value_or(0);
            panel.HighlightColor = fields.Colour("highlight_color", true).value_or(0);
            panel.HelpPageNo =
                static_cast<std::uint8_t>(fields.Integer("help_page", 0, 255, true).value_or(0));
            const auto info = fields.TextArray("info", shell::PanelRecord::kLineCapacity, false)
                                  .value_or(std::vector<LineText>{});
            // Too many lines are reported, but the loop below also stops at kPanelLines so that it
            // cannot write past the panel's array.
            if (info.size() > shell::kPanelLines) {
                fields.Error(*table.get("info"), "at most " + std::to_string(shell::kPanelLines) +
                                                     " information lines");
            }
            for (int i = 1; i <= static_cast<int>(info.size()) && i <= shell::kPanelLines; ++i) {
                panel.InfoLines[i] = info[i - 1].text;
            }
            std::size_t itemCount = 0;
            if (const toml::array* items = fields.Array("items", false)) {
                itemCount = items->size();
                if (itemCount > shell::kPanelLines) {
                    fields.Error(*items,
                                 "at most " + std::to_string(shell::kPanelLines) + " items");
                }
                for (int i = 1; i <= static_cast<int>(items->size()) && i <= shell::kPanelLines;
                     ++i) {
                    const toml::table* item = items->get(i - 1)->as_table();
                    if (!item) {
                        fields.Error(*items->get(i - 1),
                                     "each item must be { text = ..., action = ... }");
                        // Leaves slot i as it was; the following items keep their own places.
                        continue;
                    }
                    TomlFields itemFields(
                        *item, d, "menu " + std::to_string(number) + " item " + std::to_string(i));
                    panel.Items[i] =
                        itemFields.Text("text", shell::PanelRecord::kLineCapacity, true)
                            .value_or("");
                    // The source names an action in words and the record holds its code. The two
                    // failures are kept apart: a missing action is left to Utf8, and only one that
                    // is given but unknown gets the message below.
                    if (auto action = itemFields.Utf8("action", true)) {
                        if (auto code = ParseAction(*action)) {
                            panel.Actions[i] = *code;
                        } else {
                            itemFields.Error(*item->get("action"),
                                             "unknown action \"" + *action +
                                                 "\" (see the table of actions in FORMAT.md)");
                        }
                    }
                    itemFields.Finish();
                }
            }
            // Without item_count the number of items is stored, at most kPanelLines: three items
            // give 3. A count that is given is stored as written, even if it differs from the
            // items listed.
            panel.ItemCount = static_cast<std::uint8_t>(
                fields.Integer("item_count", 0, 255, false)
                    .value_or(static_cast<std::int64_t>(
                        std::min<std::size_t>(itemCount, shell::kPanelLines))));
            panel.InfoCount = static_cast<std::uint8_t>(
                fields.Integer("info_count", 0, 255, false)
                    .value_or(static_cast<std::int64_t>(
                        std::min<std::size_t>(info.size(), shell::kPanelLines))));
            return panel;
        });
}

// Writes one name per line in the order of the array. The loop goes on after a bad name, so that
// each one is reported in the same run.
std::optional<std::string> CompileDocumentNames(const std::filesystem::path& path,
                                                FileDiagnostics& d) {
    const auto file = ParseTomlFile(path, d);
    if (!file) return std::nullopt;
    TomlFields top(*file, d, "top level");
    const auto names = top.TextArray("names", shell::kDocumentNameCapacity, true);
    top.Finish();
    if (!names) return std::nullopt;
    std::string bytes;
    bool good = true;
    for (const auto& name : *names) {
        if (RefuseLineBreaking(name.text, name.line, "a document name", d)) good = false;
        bytes += name.text + "\r\n";
    }
    if (!good) return std::nullopt;
    return bytes;
}

// Fills one HelpPage per [[page]]. The page number is not needed here, because
// CompileNumberedTables has already checked it.
std::optional<std::string> CompileHelp(const std::filesystem::path& path, FileDiagnostics& d) {
    return CompileNumberedTables(
        path, "page", d, [](const toml::table& table, TomlFields& fields, int) {
            shell::HelpPage page;
            page.Title = fields.Text("title", shell::HelpPage::kTitleCapacity, true).value_or("");
            const auto lines = fields.TextArray("lines", shell::HelpPage::kLineCapacity, false)
                                   .value_or(std::vector<LineText>{});
            if (lines.size() > shell::kHelpLines) {
                fields.Error(*table.get("lines"),
                             "a page has at most " + std::to_string(shell::kHelpLines) + " lines");
            }
            for (int i = 1; i <= static_cast<int>(lines.size()) && i <= shell::kHelpLines; ++i) {
                page.Lines[i] = lines[i - 1].text;
            }
            // Follows the rule of the menu counts: the number of lines given, limited to
            // kHelpLines, unless line_count states another.
            page.LineCount = static_cast<std::uint8_t>(
                fields.Integer("line_count", 0, 255, false)
                    .value_or(static_cast<std::int64_t>(
                        std::min<std::size_t>(lines.size(), shell::kHelpLines))));
            return page;
        });
}

// Puts every line into catalog text and ends it with CR LF, whatever line ends the source had.
// There is no limit on length, as npos is the largest possible capacity.
std::optional<std::string> CompileTextLines(const std::filesystem::path& path, FileDiagnostics& d) {
    const auto text = ReadSource(path, d);
    if (!text) return std::nullopt;
    std::string bytes;
    bool good = true;
    for (const auto& line : SplitSourceLines(*text)) {
        auto converted = CatalogTextAt(line.text, std::string::npos, "the line", line.number, d);
        if (!converted || RefuseLineBreaking(*converted, line.number, "the line", d)) {
            // One bad line refuses the whole file. Dropping just that line would move the later
            // ones up, and the zip index names an office by its line number in offices.txt.
            good = false;
            continue;
        }
        bytes += *converted + "\r\n";
    }
    if (!good) return std::nullopt;
    return bytes;
}

std::optional<std::string> CompilePicture(const std::filesystem::path& path, FileDiagnostics& d) {
    // Not read through ReadSource, which is meant for text and may remove leading bytes.
    const auto bytes = ReadWholeFile(path);
    if (!bytes) {
        d.Error("", "cannot be read");
        return std::nullopt;
    }
    const auto picture = ReadPngPicture(*bytes);
    // The decoder does not report by itself; its message is passed on here, under the name of the
    // picture file.
    if (!picture.image) {
        d.Error("", picture.error);
        return std::nullopt;
    }
    const auto file = shell::PictureFile::FileFor(*picture.image);
    return std::string(file.begin(), file.end());
}

}  // namespace kestravon::tools::build

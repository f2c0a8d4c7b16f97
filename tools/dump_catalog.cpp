#include "tools/dump_catalog.h"

#include <cstdio>
#include <set>

#include "console/files.h"
#include "lookup/key_text.h"
#include "lookup/lookup_records.h"
#include "selection/part_record.h"
#include "selection/series_header.h"
#include "shell/help_page.h"
#include "shell/panel_record.h"
#include "shell/picture_file.h"
#include "shell/shell.h"
#include "tools/action_codes.h"
#include "tools/catalog_text.h"
#include "tools/csv.h"
#include "tools/document_markup.h"
#include "tools/png_picture.h"
#include "tools/quantity.h"
#include "tools/toml_source.h"

namespace kestravon::tools {

namespace fs = std::filesystem;

namespace {

std::string utf8(std::string_view catalogBytes) { return fromCatalogText(catalogBytes); }
std::string str(std::string_view catalogBytes) { return tomlString(fromCatalogText(catalogBytes)); }

std::string colour(std::uint8_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "\"0x%02X\"", value);
    return text;
}

// The whole records of a file, with a warning for a trailing partial record.
template <typename Record>
std::vector<Record> records(const std::string& bytes, const std::string& name, Diagnostics& d) {
    std::vector<Record> list;
    const std::size_t count = bytes.size() / Record::kSize;
    for (std::size_t i = 0; i < count; ++i) {
        std::array<std::uint8_t, Record::kSize> raw{};
        for (std::size_t b = 0; b < Record::kSize; ++b) {
            raw[b] = static_cast<std::uint8_t>(bytes[i * Record::kSize + b]);
        }
        list.push_back(Record::parse(raw));
    }
    if (bytes.size() % Record::kSize != 0) {
        d.warning(name, recordPlace(static_cast<long>(count + 1)),
                  "a partial record at the end is not dumped");
    }
    return list;
}

class Decompiler {
  public:
    Decompiler(const fs::path& bin, Diagnostics& diagnostics)
        : dir_(bin), diagnostics_(diagnostics) {}

    FileTree run() {
        menus();
        documentNames();
        help();
        documents();
        pictures();
        series();
        selfRef();
        crossRef();
        zipIndex();
        textLines(binary::kZipData, source::kOffices);
        textLines(binary::kMailForm, source::kMailForm);
        reportLeftOut();
        return std::move(out_);
    }

  private:
    // The bytes of a catalog file found by name (letter case ignored).
    std::optional<std::string> load(std::string_view name) {
        const auto path = dir_.find(name);
        if (!path) return std::nullopt;
        auto bytes = readWholeFile(*path);
        if (!bytes) {
            diagnostics_.error(path->filename().string(), "", "cannot be read");
            return std::nullopt;
        }
        dumped_.insert(path->filename().string());
        return bytes;
    }
    std::string actualName(std::string_view name) const {
        const auto path = dir_.find(name);
        return path ? path->filename().string() : std::string(name);
    }

    void menus() {
        const auto bytes = load(binary::kMenus);
        if (!bytes) return;
        std::string text = "# Menus: menu k is the k-th [[menu]] of this file.\n";
        int number = 0;
        for (const auto& menu :
             records<shell::PanelRecord>(*bytes, actualName(binary::kMenus), diagnostics_)) {
            ++number;
            text += "\n[[menu]]\nnumber = " + std::to_string(number) + "\n";
            text += "title = " + str(menu.Title) + "\n";
            text += "left = " + std::to_string(menu.Left) + "\n";
            text += "top = " + std::to_string(menu.Top) + "\n";
            text += "frame_color = " + colour(menu.FrameColor) + "\n";
            text += "item_color = " + colour(menu.ItemColor) + "\n";
            text += "highlight_color = " + colour(menu.HighlightColor) + "\n";
            text += "help_page = " + std::to_string(menu.HelpPageNo) + "\n";
            const std::size_t infoCount = std::min<std::size_t>(menu.InfoCount, shell::kPanelLines);
            if (menu.InfoCount > shell::kPanelLines) {
                text += "info_count = " + std::to_string(menu.InfoCount) + "\n";
            }
            text += "info = [";
            for (std::size_t i = 0; i < infoCount; ++i)
                text += "\n  " + str(menu.InfoLines[i]) + ",";
            text += infoCount ? "\n]\n" : "]\n";
            const std::size_t itemCount = std::min<std::size_t>(menu.ItemCount, shell::kPanelLines);
            if (menu.ItemCount > shell::kPanelLines) {
                text += "item_count = " + std::to_string(menu.ItemCount) + "\n";
            }
            text += "items = [";
            for (std::size_t i = 0; i < itemCount; ++i) {
                text += "\n  { text = " + str(menu.Items[i]) +
                        ", action = " + tomlString(actionText(menu.Actions[i])) + " },";
            }
            text += itemCount ? "\n]\n" : "]\n";
        }
        out_[std::string(source::kMenus)] = text;
    }

    void documentNames() {
        const auto bytes = load(binary::kDocumentNames);
        if (!bytes) return;
        std::string text = "# Line k of ts.scr names document k.\nnames = [";
        int line = 0;
        for (const auto& name : splitTextFileLines(*bytes)) {
            ++line;
            constexpr std::size_t kKept = shell::kDocumentNameCapacity;
            if (name.size() > kKept) {
                diagnostics_.warning(actualName(binary::kDocumentNames), linePlace(line),
                                     "only the first " + std::to_string(kKept) +
                                         " characters of the name are read; so they are dumped");
            }
            documentNames_.push_back(name.substr(0, kKept));
            text += "\n  " + str(documentNames_.back()) + ",";
        }
        text += documentNames_.empty() ? "]\n" : "\n]\n";
        out_[std::string(source::kDocumentNames)] = text;
    }

    void help() {
        const auto bytes = load(binary::kHelp);
        if (!bytes) return;
        std::string text = "# Help pages: page k is the k-th [[page]] of this file.\n";
        int number = 0;
        for (const auto& page :
             records<shell::HelpPage>(*bytes, actualName(binary::kHelp), diagnostics_)) {
            ++number;
            text += "\n[[page]]\nnumber = " + std::to_string(number) + "\n";
            text += "title = " + str(page.Title) + "\n";
            const std::size_t count = std::min<std::size_t>(page.LineCount, shell::kHelpLines);
            if (page.LineCount > shell::kHelpLines) {
                text += "line_count = " + std::to_string(page.LineCount) + "\n";
            }
            text += "lines = [";
            for (std::size_t i = 0; i < count; ++i) text += "\n  " + str(page.Lines[i]) + ",";
            text += count ? "\n]\n" : "]\n";
        }
        out_[std::string(source::kHelp)] = text;
    }

    void documents() {
        std::vector<std::string> names{std::string(binary::kNotice)};
        for (const auto& name : documentNames_) names.push_back(name);
        std::set<std::string> done;
        for (const auto& name : names) {
            const auto path = dir_.find(name);
            if (!path) continue;
            const std::string file = path->filename().string();
            if (done.contains(file)) continue;
            done.insert(file);
            if (isFixedCatalogName(file)) {
                diagnostics_.warning(file, "",
                                     "named as a document in ts.scr but it is a catalog "
                                     "file of its own; not dumped as a document");
                continue;
            }
            if (const auto bytes = load(name)) {
                out_[std::string(source::kDocumentsFolder) + "/" + file + ".txt"] =
                    decompileDocument(*bytes);
            }
        }
    }

    void pictures() {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(dir_.root(), error)) {
            const std::string name = entry.path().filename().string();
            const std::size_t extension = binary::kPictureExtension.size();
            if (!entry.is_regular_file(error) || name.size() <= extension ||
                !sameNameIgnoringCase(name.substr(name.size() - extension),
                                      binary::kPictureExtension)) {
                continue;
            }
            const auto bytes = readWholeFile(entry.path());
            if (!bytes) continue;
            dumped_.insert(name);
            if (bytes->size() < shell::PictureFile::kReadSize) {
                diagnostics_.warning(
                    name, "", "shorter than 16384 bytes: the missing part is dumped as black");
            }
            const auto image = shell::PictureFile::imageFrom(
                std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
            out_[std::string(source::kPicturesFolder) + "/" +
                 name.substr(0, name.size() - extension) + ".png"] = pngPictureBytes(image);
        }
    }

    void series() {
        const auto bytes = load(binary::kSeriesIndex);
        if (!bytes) return;
        headers_ = records<selection::SeriesHeader>(*bytes, actualName(binary::kSeriesIndex),
                                                    diagnostics_);
        std::string text = "# Series: record k of ts.hdr is the k-th [[series]] of this file.\n";
        std::set<std::string> codesDone;
        for (const auto& header : headers_) {
            text += "\n[[series]]\ncode = " + str(header.MechanicalCode) + "\ncolumns = [\n";
            for (int c = 1; c <= selection::kTextColumns; ++c) {
                text += "  { heading = " + str(header.heading1(c)) +
                        ", unit = " + str(header.heading2(c));
                if (c <= selection::kNumericColumns) {
                    const bool ohms = c == selection::PartRecord::kAvailabilityColumn;
                    text += ", decimals = " + std::to_string(header.decimals(c)) +
                            ", min = " + tomlString(formatQuantity(header.min(c), ohms)) +
                            ", max = " + tomlString(formatQuantity(header.max(c), ohms));
                }
                text += " },\n";
            }
            text += "]\n";
            const std::string code = header.MechanicalCode;
            if (codesDone.contains(code)) continue;
            codesDone.insert(code);
            seriesData(header);
        }
        out_[std::string(source::kSeries)] = text;
    }

    void seriesData(const selection::SeriesHeader& header) {
        const std::string code = header.MechanicalCode;
        const std::string dataName = code + ".dat";
        if (!dir_.find(dataName)) return;  // the checker reports the missing file
        const std::string codeText = utf8(code);
        if (codeText.find_first_of("/\\:") != std::string::npos ||
            codeText.find("..") != std::string::npos || codeText.empty()) {
            return;
        }
        const auto bytes = load(dataName);
        if (!bytes) return;
        std::string text = "model,col1,col2,col3,col4,col5,text1,text2\n";
        for (const auto& family :
             records<selection::PartRecord>(*bytes, actualName(dataName), diagnostics_)) {
            std::vector<std::string> fields{utf8(family.ModelNumber)};
            for (int c = 1; c <= selection::kNumericColumns; ++c) {
                fields.push_back(c == selection::PartRecord::kAvailabilityColumn
                                     ? formatAvailability(family.value(c))
                                     : formatQuantity(family.value(c)));
            }
            fields.push_back(utf8(family.ColumnText[0]));
            fields.push_back(utf8(family.ColumnText[1]));
            text += csvLine(fields) + "\n";
        }
        out_[std::string(source::kSeriesFolder) + "/" + codeText + ".csv"] = text;
    }

    void selfRef() {
        const auto bytes = load(binary::kSelfRef);
        if (!bytes) {
            // Without selfref.csv the build would make a self.ref of its own.
            if (!headers_.empty())
                out_[std::string(source::kSelfRef)] = "part_number,series,family\n";
            return;
        }
        std::string text = "part_number,series,family\n";
        for (const auto& r :
             records<lookup::PartRefRecord>(*bytes, actualName(binary::kSelfRef), diagnostics_)) {
            std::string series = "#" + std::to_string(r.SeriesRecNo);
            if (r.SeriesRecNo >= 1 && r.SeriesRecNo <= headers_.size()) {
                const std::string& code = headers_[r.SeriesRecNo - 1u].MechanicalCode;
                std::size_t first = 0;
                while (headers_[first].MechanicalCode != code) ++first;
                if (first + 1 == r.SeriesRecNo && !code.empty() && code.front() != '#')
                    series = utf8(code);
            }
            text += csvLine({utf8(r.PartNumber), series, std::to_string(r.PartRecNo)}) + "\n";
        }
        out_[std::string(source::kSelfRef)] = text;
    }

    void crossRef() {
        const auto bytes = load(binary::kCrossRef);
        if (!bytes) return;
        std::string text = "competitor_part,competitor,equivalent\n";
        for (const auto& r :
             records<lookup::CrossRefRecord>(*bytes, actualName(binary::kCrossRef), diagnostics_)) {
            text += csvLine({utf8(r.CompetitorPartNumber), utf8(r.CompetitorName),
                             utf8(r.EquivalentPartNumber)}) +
                    "\n";
        }
        out_[std::string(source::kCrossRef)] = text;
    }

    void zipIndex() {
        const auto bytes = load(binary::kZipIndex);
        if (!bytes) return;
        const auto list =
            records<lookup::ZipIndexRecord>(*bytes, actualName(binary::kZipIndex), diagnostics_);
        auto prefixText = [](std::int32_t p) {
            return p < 0 ? std::to_string(p) : lookup::ZipPrefixText(p);
        };
        std::string text = "prefixes,office\n";
        for (std::size_t i = 0; i < list.size();) {
            std::size_t end = i;
            while (end + 1 < list.size() && list[i].ZipPrefix >= 0 &&
                   list[end + 1].ZipPrefix == std::int64_t{list[end].ZipPrefix} + 1 &&
                   list[end + 1].DataLine == list[i].DataLine) {
                ++end;
            }
            const std::string prefixes =
                end == i ? prefixText(list[i].ZipPrefix)
                         : prefixText(list[i].ZipPrefix) + "-" + prefixText(list[end].ZipPrefix);
            text += csvLine({prefixes, std::to_string(list[i].DataLine)}) + "\n";
            i = end + 1;
        }
        out_[std::string(source::kZipIndex)] = text;
    }

    void textLines(std::string_view binaryName, std::string_view sourceName) {
        const auto bytes = load(binaryName);
        if (!bytes) return;
        std::string text;
        for (const auto& line : splitTextFileLines(*bytes)) text += utf8(line) + "\n";
        out_[std::string(sourceName)] = text;
    }

    void reportLeftOut() {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(dir_.root(), error)) {
            const std::string name = entry.path().filename().string();
            if (!dumped_.contains(name)) {
                diagnostics_.warning(name, "", "not part of the catalog: left out of the dump");
            }
        }
    }

    console::CatalogDir dir_;
    Diagnostics& diagnostics_;
    FileTree out_;
    std::set<std::string> dumped_;
    std::vector<std::string> documentNames_;
    std::vector<selection::SeriesHeader> headers_;
};

}  // namespace

FileTree decompileCatalog(const fs::path& bin, Diagnostics& diagnostics) {
    return Decompiler(bin, diagnostics).run();
}

bool dumpCatalog(const fs::path& bin, const fs::path& out, Diagnostics& diagnostics) {
    std::error_code error;
    if (!fs::is_directory(bin, error)) {
        diagnostics.error(bin.string(), "", "is not a catalog folder");
        return false;
    }
    const FileTree files = decompileCatalog(bin, diagnostics);
    if (diagnostics.hasErrors()) return false;
    return writeTreeInPlaceOf(out, files, ReplacePolicy::kSourceFolder, diagnostics);
}

}  // namespace kestravon::tools

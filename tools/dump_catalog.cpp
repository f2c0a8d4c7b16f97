#include "tools/dump_catalog.h"

#include <cstdio>
#include <set>

#include "console/cut_short.h"
#include "console/files.h"
#include "lookup/key_text.h"
#include "lookup/lookup_records.h"
#include "selection/part_record.h"
#include "selection/series_header.h"
#include "shell/help_page.h"
#include "shell/message_text.h"
#include "shell/panel_record.h"
#include "shell/picture_file.h"
#include "shell/program.h"
#include "shell/startup_rules.h"
#include "sources/catalog_text.h"
#include "sources/csv.h"
#include "sources/document_markup.h"
#include "sources/png_picture.h"
#include "sources/quantity.h"
#include "sources/quoted_string.h"
#include "tools/action_codes.h"

namespace kestravon::tools {

using namespace sources;

namespace fs = std::filesystem;

namespace {

std::string Utf8(std::string_view catalogBytes) { return FromCatalogText(catalogBytes); }
std::string Str(std::string_view catalogBytes) { return TomlString(FromCatalogText(catalogBytes)); }

// Gives the value as a quoted hexadecimal string: 31 becomes "0x1F" with its quotes. That is 6
// characters and the terminating zero, which fit the 8 bytes of the buffer.
std::string Colour(std::uint8_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "\"0x%02X\"", value);
    return text;
}

std::string HeaderLine(std::span<const std::string_view> columns) {
    return CsvLine(columns) + "\n";
}

// The whole records of a file, with a warning for a file cut short.
template <typename Record>
std::vector<Record> Records(const std::string& bytes, const std::string& name, Diagnostics& d) {
    std::vector<Record> list;
    // The division drops an unfinished record at the end: 250 bytes with records of 100 give 2
    // records, and the 50 bytes left over lead to the warning below.
    const std::size_t count = bytes.size() / Record::kSize;
    for (std::size_t i = 0; i < count; ++i) {
        std::array<std::uint8_t, Record::kSize> raw{};
        for (std::size_t b = 0; b < Record::kSize; ++b) {
            raw[b] = static_cast<std::uint8_t>(bytes[i * Record::kSize + b]);
        }
        list.push_back(Record::Parse(raw));
    }
    if (auto cut = console::CutShortProblem(bytes.size(), Record::kSize)) d.Warning(name, "", *cut);
    return list;
}

// Holds the state of one dump while its steps run. Run moves the finished tree out of the object,
// so an object serves for a single run.
class Decompiler {
  public:
    Decompiler(const fs::path& bin, Diagnostics& diagnostics)
        : dir_(bin), diagnostics_(diagnostics) {}

    // The order of the steps matters. DocumentNames fills the list that Documents walks, Series
    // fills the headers that SelfRef looks up, and ReportLeftOut must come last because it
    // compares the folder with the names that the other steps have put into dumped_.
    FileTree Run() {
        Menus();
        DocumentNames();
        Help();
        Documents();
        Pictures();
        Series();
        SelfRef();
        CrossRef();
        ZipIndex();
        TextLines(binary::kZipData, source::kOffices);
        TextLines(binary::kMailForm, source::kMailForm);
        ReportLeftOut();
        return std::move(out_);
    }

  private:
    // The bytes of a catalog file found by name (letter case ignored).
    std::optional<std::string> Load(std::string_view name) {
        const auto path = dir_.Find(name);
        // A file that is not there is no error for the dump: the caller gets nullopt and in
        // general writes no source for it. A file that is there but cannot be read is an error,
        // and that keeps DumpCatalog from writing anything.
        if (!path) return std::nullopt;
        auto bytes = ReadWholeFile(*path);
        if (!bytes) {
            diagnostics_.Error(path->filename().string(), "", "cannot be read");
            return std::nullopt;
        }
        // The name is noted as the folder spells it, not as the caller asked for it, because
        // ReportLeftOut compares it with the names from the directory listing.
        dumped_.insert(path->filename().string());
        return bytes;
    }
    // Gives the name for messages as it is spelled on disk, or the name asked for when there is no
    // such file.
    std::string ActualName(std::string_view name) const {
        const auto path = dir_.Find(name);
        return path ? path->filename().string() : std::string(name);
    }

    // `key = [...]` of the first `count` lines that the record holds, and `countKey` with
    // the count before it where the record counts more lines than it has room for, so that
    // the build gives the same bytes back.
    template <typename Lines>
    static std::string LineArray(std::string_view key, std::string_view countKey, int count,
                                 const Lines& lines) {
        // The lines are numbered from 1 and their number is the room in the record. With room for
        // 10 lines, a count of 12 writes the count key with 12 and then ten lines; a count of 3
        // writes three lines and no count key, since the length of the array then says it.
        const int room = static_cast<int>(lines.size());
        std::string text;
        if (count > room) text += std::string(countKey) + " = " + std::to_string(count) + "\n";
        const int shown = std::min(count, room);
        text += std::string(key) + " = [";
        for (int i = 1; i <= shown; ++i) text += "\n  " + Str(lines[i]) + ",";
        // An array without lines closes on the same line, as in "lines = []".
        text += shown ? "\n]\n" : "]\n";
        return text;
    }

    // A file of records as the array of tables `kind`, table k for record k, each written
    // by `dumpRecord`; the file's number keys say the places the build checks.
    template <typename Record, typename DumpRecord>
    void DumpNumberedTables(std::string_view binaryName, std::string_view sourceName,
                            std::string_view heading, std::string_view kind,
                            DumpRecord dumpRecord) {
        // Without the binary file no source is made at all, whereas a file without a whole record
        // still gives a source that holds just the heading.
        const auto bytes = Load(binaryName);
        if (!bytes) return;
        const std::string table = "[[" + std::string(kind) + "]]";
        std::string text = "# " + std::string(heading) + ": " + std::string(kind) +
                           " k is the k-th " + table + " of this file.\n";
        // Counts from 1, in the order of the records, so that number k stands in the table of
        // record k. The order must be kept, because other records refer to these by their place.
        int number = 0;
        for (const auto& record : Records<Record>(*bytes, ActualName(binaryName), diagnostics_)) {
            ++number;
            text += "\n" + table + "\nnumber = " + std::to_string(number) + "\n";
            text += dumpRecord(record);
        }
        out_[std::string(sourceName)] = text;
    }

    void Menus() {
        DumpNumberedTables<shell::PanelRecord>(
            binary::kMenus, source::kMenus, "Menus", "menu", [](const shell::PanelRecord& menu) {
                std::string text = "title = " + Str(menu.Title) + "\n";
                text += "left = " + std::to_string(menu.Left) + "\n";
                text += "top = " + std::to_string(menu.Top) + "\n";
                text += "frame_color = " + Colour(menu.FrameColor) + "\n";
                text += "item_color = " + Colour(menu.ItemColor) + "\n";
                text += "highlight_color = " + Colour(menu.HighlightColor) + "\n";
                text += "help_page = " + std::to_string(menu.HelpPageNo) + "\n";
                text += LineArray("info", "info_count", menu.InfoCount, menu.InfoLines);
                // A menu has room for kPanelLines items. A larger count in the record is written
                // as item_count, while the list stops at the last item the record holds, in the
                // same way as LineArray treats its lines.
                const int itemCount = std::min<int>(menu.ItemCount, shell::kPanelLines);
                if (menu.ItemCount > shell::kPanelLines) {
                    text += "item_count = " + std::to_string(menu.ItemCount) + "\n";
                }
                text += "items = [";
                for (int i = 1; i <= itemCount; ++i) {
                    text += "\n  { text = " + Str(menu.Items[i]) +
                            ", action = " + TomlString(ActionText(menu.Actions[i])) + " },";
                }
                text += itemCount ? "\n]\n" : "]\n";
                return text;
            });
    }

    // Writes the document names as one array and keeps them in documentNames_ for Documents. The
    // place in the array is the document's number, so blank or repeated names are written as well.
    void DocumentNames() {
        const auto bytes = Load(binary::kDocumentNames);
        if (!bytes) return;
        std::string text = "# Line k of ts.scr names document k.\nnames = [";
        int line = 0;
        for (const auto& name : SplitTextFileLines(*bytes)) {
            ++line;
            constexpr std::size_t kKept = shell::kDocumentNameCapacity;
            if (name.size() > kKept) {
                diagnostics_.Warning(ActualName(binary::kDocumentNames), shell::LinePlace(line),
                                     "only the first " + std::to_string(kKept) +
                                         " characters of the name are read; so they are dumped");
            }
            // The kept name stays in the catalog's own bytes, because Documents looks for the file
            // under it; only the text of the source goes through the conversion in Str.
            documentNames_.push_back(name.substr(0, kKept));
            text += "\n  " + Str(documentNames_.back()) + ",";
        }
        text += documentNames_.empty() ? "]\n" : "\n]\n";
        out_[std::string(source::kDocumentNames)] = text;
    }

    void Help() {
        DumpNumberedTables<shell::HelpPage>(
            binary::kHelp, source::kHelp, "Help pages", "page", [](const shell::HelpPage& page) {
                return "title = " + Str(page.Title) + "\n" +
                       LineArray("lines", "line_count", page.LineCount, page.Lines);
            });
    }

    // Dumps the start-up notice and the files named by documentNames_, which DocumentNames must
    // have filled before.
    void Documents() {
        std::vector<std::string> names{std::string(binary::kNotice)};
        for (const auto& name : documentNames_) names.push_back(name);
        std::set<std::string> done;
        for (const auto& name : names) {
            const auto path = dir_.Find(name);
            // A name without a file is passed over without a message.
            if (!path) continue;
            const std::string file = path->filename().string();
            // The check goes by the name on disk, so a file that is listed twice, or in different
            // letter case, is dumped once.
            if (done.contains(file)) continue;
            done.insert(file);
            if (IsFixedCatalogName(file)) {
                diagnostics_.Warning(file, "",
                                     "named as a document in ts.scr but it is a catalog "
                                     "file of its own; not dumped as a document");
                continue;
            }
            if (const auto bytes = Load(name)) {
                // The whole file name is kept and ".txt" put behind it, so that names differing
                // only in their extension stay apart: a.one and a.two become a.one.txt and
                // a.two.txt.
                out_[std::string(source::kDocumentsFolder) + "/" + file + ".txt"] =
                    DecompileDocument(*bytes);
            }
        }
    }

    // Pictures are found by going through the folder, not by a list of names, so each regular file
    // with a picture name is taken, whether or not something in the catalog refers to it.
    void Pictures() {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(dir_.Root(), error)) {
            const std::string name = entry.path().filename().string();
            if (!entry.is_regular_file(error) || !IsPictureFileName(name)) continue;
            const auto bytes = ReadWholeFile(entry.path());
            if (!bytes) continue;
            // These files are read without Load, so the name has to be noted here; otherwise
            // ReportLeftOut would call the picture left out.
            dumped_.insert(name);
            if (bytes->size() < shell::PictureFile::kReadSize) {
                diagnostics_.Warning(
                    name, "", "shorter than 16384 bytes: the missing part is dumped as black");
            }
            const auto image = shell::PictureFile::ImageFrom(
                std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
            // The extension is taken off by its length, so its letter case does not matter.
            out_[std::string(source::kPicturesFolder) + "/" +
                 name.substr(0, name.size() - binary::kPictureExtension.size()) + ".png"] =
                PngPictureBytes(image);
        }
    }

    void Series() {
        const auto bytes = Load(binary::kSeriesIndex);
        if (!bytes) return;
        // The headers stay in the object after this step: SelfRef turns record numbers into series
        // codes with them.
        headers_ = Records<selection::SeriesHeader>(*bytes, ActualName(binary::kSeriesIndex),
                                                    diagnostics_);
        std::string text = "# Series: record k of ts.hdr is the k-th [[series]] of this file.\n";
        std::set<std::string> codesDone;
        for (const auto& header : headers_) {
            text += "\n[[series]]\ncode = " + Str(header.MechanicalCode) + "\ncolumns = [\n";
            for (int c = 1; c <= selection::kTextColumns; ++c) {
                text += "  { heading = " + Str(header.Heading1(c)) +
                        ", unit = " + Str(header.Heading2(c));
                // The first kNumericColumns columns hold numbers and have decimals and limits; the
                // columns behind them hold text and get just a heading and a unit.
                if (c <= selection::kNumericColumns) {
                    const bool ohms = c == selection::kResistanceColumn;
                    text += ", decimals = " + std::to_string(header.Decimals(c)) +
                            ", min = " + TomlString(FormatQuantity(header.Min(c), ohms)) +
                            ", max = " + TomlString(FormatQuantity(header.Max(c), ohms));
                }
                text += " },\n";
            }
            text += "]\n";
            const std::string code = header.MechanicalCode;
            // Records with the same code share one data file, which is dumped at the first of
            // them. Each record still gets its own [[series]] table above, since leaving one out
            // would shift the numbers of those behind it.
            if (codesDone.contains(code)) continue;
            codesDone.insert(code);
            SeriesData(header);
        }
        out_[std::string(source::kSeries)] = text;
    }

    void SeriesData(const selection::SeriesHeader& header) {
        const std::string code = header.MechanicalCode;
        const std::string dataName = code + ".dat";
        if (!dir_.Find(dataName)) return;  // the checker reports the missing file
        const std::string codeText = Utf8(code);
        // The code becomes the name of a CSV file in the series folder. A code with a path
        // separator, a colon or ".." could lead to another place, and an empty one gives no name,
        // so such a series gets no CSV file.
        if (codeText.find_first_of("/\\:") != std::string::npos ||
            codeText.find("..") != std::string::npos || codeText.empty()) {
            return;
        }
        const auto bytes = Load(dataName);
        if (!bytes) return;
        std::string text = HeaderLine(source::kSeriesDataColumns);
        for (const auto& family :
             Records<selection::PartRecord>(*bytes, ActualName(dataName), diagnostics_)) {
            std::vector<std::string> fields{Utf8(family.ModelNumber)};
            for (int c = 1; c <= selection::kNumericColumns; ++c) {
                // The availability column has a notation of its own; the other numeric columns are
                // written as quantities.
                fields.push_back(c == selection::PartRecord::kAvailabilityColumn
                                     ? FormatAvailability(family.Value(c))
                                     : FormatQuantity(family.Value(c)));
            }
            fields.push_back(Utf8(family.ColumnText[1]));
            fields.push_back(Utf8(family.ColumnText[2]));
            text += CsvLine(fields) + "\n";
        }
        out_[std::string(source::kSeriesFolder) + "/" + codeText + ".csv"] = text;
    }

    void SelfRef() {
        const auto bytes = Load(binary::kSelfRef);
        if (!bytes) {
            // Without selfref.csv the build would make a self.ref of its own.
            if (!headers_.empty())
                out_[std::string(source::kSelfRef)] = HeaderLine(source::kSelfRefColumns);
            return;
        }
        std::string text = HeaderLine(source::kSelfRefColumns);
        for (const auto& r :
             Records<lookup::PartRefRecord>(*bytes, ActualName(binary::kSelfRef), diagnostics_)) {
            // The series is named by its record number, as in "#3", unless its code leads back to
            // the same record. This form also keeps numbers that match no series, such as 0.
            std::string series = "#" + std::to_string(r.SeriesRecNo);
            if (r.SeriesRecNo >= 1 && r.SeriesRecNo <= headers_.size()) {
                const std::string& code = headers_[r.SeriesRecNo - 1u].MechanicalCode;
                // Finds the first record with this code. The search needs no end check, because
                // the record the code was taken from stops it at the latest.
                std::size_t first = 0;
                while (headers_[first].MechanicalCode != code) ++first;
                // With the codes A, B, A, record 1 is written as "A", but record 3 as "#3",
                // because the first A is record 1 and the code would lead there. An empty code or
                // one that starts with "#" could not be told from the number form, so the number
                // is used.
                if (first + 1 == r.SeriesRecNo && !code.empty() && code.front() != '#')
                    series = Utf8(code);
            }
            text += CsvLine({Utf8(r.PartNumber), series, std::to_string(r.PartRecNo)}) + "\n";
        }
        out_[std::string(source::kSelfRef)] = text;
    }

    void CrossRef() {
        const auto bytes = Load(binary::kCrossRef);
        if (!bytes) return;
        std::string text = HeaderLine(source::kCrossRefColumns);
        for (const auto& r :
             Records<lookup::CrossRefRecord>(*bytes, ActualName(binary::kCrossRef), diagnostics_)) {
            text += CsvLine({Utf8(r.CompetitorPartNumber), Utf8(r.CompetitorName),
                             Utf8(r.EquivalentPartNumber)}) +
                    "\n";
        }
        out_[std::string(source::kCrossRef)] = text;
    }

    // Writes the ZIP index with neighbouring records joined into ranges. Records are neither
    // sorted nor merged across a gap, so spreading out the ranges gives the same records in the
    // same order.
    void ZipIndex() {
        const auto bytes = Load(binary::kZipIndex);
        if (!bytes) return;
        const auto list =
            Records<lookup::ZipIndexRecord>(*bytes, ActualName(binary::kZipIndex), diagnostics_);
        auto prefixText = [](std::int32_t p) {
            return p < 0 ? std::to_string(p) : lookup::ZipPrefixText(p);
        };
        std::string text = HeaderLine(source::kZipIndexColumns);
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
            text += CsvLine({prefixes, std::to_string(list[i].DataLine)}) + "\n";
            // The loop header has no step of its own; the next run starts behind the last record
            // of this one.
            i = end + 1;
        }
        out_[std::string(source::kZipIndex)] = text;
    }

    void TextLines(std::string_view binaryName, std::string_view sourceName) {
        const auto bytes = Load(binaryName);
        if (!bytes) return;
        std::string text;
        for (const auto& line : SplitTextFileLines(*bytes)) text += Utf8(line) + "\n";
        out_[std::string(sourceName)] = text;
    }

    // Warns of the entries directly in the catalog folder that no step has dumped. Subfolders are
    // entries too, so they are named, but their contents are not looked at.
    void ReportLeftOut() {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(dir_.Root(), error)) {
            const std::string name = entry.path().filename().string();
            if (!dumped_.contains(name)) {
                diagnostics_.Warning(name, "", "not part of the catalog: left out of the dump");
            }
        }
    }

    console::CatalogDir dir_;
    Diagnostics& diagnostics_;
    // The sources made so far: the path below the output folder as the key, the whole content as
    // the value.
    FileTree out_;
    std::set<std::string> dumped_;
    std::vector<std::string> documentNames_;
    // Starts at index 0, while the records of the catalog count from 1: series record k is
    // headers_[k - 1].
    std::vector<selection::SeriesHeader> headers_;
};

}  // namespace

// Builds the sources in memory and writes nothing to disk. Problems go to the diagnostics, and the
// tree comes back even when there were errors, so the caller has to look at them before using it.
FileTree DecompileCatalog(const fs::path& bin, Diagnostics& diagnostics) {
    return Decompiler(bin, diagnostics).Run();
}

bool DumpCatalog(const fs::path& bin, const fs::path& out, Diagnostics& diagnostics) {
    std::error_code error;
    // Absent catalog files are no errors to the steps of the dump, so a wrong path has to be
    // caught here, before an almost empty tree could take the place of what is in the output
    // folder.
    if (!fs::is_directory(bin, error)) {
        diagnostics.Error(bin.string(), "", "is not a catalog folder");
        return false;
    }
    const FileTree files = DecompileCatalog(bin, diagnostics);
    // Warnings do not stop the dump, but one error does, and then the output folder has not been
    // touched.
    if (diagnostics.HasErrors()) return false;
    return WriteTreeInPlaceOf(out, files, ReplacePolicy::kSourceFolder, diagnostics);
}

}  // namespace kestravon::tools

/*
 * Makes catalogs that differ from release to release in ways a session can see. SampleSources
 * turns a built catalog back into source texts; WriteMarkedRelease edits a copy of them for
 * release n, compiles it and writes the result, so one sample serves many releases. The mark
 * functions give the same text for the same n, to the writer here and to a check of a screen
 * alike. A sample without the expected wording, or sources that do not compile, throw before
 * anything is written to the release's folder.
 */
#include "tests/publish/support/marked_release.h"

#include <cstdio>
#include <stdexcept>

#include "sources/diagnostics.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"
#include "tools/build_catalog.h"
#include "tools/dump_catalog.h"

namespace kestravon::publish {

namespace fs = std::filesystem;

namespace {

// The hundreds are dropped: 7 and 107 both give "07", so releases a hundred apart carry the same
// text marks.
std::string Two(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n % 100);
    return text;
}

// Every occurrence of from in the file replaced; throws when there is none, so that a
// changed sample catalog is noticed here and not as a mark missing on a screen.
void ReplaceAll(tools::FileTree& files, const std::string& name, const std::string& from,
                const std::string& to) {
    std::string& text = files.at(name);
    std::size_t count = 0;
    // The search goes on behind the inserted text, since a replacement may contain what it
    // replaces: the header row of selfref.csv becomes itself plus a new row, and searching inside
    // that would never end.
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
        ++count;
    }
    if (count == 0) throw std::runtime_error(name + " holds no \"" + from + "\" to mark");
}

void InsertAfterFirstLine(tools::FileTree& files, const std::string& name,
                          const std::string& line) {
    std::string& text = files.at(name);
    const std::size_t end = text.find('\n');
    text.insert(end == std::string::npos ? text.size() : end + 1, line + "\n");
}

}  // namespace

std::string MenuMark(int n) { return "MNU" + Two(n); }
std::string HelpMark(int n) { return "HLP" + Two(n); }
std::string DocumentMark(int n) { return "DOC" + Two(n); }
std::string NoticeMark(int n) { return "NTC" + Two(n); }
std::string SeriesIndexMark(int n) { return "HDR" + Two(n); }
std::string SeriesDataMark(int n) { return "DAT" + Two(n); }
std::string PartRefMark(int n) { return "ASELF" + Two(n); }
std::string CrossRefMark(int n) { return "AXREF" + Two(n); }
std::string OfficeMark(int n) { return "ZIPD" + Two(n); }
std::string FormMark(int n) { return "MAIL" + Two(n); }
// Runs from 1 to 11 and differs between neighbouring releases: 7 gives office 8, and 8 gives
// office 9. An index of release 8 beside the offices of release 7 thus leads to another office
// than expected.
int OfficeOfZip000(int n) { return n % 11 + 1; }
std::string OfficeHeading(int office, int n) {
    return "Office " + std::to_string(office) + " " + OfficeMark(n);
}
// Has to fit one byte of the image: 255 stays 255, 256 becomes 0.
int PictureMark(int n) { return n % 256; }

tools::FileTree SampleSources(const fs::path& sampleCatalog) {
    sources::Diagnostics diagnostics;
    tools::FileTree files = tools::DecompileCatalog(sampleCatalog, diagnostics);
    if (diagnostics.HasErrors() || files.empty()) {
        throw std::runtime_error("the sample catalog " + sampleCatalog.string() +
                                 " cannot be read back as sources");
    }
    return files;
}

void WriteMarkedRelease(const tools::FileTree& sample, int n, const fs::path& out) {
    tools::FileTree files = sample;
    ReplaceAll(files, "menus.toml", "\"F1 for Help\"", "\"F1 for Help  " + MenuMark(n) + "\"");
    ReplaceAll(files, "help.toml",
               "Parametric Selection finds the trimmers that suit your circuit:",
               "Parametric Selection finds the trimmers for you. " + HelpMark(n));
    // The product overview under a name of the release's own: a document of another
    // release's ts.scr would not be there.
    const std::string overview = "Ovr" + Two(n) + ".Doc";
    // The name in the list and the key of the text change together, or the list would name a
    // document that is not there.
    ReplaceAll(files, "documents.toml", "\"Overview.Doc\"", "\"" + overview + "\"");
    files["documents/" + overview + ".txt"] = files.at("documents/Overview.Doc.txt");
    files.erase("documents/Overview.Doc.txt");
    InsertAfterFirstLine(files, "documents/" + overview + ".txt", " " + DocumentMark(n));
    files.at("documents/" + overview + ".txt") += " " + DocumentMark(n) + "\n";  // its last page
    InsertAfterFirstLine(files, "documents/Notice.Doc.txt", " " + NoticeMark(n));
    ReplaceAll(files, "series.toml", "heading = \"Power\"",
               "heading = \"" + SeriesIndexMark(n) + "\"");
    for (const char* series : {"series/CCLSSLBT.csv", "series/CWLSSGBT.csv"}) {
        // The newline in the pattern limits the change to rows whose last field is Slotted.
        ReplaceAll(files, series, ",Slotted\n", "," + SeriesDataMark(n) + "\n");
    }
    ReplaceAll(files, "selfref.csv", "part_number,series,family\n",
               "part_number,series,family\n" + PartRefMark(n) + ",CCLSSLBT,1\n");
    ReplaceAll(
        files, "crossref.csv", "competitor_part,competitor,equivalent\n",
        "competitor_part,competitor,equivalent\n" + CrossRefMark(n) + ",Brightmoor,K10P-101\n");
    // The newlines tie the match to one whole row; a row "000-009,12" would not match.
    ReplaceAll(files, "zipindex.csv", "\n000-009,1\n",
               "\n000-009," + std::to_string(OfficeOfZip000(n)) + "\n");
    {
        // offices.txt: one office a line, its fields split by |, the heading second.
        std::string& offices = files.at("offices.txt");
        std::string marked;
        int office = 0;
        for (std::size_t start = 0; start < offices.size();) {
            std::size_t end = offices.find('\n', start);
            if (end == std::string::npos) end = offices.size();
            std::string line = offices.substr(start, end - start);
            const std::size_t first = line.find('|');
            const std::size_t second = line.find('|', first + 1);
            if (first != std::string::npos && second != std::string::npos) {
                // The number counts the lines that have two bars: for release 7 the third such
                // line gets "Office 3 ZIPD07" between its bars. Other lines are copied unmarked
                // and do not advance the count.
                line.replace(first + 1, second - first - 1, OfficeHeading(++office, n));
            }
            marked += line + "\n";
            start = end + 1;
        }
        offices = marked;
    }
    ReplaceAll(files, "mail.txt", "REQUEST FOR PRODUCT INFORMATION",
               "REQUEST FOR INFORMATION " + FormMark(n));

    // The compiler reads a folder, so the edited texts go to a scratch one, and the compiled files
    // are held in memory until the pictures are marked.
    const testing::TempDir scratch;
    for (const auto& [name, bytes] : files) testing::WriteText(scratch.Path() / name, bytes);
    sources::Diagnostics diagnostics;
    tools::FileTree catalog = tools::CompileCatalog(scratch.Path(), diagnostics);
    if (diagnostics.HasErrors()) {
        std::string text;
        for (const auto& d : diagnostics.All()) text += sources::FormatDiagnostic(d) + "\n";
        throw std::runtime_error("release " + std::to_string(n) + " does not build:\n" + text);
    }
    // A picture's 7-byte header, then its image: the first byte shows the release.
    for (auto& [name, bytes] : catalog) {
        // Index 7 is the first byte after the header, so a file of 7 bytes or fewer has no image
        // byte to mark and is left alone.
        if (name.ends_with(".pic") && bytes.size() > 7)
            bytes[7] = static_cast<char>(PictureMark(n));
    }
    for (const auto& [name, bytes] : catalog) testing::WriteText(out / name, bytes);
}

}  // namespace kestravon::publish

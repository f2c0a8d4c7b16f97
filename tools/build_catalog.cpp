/*
 * Compiles a folder of catalog sources into a tree of named binary files held in memory, and
 * writes that tree out only when nothing was reported as an error. BuildCatalog checks the folder,
 * lets CompileCatalog run one Compiler, and then hands the tree to WriteTreeInPlaceOf. The
 * Compiler's steps share the diagnostics and the growing tree: each compiles its sources with the
 * functions of build_parts.h and passes the bytes to Add, the one place that fills the tree. A
 * source that fails leaves its file out but does not stop the later steps, so a single run can
 * report problems from the whole folder.
 */
#include "tools/build_catalog.h"

#include <algorithm>
#include <set>

#include "console/text_helpers.h"
#include "sources/catalog_text.h"
#include "sources/document_markup.h"
#include "tools/build_parts.h"

namespace kestravon::tools {

using namespace sources;

namespace fs = std::filesystem;

namespace {

// The regular files of a source sub-folder with the given extension, in name order;
// other files there are reported, since a misnamed file would silently be left out.
std::vector<fs::path> FolderFiles(const fs::path& folder, std::string_view extension,
                                  std::string_view folderName, Diagnostics& diagnostics) {
    std::vector<fs::path> files;
    std::error_code error;
    // A missing sub-folder gives an empty list and no error, so a catalog without documents,
    // pictures or series still builds.
    if (!fs::is_directory(folder, error)) return files;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(".")) continue;
        // The match is case-sensitive: with the extension .txt, a file NOTES.TXT goes to the error
        // branch.
        if (entry.is_regular_file(error) && name.size() > extension.size() &&
            name.ends_with(extension)) {
            files.push_back(entry.path());
        } else {
            diagnostics.Error(std::string(folderName) + "/" + name, "",
                              "not a " + std::string(extension) + " file: rename or remove it");
        }
    }
    // A directory is listed in no particular order; sorting makes the order of messages, and which
    // of two clashing names is kept, the same on every run.
    std::sort(files.begin(), files.end());
    return files;
}

std::string Stem(const fs::path& file, std::string_view extension) {
    const std::string name = file.filename().string();
    return name.substr(0, name.size() - extension.size());
}

// Serves for one run, because Run moves the tree out. It keeps a reference to the diagnostics,
// which must outlive it.
class Compiler {
  public:
    Compiler(const fs::path& src, Diagnostics& diagnostics)
        : src_(src), diagnostics_(diagnostics) {}

    FileTree Run() {
        Single(source::kMenus, binary::kMenus, build::CompileMenus);
        Single(source::kDocumentNames, binary::kDocumentNames, build::CompileDocumentNames);
        Single(source::kHelp, binary::kHelp, build::CompileHelp);
        Single(source::kOffices, binary::kZipData, build::CompileTextLines);
        Single(source::kMailForm, binary::kMailForm, build::CompileTextLines);
        Single(source::kCrossRef, binary::kCrossRef, build::CompileCrossRef);
        Single(source::kZipIndex, binary::kZipIndex, build::CompileZipIndex);
        // The fixed files are in the tree before the folders are read, so when names clash it is
        // the document or picture that gets the error.
        Documents();
        Pictures();
        Series();
        return std::move(files_);
    }

  private:
    template <typename Compile>
    void Single(std::string_view sourceName, std::string_view binaryName, Compile compile) {
        const fs::path path = src_ / sourceName;
        // A source that does not exist is left out without a message; BuildCatalog objects only
        // when the whole tree ends up empty.
        if (!fs::exists(path)) return;
        FileDiagnostics d(diagnostics_, std::string(sourceName));
        if (auto bytes = compile(path, d)) Add(std::string(binaryName), std::move(*bytes), d);
    }

    void Add(std::string name, std::string bytes, FileDiagnostics& d) {
        for (const auto& [existing, ignored] : files_) {
            // Names that differ only in case count as the same, since they would be one file on a
            // file system that ignores case. The first file stays and the later source is
            // reported.
            if (console::SameIgnoringCase(existing, name)) {
                d.Error("", "makes the catalog file " + name + ", which another source makes too");
                return;
            }
        }
        files_.emplace(std::move(name), std::move(bytes));
    }

    void Documents() {
        const std::string folder(source::kDocumentsFolder);
        for (const auto& path : FolderFiles(src_ / folder, ".txt", folder, diagnostics_)) {
            const std::string name = Stem(path, ".txt");
            FileDiagnostics d(diagnostics_, folder + "/" + path.filename().string());
            // A document's file goes into the catalog under its bare stem, so the stem must not be
            // a name that a fixed source or a picture produces.
            if (IsFixedCatalogName(name) || name.ends_with(binary::kPictureExtension)) {
                d.Error("", "the document name " + name + " is the name of another catalog file");
                continue;
            }
            const auto text = build::ReadSource(path, d);
            if (!text) continue;
            // CompileDocument returns bytes even after it reported an error, so only a rise in the
            // error count tells that they must be dropped.
            const int errorsBefore = diagnostics_.ErrorCount();
            std::string bytes = CompileDocument(*text, d);
            if (diagnostics_.ErrorCount() == errorsBefore) Add(name, std::move(bytes), d);
        }
    }

    void Pictures() {
        const std::string folder(source::kPicturesFolder);
        for (const auto& path : FolderFiles(src_ / folder, ".png", folder, diagnostics_)) {
            FileDiagnostics d(diagnostics_, folder + "/" + path.filename().string());
            if (auto bytes = build::CompilePicture(path, d)) {
                Add(Stem(path, ".png") + std::string(binary::kPictureExtension), std::move(*bytes),
                    d);
            }
        }
    }

    void Series() {
        const std::string folder(source::kSeriesFolder);
        // Listed before the index is compiled, so that misnamed files in the folder are reported
        // even when the index fails and the function returns early.
        const auto csvFiles = FolderFiles(src_ / folder, ".csv", folder, diagnostics_);
        const fs::path indexPath = src_ / source::kSeries;
        std::vector<build::CompiledSeries> series;
        if (fs::exists(indexPath)) {
            FileDiagnostics d(diagnostics_, std::string(source::kSeries));
            auto compiled = build::CompileSeriesIndex(indexPath, d);
            // Without the headers there are no codes to match the CSV files with and no units to
            // read them by, so going on would only add misleading errors.
            if (!compiled) return;
            series = std::move(*compiled);
            std::string bytes;
            for (const auto& s : series) {
                const auto record = s.header.Serialise();
                bytes.append(reinterpret_cast<const char*>(record.data()), record.size());
            }
            Add(std::string(binary::kSeriesIndex), std::move(bytes), d);
        }
        std::set<std::string> used;
        for (const auto& path : csvFiles) {
            const std::string code = Stem(path, ".csv");
            FileDiagnostics d(diagnostics_, folder + "/" + path.filename().string());
            // The headers hold their codes as catalog text, so the file's stem is converted before
            // it is compared.
            const auto codeBytes = ToCatalogText(code).value_or("");
            auto owner = std::find_if(series.begin(), series.end(), [&](const auto& s) {
                return s.header.MechanicalCode == codeBytes;
            });
            if (owner == series.end()) {
                d.Error("", "no series in series.toml has the code " + code);
                continue;
            }
            auto families = build::CompileSeriesData(path, owner->header, d);
            if (!families) continue;
            std::string bytes;
            for (const auto& family : *families) {
                const auto record = family.Serialise();
                bytes.append(reinterpret_cast<const char*>(record.data()), record.size());
            }
            // Series that share a code share the data file.
            for (auto& s : series) {
                // The families are copied, not moved, since several series can take them. They are
                // needed again when self.ref is generated.
                if (s.header.MechanicalCode == codeBytes) {
                    s.families = *families;
                    s.hasDataFile = true;
                }
            }
            Add(code + ".dat", std::move(bytes), d);
        }
        // Comes last because it needs the finished list: positions in it become series numbers,
        // and the families filled in above become entries. A selfref.csv takes precedence over
        // generated entries.
        const fs::path selfRef = src_ / source::kSelfRef;
        if (fs::exists(selfRef)) {
            FileDiagnostics d(diagnostics_, std::string(source::kSelfRef));
            if (auto bytes = build::CompileSelfRef(selfRef, series, d)) {
                Add(std::string(binary::kSelfRef), std::move(*bytes), d);
            }
        } else if (!series.empty()) {
            FileDiagnostics d(diagnostics_, std::string(source::kSeries));
            if (auto bytes = build::GenerateSelfRef(series, d)) {
                Add(std::string(binary::kSelfRef), std::move(*bytes), d);
            }
        }
    }

    fs::path src_;
    Diagnostics& diagnostics_;
    FileTree files_;
};

}  // namespace

FileTree CompileCatalog(const fs::path& src, Diagnostics& diagnostics) {
    return Compiler(src, diagnostics).Run();
}

bool BuildCatalog(const fs::path& src, const fs::path& out, Diagnostics& diagnostics) {
    std::error_code error;
    if (!fs::is_directory(src, error)) {
        diagnostics.Error(src.string(), "", "is not a folder of catalog sources");
        return false;
    }
    const FileTree files = CompileCatalog(src, diagnostics);
    // Tested before anything is written, which is what leaves a previous build in place after an
    // error.
    if (diagnostics.HasErrors()) return false;
    // A folder without any known source compiles with no error at all; this keeps a mistaken path
    // from replacing a good catalog with an empty one.
    if (files.empty()) {
        diagnostics.Error(src.string(), "",
                          "holds no catalog source (menus.toml, series.toml, ...)");
        return false;
    }
    return WriteTreeInPlaceOf(out, files, ReplacePolicy::kBinaryCatalog, diagnostics);
}

}  // namespace kestravon::tools

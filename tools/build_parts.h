#pragma once
// The compilers of the single source files, used by CompileCatalog.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "selection/part_record.h"
#include "selection/series_header.h"
#include "sources/diagnostics.h"
#include "tools/source_files.h"

namespace kestravon::tools::build {

// A source file's text with a UTF-8 byte order mark removed; nullopt (reported) when
// it cannot be read.
std::optional<std::string> ReadSource(const std::filesystem::path& path,
                                      sources::FileDiagnostics& d);

std::optional<std::string> CompileMenus(const std::filesystem::path& path,
                                        sources::FileDiagnostics& d);
std::optional<std::string> CompileDocumentNames(const std::filesystem::path& path,
                                                sources::FileDiagnostics& d);
std::optional<std::string> CompileHelp(const std::filesystem::path& path,
                                       sources::FileDiagnostics& d);
// Lines of text, each ended by CR LF (offices.txt, mail.txt).
std::optional<std::string> CompileTextLines(const std::filesystem::path& path,
                                            sources::FileDiagnostics& d);
std::optional<std::string> CompilePicture(const std::filesystem::path& path,
                                          sources::FileDiagnostics& d);

struct CompiledSeries {
    selection::SeriesHeader header;
    std::vector<selection::PartRecord> families;
    bool hasDataFile = false;
};
std::optional<std::vector<CompiledSeries>> CompileSeriesIndex(const std::filesystem::path& path,
                                                              sources::FileDiagnostics& d);
// The families of one series from its CSV file, with the series' column units.
std::optional<std::vector<selection::PartRecord>> CompileSeriesData(
    const std::filesystem::path& path, const selection::SeriesHeader& header,
    sources::FileDiagnostics& d);

std::optional<std::string> CompileSelfRef(const std::filesystem::path& path,
                                          const std::vector<CompiledSeries>& series,
                                          sources::FileDiagnostics& d);
// self.ref made from every part family, for sources without selfref.csv.
std::optional<std::string> GenerateSelfRef(const std::vector<CompiledSeries>& series,
                                           sources::FileDiagnostics& d);
std::optional<std::string> CompileCrossRef(const std::filesystem::path& path,
                                           sources::FileDiagnostics& d);
std::optional<std::string> CompileZipIndex(const std::filesystem::path& path,
                                           sources::FileDiagnostics& d);

}  // namespace kestravon::tools::build

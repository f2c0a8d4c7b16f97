#pragma once
// The compilers of the single source files, used by compileCatalog.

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
std::optional<std::string> readSource(const std::filesystem::path& path,
                                      sources::FileDiagnostics& d);

std::optional<std::string> compileMenus(const std::filesystem::path& path,
                                        sources::FileDiagnostics& d);
std::optional<std::string> compileDocumentNames(const std::filesystem::path& path,
                                                sources::FileDiagnostics& d);
std::optional<std::string> compileHelp(const std::filesystem::path& path,
                                       sources::FileDiagnostics& d);
// Lines of text, each ended by CR LF (offices.txt, mail.txt).
std::optional<std::string> compileTextLines(const std::filesystem::path& path,
                                            sources::FileDiagnostics& d);
std::optional<std::string> compilePicture(const std::filesystem::path& path,
                                          sources::FileDiagnostics& d);

struct CompiledSeries {
    selection::SeriesHeader header;
    std::vector<selection::PartRecord> families;
    bool hasDataFile = false;
};
std::optional<std::vector<CompiledSeries>> compileSeriesIndex(const std::filesystem::path& path,
                                                              sources::FileDiagnostics& d);
// The families of one series from its CSV file, with the series' column units.
std::optional<std::vector<selection::PartRecord>> compileSeriesData(
    const std::filesystem::path& path, const selection::SeriesHeader& header,
    sources::FileDiagnostics& d);

std::optional<std::string> compileSelfRef(const std::filesystem::path& path,
                                          const std::vector<CompiledSeries>& series,
                                          sources::FileDiagnostics& d);
// self.ref made from every part family, for sources without selfref.csv.
std::optional<std::string> generateSelfRef(const std::vector<CompiledSeries>& series,
                                           sources::FileDiagnostics& d);
std::optional<std::string> compileCrossRef(const std::filesystem::path& path,
                                           sources::FileDiagnostics& d);
std::optional<std::string> compileZipIndex(const std::filesystem::path& path,
                                           sources::FileDiagnostics& d);

}  // namespace kestravon::tools::build

#pragma once
// The file names of a catalog: the binary files the program reads and the source files
// they are compiled from (with the columns of the CSV ones), and the folder trees that
// hold either.

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "lookup/lookup_files.h"
#include "lookup/lookup_kind.h"
#include "mailform/form_template.h"
#include "selection/series_files.h"
#include "shell/catalog_files.h"
#include "sources/diagnostics.h"

namespace kestravon::tools {

// A tree of files in memory: relative path ("series/CCLSSLBT.csv", "ts.mnu") -> bytes.
using FileTree = std::map<std::string, std::string>;

namespace binary {
// Each name is the one its subsystem opens.
inline constexpr std::string_view kMenus = shell::kMenuFileName;
inline constexpr std::string_view kDocumentNames = shell::kDocumentNamesFileName;
inline constexpr std::string_view kHelp = shell::kHelpFileName;
inline constexpr std::string_view kNotice = shell::kNoticeDocumentName;
inline constexpr std::string_view kSeriesIndex = selection::kSeriesIndexName;
inline constexpr std::string_view kSelfRef =
    lookup::FactsOf(lookup::LookupKind::kPartNumber).fileName;
inline constexpr std::string_view kCrossRef =
    lookup::FactsOf(lookup::LookupKind::kCrossReference).fileName;
inline constexpr std::string_view kZipIndex =
    lookup::FactsOf(lookup::LookupKind::kZipCode).fileName;
inline constexpr std::string_view kZipData = lookup::kZipDataName;
inline constexpr std::string_view kMailForm = mailform::kFormTemplateName;
inline constexpr std::string_view kPictureExtension = shell::kPictureExtension;
inline constexpr std::string_view kManufacturerPicture = shell::kManufacturerPicture;
inline constexpr std::string_view kLogoPicture = shell::kLogoPicture;
}  // namespace binary

namespace source {
inline constexpr std::string_view kMenus = "menus.toml";
inline constexpr std::string_view kDocumentNames = "documents.toml";
inline constexpr std::string_view kHelp = "help.toml";
inline constexpr std::string_view kDocumentsFolder = "documents";
inline constexpr std::string_view kPicturesFolder = "pictures";
inline constexpr std::string_view kSeries = "series.toml";
inline constexpr std::string_view kSeriesFolder = "series";
inline constexpr std::string_view kSelfRef = "selfref.csv";
inline constexpr std::string_view kCrossRef = "crossref.csv";
inline constexpr std::string_view kOffices = "offices.txt";
inline constexpr std::string_view kZipIndex = "zipindex.csv";
inline constexpr std::string_view kMailForm = "mail.txt";

// The columns of the CSV sources, as their header rows name them: what the build reads by
// and the dump writes, in this order. A series' file: the model, then the series' columns
// 1 to 7 (five numbers, two texts).
inline constexpr std::array<std::string_view, 8> kSeriesDataColumns{
    "model", "col1", "col2", "col3", "col4", "col5", "text1", "text2"};
inline constexpr std::array<std::string_view, 3> kSelfRefColumns{"part_number", "series", "family"};
inline constexpr std::array<std::string_view, 3> kCrossRefColumns{"competitor_part", "competitor",
                                                                  "equivalent"};
inline constexpr std::array<std::string_view, 2> kZipIndexColumns{"prefixes", "office"};
}  // namespace source

// True for the names of the fixed binary files (letter case ignored).
bool IsFixedCatalogName(std::string_view name);
// A picture of the catalog: a name before the picture extension, in either letter case.
bool IsPictureFileName(std::string_view name);

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

enum class ReplacePolicy {
    kBinaryCatalog,  // an existing folder may be replaced when it holds only files and a catalog
    kSourceFolder,   // an existing folder may be replaced when it holds only source files
};
// Writes the tree into a new folder beside out and puts it in out's place only when every
// file was written, so a failed run leaves no half-written folder behind. An existing out
// is replaced only when it is empty or looks like what the policy allows.
bool WriteTreeInPlaceOf(const std::filesystem::path& out, const FileTree& files,
                        ReplacePolicy policy, sources::Diagnostics& diagnostics);

}  // namespace kestravon::tools

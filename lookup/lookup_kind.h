#pragma once
// The three look-ups: which index file each reads and how many records it can hold.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kestravon::lookup {

enum class LookupKind : std::uint8_t { kPartNumber = 1, kCrossReference = 2, kZipCode = 3 };

struct LookupFile {
    std::string_view name;
    std::size_t recordSize;
};

inline constexpr std::string_view kPartRefName = "self.ref";
inline constexpr std::string_view kCrossRefName = "cross.ref";
inline constexpr std::string_view kZipIndexName = "zipindex.dat";

// The index file of a kind; nullopt for a byte that names no look-up (the menu codes
// 79-100 give kinds 4-25, which open nothing).
std::optional<LookupKind> lookupKindFromByte(int kind);
LookupFile lookupFile(LookupKind kind);

inline constexpr std::string_view kZipDataName = "zipdata.dat";

// The browser's page: 17 rows a column, 4 columns of 16-character cells or, for ZIP
// prefixes, 8 of 7. A list text is held to 14 characters before it is fitted to its cell.
inline constexpr int kPageRows = 17;
inline constexpr int kLookupFrameInner = 75;  // columns between the frame's borders
inline constexpr std::size_t kPageEntryCapacity = 14;
inline constexpr int kMaxPageEntries = 136;

std::string_view lookupTitle(LookupKind kind);
int lookupColumns(LookupKind kind);
inline int pageSize(LookupKind kind) { return kPageRows * lookupColumns(kind); }
// The screen columns of one browser column, and the characters of its cell.
inline int columnWidth(LookupKind kind) { return kLookupFrameInner / lookupColumns(kind); }
inline std::size_t cellWidth(LookupKind kind) {
    return static_cast<std::size_t>(columnWidth(kind) - 2);
}
// How many characters of a list text a cell shows.
inline std::size_t shownKeyLength(LookupKind kind) {
    return cellWidth(kind) < kPageEntryCapacity ? cellWidth(kind) : kPageEntryCapacity;
}

// F1 in the browser shows this help page.
inline constexpr int kBrowserHelpPage = 7;
// The characters that start the browser's jump, after a-z are upper-cased.
inline constexpr std::string_view kJumpCharacters = "0123456789QAZWSXEDCRFVTGBYHNUJMIKOLP";
// The jump's notice is help page 20 with the typed character as character 14 of line 3.
inline constexpr int kSearchNoticePage = 20;
inline constexpr int kSearchNoticeLine = 3;
inline constexpr std::size_t kSearchNoticeColumn = 14;
// The result panels are built as help page 25, which a help file's own page 25 loses.
inline constexpr int kResultPanelPage = 25;

// The record count of an index file as the browser holds it: a 16-bit signed number, so
// a file counts at most 32767 records.
inline constexpr std::int16_t kMaxLookupRecords = 32767;
std::int16_t lookupRecordCount(std::size_t fileSize, std::size_t recordSize);

}  // namespace kestravon::lookup

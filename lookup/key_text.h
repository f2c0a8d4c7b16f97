#pragma once
// The text by which each kind of look-up record is listed in the browser and searched.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "lookup/lookup_kind.h"
#include "lookup/lookup_records.h"

namespace kestravon::lookup {

inline constexpr char kMicroSign = '\xE6';  // code page 437

// The part number with its first "@" replaced by "(RC)"; a text without "@" gets "(RC)"
// in front. The result is cut to 255 characters.
std::string ShowRcPlaceholder(std::string_view partNumber);
// The prefix in decimal, with "0" in front until it is three characters long:
// 5 -> "005", 123 -> "123", 1234 -> "1234".
std::string ZipPrefixText(std::int32_t prefix);

// Listed forms: the part number after ShowRcPlaceholder, the competitor's part number as
// stored, the ZIP prefix text.
std::string ListedKeyText(const PartRefRecord& record);
std::string ListedKeyText(const CrossRefRecord& record);
std::string ListedKeyText(const ZipIndexRecord& record);

// Searched forms: the part number as stored (with its "@"), the competitor's part number
// with a leading micro sign taken as "U", the ZIP prefix text.
std::string SearchKeyText(const PartRefRecord& record);
std::string SearchKeyText(const CrossRefRecord& record);
std::string SearchKeyText(const ZipIndexRecord& record);
// The place (from 0) of the first record of a block of records of that kind whose
// searched key text comes after text (CompareKeyText); the number of records when none.
// look is called after every kRecordsBetweenLooks records passed over (a long scan shows
// its notice by it).
inline constexpr std::size_t kRecordsBetweenLooks = 16;
std::size_t FirstKeyAfterIn(LookupKind kind, std::span<const std::uint8_t> block,
                            std::string_view text, const std::function<void()>& look);

// Byte-by-byte comparison of key texts (bytes unsigned), a proper prefix first:
// negative, zero or positive.
inline int CompareKeyText(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

}  // namespace kestravon::lookup

#pragma once
// The text by which each kind of look-up record is listed in the browser and searched.

#include <cstdint>
#include <string>
#include <string_view>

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
std::string listedKeyText(const PartRefRecord& record);
std::string listedKeyText(const CrossRefRecord& record);
std::string listedKeyText(const ZipIndexRecord& record);

// Searched forms: the part number as stored (with its "@"), the competitor's part number
// with a leading micro sign taken as "U", the ZIP prefix text.
std::string searchKeyText(const PartRefRecord& record);
std::string searchKeyText(const CrossRefRecord& record);
std::string searchKeyText(const ZipIndexRecord& record);

// Byte-by-byte comparison of key texts (bytes unsigned), a proper prefix first:
// negative, zero or positive.
int compareKeyText(std::string_view a, std::string_view b);

}  // namespace kestravon::lookup

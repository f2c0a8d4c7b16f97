#pragma once
// The bytes a printer is given: the catalog's code page 437 as it is, or UTF-8 for a
// printer that reads today's text.

#include <string>
#include <string_view>

namespace kestravon::console {

enum class PrinterEncoding { kCp437, kUtf8 };

// The job as the printer gets it: code page 437 bytes, or UTF-8 with every byte below
// 0x80 (line ends and the form feed included) kept as it is.
std::string EncodePrintJob(std::string_view cp437Bytes, PrinterEncoding encoding);

}  // namespace kestravon::console

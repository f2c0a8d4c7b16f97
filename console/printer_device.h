#pragma once
// The name the program opens the printer by (Console::OpenPrinter).

#include <string_view>

namespace kestravon::console {

// The name of the printer device (letter case ignored); no other name opens a printer.
inline constexpr std::string_view kPrinterDevice = "LPT1";
bool IsPrinterDevice(std::string_view name);

}  // namespace kestravon::console

#include "console/printer_device.h"

#include "console/files.h"

namespace kestravon::console {

bool IsPrinterDevice(std::string_view name) { return SameIgnoringCase(name, kPrinterDevice); }

}  // namespace kestravon::console

/*
 * Decides by a single comparison of names whether the printer is meant.
 */
#include "console/printer_device.h"

#include "console/text_helpers.h"

namespace kestravon::console {

bool IsPrinterDevice(std::string_view name) { return SameIgnoringCase(name, kPrinterDevice); }

}  // namespace kestravon::console

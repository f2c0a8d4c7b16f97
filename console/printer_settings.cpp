/*
 * Picks the bytes a printer takes: an encoding set explicitly wins over the kind's default.
 */
#include "console/printer_settings.h"

namespace kestravon::console {

PrinterEncoding PrinterSettings::EffectiveEncoding() const {
    if (encoding) return *encoding;
    return kind == Kind::kSpooler ? PrinterEncoding::kUtf8 : PrinterEncoding::kCp437;
}

}  // namespace kestravon::console

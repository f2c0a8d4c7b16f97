#include "console/print_encoding.h"

#include <cstdint>

#include "console/cp437.h"

namespace kestravon::console {

std::string EncodePrintJob(std::string_view cp437Bytes, PrinterEncoding encoding) {
    if (encoding == PrinterEncoding::kCp437) return std::string(cp437Bytes);
    std::string out;
    out.reserve(cp437Bytes.size());
    for (char ch : cp437Bytes) {
        const auto byte = static_cast<std::uint8_t>(ch);
        // Below 0x80 a printer reads ASCII and its controls, not the screen's glyphs.
        if (byte < 0x80) {
            out += ch;
        } else {
            AppendUtf8(out, Cp437ToUnicode(byte));
        }
    }
    return out;
}

}  // namespace kestravon::console

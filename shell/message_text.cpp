/*
 * Builds the wording of messages about damaged files from raw bytes, counts and positions.
 * ControlByteProblem joins the pieces: it looks for a byte the screen would obey and has
 * DescribeByte name it. The texts returned are UTF-8, while the bytes examined are code page 437.
 */
#include "shell/message_text.h"

#include <cstdio>

#include "console/cp437.h"
#include "console/screen_model.h"

namespace kestravon::shell {

std::string DescribeByte(unsigned char byte) {
    char code[8];
    std::snprintf(code, sizeof code, "0x%02X", byte);
    std::string text = std::string("byte ") + code;
    // Byte 0 gets no glyph, so its text is just "byte 0x00".
    if (byte != 0) {
        text += " (";
        console::AppendUtf8(text, console::Cp437ToUnicode(byte));
        text += ")";
    }
    return text;
}

std::string QuotedForMessage(std::string_view catalogBytes) {
    std::string text = "\"";
    for (char c : catalogBytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0) {
            text += "\\0";
        } else {
            console::AppendUtf8(text, console::Cp437ToUnicode(byte));
        }
    }
    return text + "\"";
}

// Only a count of exactly 1 stays singular, so 0 gives "0 fields"; the noun must form its plural
// with a plain "s".
std::string Counted(long long count, std::string_view noun) {
    return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

std::string LinePlace(int line) { return "line " + std::to_string(line); }
std::string RecordPlace(long record) { return "record " + std::to_string(record); }

bool IsScreenControlByte(unsigned char byte) { return console::IsTeletypeControl(byte); }

std::optional<std::string> ControlByteProblem(std::string_view what, std::string_view text) {
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsScreenControlByte(byte)) {
            // The last case takes whatever is left, so it relies on IsScreenControlByte accepting
            // only 7, 8, 10 and 13; another accepted byte would be called a carriage return.
            const char* effect = byte == 7    ? "a beep"
                                 : byte == 8  ? "a backspace"
                                 : byte == 10 ? "a line feed"
                                              : "a carriage return";
            return std::string(what) + " holds " + DescribeByte(byte) +
                   ", which the screen takes as " + effect;
        }
    }
    return std::nullopt;
}

}  // namespace kestravon::shell

/*
 * Turns catalog bytes into readable UTF-8 for messages about problems, and finds bytes the screen
 * would obey instead of showing.
 */
#include "shell/shown_text.h"

#include <cstdio>

#include "console/cp437.h"
#include "console/screen_model.h"

namespace kestravon::shell {

// Gives "byte 0x41 (A)" for 0x41; byte 0 gets its code alone, without a glyph.
std::string describeByte(unsigned char byte) {
    char code[8];
    std::snprintf(code, sizeof code, "0x%02X", byte);
    std::string text = std::string("byte ") + code;
    if (byte != 0) {
        text += " (";
        console::appendUtf8(text, console::cp437ToUnicode(byte));
        text += ")";
    }
    return text;
}

std::string shownText(std::string_view catalogBytes) {
    std::string text = "\"";
    for (char c : catalogBytes) {
        // The cast keeps bytes from 0x80 up positive where char is signed.
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0) {
            text += "\\0";
        } else {
            console::appendUtf8(text, console::cp437ToUnicode(byte));
        }
    }
    return text + "\"";
}

// Only adds an "s", so the noun must form its plural that way: "1 line", "0 lines".
std::string counted(long long count, std::string_view noun) {
    return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

bool isScreenControlByte(unsigned char byte) { return console::isTeletypeControl(byte); }

// Reports the first control byte only, and nullopt when there is none. The last branch takes every
// control byte other than 7, 8 and 10 for a carriage return, so a wider isTeletypeControl would
// need more cases here.
std::optional<std::string> controlByteProblem(std::string_view what, std::string_view text) {
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (isScreenControlByte(byte)) {
            const char* effect = byte == 7    ? "a beep"
                                 : byte == 8  ? "a backspace"
                                 : byte == 10 ? "a line feed"
                                              : "a carriage return";
            return std::string(what) + " holds " + describeByte(byte) +
                   ", which the screen takes as " + effect;
        }
    }
    return std::nullopt;
}

}  // namespace kestravon::shell

#pragma once
// Source text (UTF-8) and catalog text (code page 437 bytes). U+0000 stands for byte 0,
// which code page 437 shows as a blank, so that every byte has a character of its own.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestravon::sources {

struct TextError {
    std::size_t offset = 0;  // byte offset in the UTF-8 text
    std::string message;
};

// The code page 437 bytes of UTF-8 text; a TextError for malformed UTF-8 or a character
// that code page 437 lacks.
std::optional<std::string> ToCatalogText(std::string_view utf8, TextError* error = nullptr);
// The UTF-8 text of catalog bytes.
std::string FromCatalogText(std::string_view bytes);

// Splits text into lines at LF (a CR before the LF is dropped). A final line end does
// not start another line. Each line's number counts from 1.
struct SourceLine {
    int number;
    std::string text;
    bool ended;  // a line end followed it
};
std::vector<SourceLine> SplitSourceLines(std::string_view text);

// Splits catalog text file bytes into lines as the program's text reader does: a line
// ends at CR, LF or CR LF, and byte 0x1A ends the text. Lines are not cut.
std::vector<std::string> SplitTextFileLines(std::string_view bytes);

}  // namespace kestravon::sources

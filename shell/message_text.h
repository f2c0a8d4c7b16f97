#pragma once
// The wording of messages about damaged files: catalog bytes shown as code page 437
// turned into UTF-8, so a message names exactly the byte or the text that is wrong; counts
// with their nouns; the places in a file.

#include <optional>
#include <string>
#include <string_view>

namespace kestravon::shell {

// The UTF-8 form of one byte, for messages: "byte 0x0D (♪)".
std::string DescribeByte(unsigned char byte);
// Text for a message: the UTF-8 of the bytes, in double quotes, byte 0 as "\0".
std::string QuotedForMessage(std::string_view catalogBytes);
// A count with its noun, for messages: "1 field", "3 fields".
std::string Counted(long long count, std::string_view noun);
// "line 4", "record 2": the place texts, so every message says it the same way.
std::string LinePlace(int line);
std::string RecordPlace(long record);
// Bell, backspace, line feed and carriage return: the bytes teletype writing obeys
// instead of showing.
bool IsScreenControlByte(unsigned char byte);
// The first byte of a text written to the screen that the screen takes as a control code
// (bell, backspace, line feed, carriage return), as "WHAT holds byte ..., which the screen
// takes as ..."; nullopt when there is none.
std::optional<std::string> ControlByteProblem(std::string_view what, std::string_view text);

}  // namespace kestravon::shell

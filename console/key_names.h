#pragma once
// Keys and key bytes said for a person: what the key tester shows and records.

#include <string>
#include <string_view>

#include "console/keys.h"

namespace kestravon::console {

// The key's name as a keyboard says it: "F1", "Shift+F10", "Ctrl+Left", "Alt+X", "Enter",
// "a"; a character of code page 437 as its UTF-8 glyph.
std::string KeyName(KeyPress key);
// The codes DOS gives for the key: "13", or "0;59" for an extended key.
std::string DosCodes(KeyPress key);
// Bytes as a person reads them: "ESC [ 1 1 ~"; control bytes by their names or as ^X,
// bytes above ASCII in hex.
std::string ShownBytes(std::string_view bytes);
// The same in hex: "1b 5b 31 31 7e".
std::string HexBytes(std::string_view bytes);

}  // namespace kestravon::console

#pragma once
// Key scripts for the headless back-end: text and named keys, for example
// "<F7><Right><Enter>47K<Enter><Esc>". A group in braces, "{<Down><Down>}", arrives typed
// ahead: all its keys pending at once.

#include <stdexcept>
#include <string_view>
#include <vector>

#include "console/keys.h"

namespace kestravon::console {

using KeyGroup = std::vector<KeyPress>;

struct KeyScriptError : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

// Named keys: <F1>..<F12>, <S-F1>, <C-F1>, <A-F1> (Shift, Ctrl, Alt with F1..F10), <Up>,
// <Down>, <Left>, <Right>, <Home>, <End>, <PgUp>, <PgDn>, <Ins>, <Del>, <Enter>, <Esc>,
// <BS>, <Tab>, <Space>, <lt> and <lb>, <rb> for "<", "{", "}", <#NN> for the plain code NN
// and <#0-NN> for the extended key with the second code NN (decimal). Text is UTF-8 and
// becomes code page 437 codes.
std::vector<KeyGroup> ParseKeyScript(std::string_view script);

}  // namespace kestravon::console

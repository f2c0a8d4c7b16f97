#pragma once
// A string as a TOML basic string: in double quotes, with escapes for quotes, backslashes
// and control characters (\uXXXX); everything else, UTF-8 included, stays as it is. A JSON
// string needs exactly these escapes, so kestravon-query writes its JSON texts with it; it
// lives apart from the TOML reader so that writing one needs no TOML library.

#include <string>
#include <string_view>

namespace kestravon::sources {

std::string TomlString(std::string_view utf8);
// Whether TomlString keeps every character of the text as it is.
bool TomlStringIsPlain(std::string_view utf8);

}  // namespace kestravon::sources

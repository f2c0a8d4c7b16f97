#pragma once
// The --name=value words of the test drivers' command lines.

#include <string>
#include <string_view>

namespace kestravon::testing {

// True when argument is --name=value (name given with its dashes), value then set.
inline bool OptionValue(std::string_view argument, std::string_view name, std::string& value) {
    if (!argument.starts_with(name) || argument.size() <= name.size() ||
        argument[name.size()] != '=') {
        return false;
    }
    value = argument.substr(name.size() + 1);
    return true;
}

}  // namespace kestravon::testing

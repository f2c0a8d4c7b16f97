#pragma once
// Full-screen four-colour pictures, shown until a key is pressed.

#include <string_view>

#include "shell/program.h"

namespace kestravon::shell {

// Shows name + ".pic" on a colour display; nothing at all in the monochrome set.
void ShowPicture(Program& program, std::string_view name);

}  // namespace kestravon::shell

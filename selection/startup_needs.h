#pragma once
// What the screens of the parametric selection need of the start-up files: the help pages
// they show by number.

#include "shell/startup_rules.h"

namespace kestravon::selection {

shell::StartupNeeds SelectionStartupNeeds();

}  // namespace kestravon::selection

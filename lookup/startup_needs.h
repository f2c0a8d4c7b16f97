#pragma once
// What the look-up browser needs of the start-up files: the help pages it shows by number,
// and which look-up kinds the menus' action codes may start.

#include "shell/startup_rules.h"

namespace kestravon::lookup {

shell::StartupNeeds LookupStartupNeeds();

}  // namespace kestravon::lookup

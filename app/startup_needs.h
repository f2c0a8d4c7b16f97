#pragma once
// What the screens of the look-ups, the selection and the information form need of the
// start-up files: the help pages they show by number and the menus they run. The program
// refuses to start without them, and kestravon-data check reports them by the same list.

#include "shell/startup_rules.h"

namespace kestravon::app {

shell::StartupNeeds catalogStartupNeeds();

}  // namespace kestravon::app

#pragma once
// What the information form needs of the start-up files: the help pages it shows by
// number and the two menus it runs.

#include "shell/startup_rules.h"

namespace kestravon::mailform {

shell::StartupNeeds MailFormStartupNeeds();

}  // namespace kestravon::mailform

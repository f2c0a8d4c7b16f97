#pragma once
// The menu system: menus from ts.mnu, document names from ts.scr, and RunMenu, the one
// control loop of the program.

#include <cstdint>

#include "shell/program.h"

namespace kestravon::shell {

// Fills Menus and DocumentNames, then empties every screen slot. A missing or unreadable
// file ends the program with a message; the start-up rules are LoadStartupFiles'.
void LoadMenus(Program& program);

// Runs menu m until it is closed (never for menu 1). Sets MenuJump.
void RunMenu(Program& program, int m);

// What a document action opens: DocumentNames[n], or "" when there is none.
std::string DocumentName(const Program& program, int n);

}  // namespace kestravon::shell

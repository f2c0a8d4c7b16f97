#pragma once
// One running program: the console it draws on, the subsystems its menus start, the
// display flags, the screen slots and the tables loaded at start-up, which the design
// calls global. Every screen works on the program it is given.

#include <cstdint>
#include <string>

#include "console/console.h"
#include "shell/display_flags.h"
#include "shell/help_page.h"
#include "shell/numbered_table.h"
#include "shell/palette.h"
#include "shell/panel_record.h"
#include "shell/program_actions.h"
#include "shell/screen_slots.h"

namespace kestravon::shell {

inline constexpr int kMenuCount = 25;
inline constexpr int kLoadedMenuLimit = 23;
// The two slots behind the loaded menus hold the panels screens build: the results list's
// frame in the first, the information form or a sort-parameter menu in the second.
inline constexpr int kFirstScratchMenu = kLoadedMenuLimit + 1;
inline constexpr int kSecondScratchMenu = kLoadedMenuLimit + 2;
inline constexpr int kDocumentCount = 25;
inline constexpr int kHelpPageCount = 25;
inline constexpr std::size_t kDocumentNameCapacity = 12;

struct Program {
    Program(console::Console& c, ProgramActions& a) : console(c), actions(a), slots(c) {}
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    console::Console& console;
    ProgramActions& actions;
    DisplayFlags display;
    ScreenSlots slots;
    NumberedTable<PanelRecord, kMenuCount> Menus;
    NumberedTable<std::string, kDocumentCount> DocumentNames;
    NumberedTable<HelpPage, kHelpPageCount> HelpPages;
    std::uint8_t MenuJump = 0;

    console::ScreenModel& Screen() { return console.Screen(); }
};

// The colours of the set the program draws in.
inline const Palette& PaletteOf(const Program& program) { return PaletteOf(program.display); }

}  // namespace kestravon::shell

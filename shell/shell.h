#pragma once
// One running program's shell: the console it draws on, the display flags, the screen
// slots and the tables loaded at start-up. Every operation of the shell works on it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "console/console.h"
#include "shell/display_flags.h"
#include "shell/help_page.h"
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

// A table numbered from 1 whose entries may be empty.
template <typename T, int N>
class NumberedTable {
  public:
    static constexpr int kSize = N;
    bool has(int number) const {
        return number >= 1 && number <= N && entries_[slot(number)].has_value();
    }
    T& operator[](int number) { return *entries_[slot(number)]; }
    const T& operator[](int number) const { return *entries_[slot(number)]; }
    void set(int number, T value) {
        if (number >= 1 && number <= N) entries_[slot(number)] = std::move(value);
    }
    void clear(int number) {
        if (number >= 1 && number <= N) entries_[slot(number)].reset();
    }
    void clearAll() {
        for (auto& entry : entries_) entry.reset();
    }

  private:
    static std::size_t slot(int number) { return static_cast<std::size_t>(number - 1); }
    std::array<std::optional<T>, N> entries_{};
};

struct Shell {
    Shell(console::Console& c, ProgramActions& a) : console(c), actions(a), slots(c) {}
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    console::Console& console;
    ProgramActions& actions;
    DisplayFlags display;
    ScreenSlots slots;
    NumberedTable<PanelRecord, kMenuCount> Menus;
    NumberedTable<std::string, kDocumentCount> DocumentNames;
    NumberedTable<HelpPage, kHelpPageCount> HelpPages;
    std::uint8_t MenuJump = 0;

    console::ScreenModel& screen() { return console.screen(); }
    bool mono() const { return display.monochromeSet(); }
};

// The colours of the set the program draws in.
inline const Palette& PaletteOf(const Shell& shell) { return PaletteOf(shell.display); }

}  // namespace kestravon::shell

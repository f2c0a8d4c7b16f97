#pragma once
// Numbered slots (1-25) that hold saved copies of the whole text screen, so a screen that
// opens over another can put back what lay beneath it.

#include <array>
#include <cstdint>
#include <memory>

#include "console/console.h"
#include "console/one_based.h"

namespace kestravon::shell {

class ScreenSlots {
  public:
    static constexpr int kSlotCount = 25;
    static constexpr std::uint8_t kNoSlot = 0;  // restoring it does nothing

    explicit ScreenSlots(console::Console& console) : console_(console) {}
    ~ScreenSlots() { EmptyAll(); }
    ScreenSlots(const ScreenSlots&) = delete;
    ScreenSlots& operator=(const ScreenSlots&) = delete;

    // Saves the screen into the lowest free slot and returns its number. Memory short:
    // returns 25 and saves nothing. Every slot full: returns kNoSlot and saves nothing.
    std::uint8_t SaveScreen();
    // Puts a saved screen back and frees its slot; an empty slot does nothing.
    void RestoreScreen(std::uint8_t slot);
    void EmptyAll();

    bool Full(std::uint8_t slot) const;
    bool AllFull() const;

  private:
    console::Console& console_;
    console::OneBasedArray<std::unique_ptr<console::ScreenBlock>, kSlotCount> slots_{};
};

struct Program;

// The running program's slots, as every screen saves and restores what lies beneath it.
std::uint8_t SaveScreen(Program& program);
void RestoreScreen(Program& program, std::uint8_t slot);

}  // namespace kestravon::shell

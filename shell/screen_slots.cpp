/*
 * Keeps copies of the whole text screen in numbered slots. Each filled slot is matched by one
 * kScreenBytes allocation on the console's heap, so saving, restoring and EmptyAll must always
 * change the two together.
 */
#include "shell/screen_slots.h"

#include <algorithm>

#include "shell/program.h"

namespace kestravon::shell {

std::uint8_t SaveScreen(Program& program) { return program.slots.SaveScreen(); }

void RestoreScreen(Program& program, std::uint8_t slot) { program.slots.RestoreScreen(slot); }

std::uint8_t ScreenSlots::SaveScreen() {
    if (console_.Heap().LargestFreeBlock() < console::kScreenBytes) return kSlotCount;
    for (std::uint8_t slot = 1; slot <= kSlotCount; ++slot) {
        if (!slots_[slot]) {
            console_.Heap().Allocate(console::kScreenBytes);
            slots_[slot] = std::make_unique<console::ScreenBlock>(console_.Screen().ReadBlock());
            return slot;
        }
    }
    // Every slot holds a screen: saving over one would lose another caller's screen, so
    // nothing is saved and the caller's restore does nothing.
    return kNoSlot;
}

void ScreenSlots::RestoreScreen(std::uint8_t slot) {
    // Makes kNoSlot, a number out of range and a second restore of the same slot harmless.
    if (!Full(slot)) return;
    console_.Screen().WriteBlock(*slots_[slot]);
    slots_[slot].reset();
    console_.Heap().Release(console::kScreenBytes);
}

// Runs from the destructor as well; the screens are dropped without being drawn, and only filled
// slots give heap back.
void ScreenSlots::EmptyAll() {
    for (auto& slot : slots_) {
        if (slot) {
            slot.reset();
            console_.Heap().Release(console::kScreenBytes);
        }
    }
}

bool ScreenSlots::Full(std::uint8_t slot) const {
    // The range is tested before the array is indexed, so 0 or 26 yields false without touching
    // slots_.
    return slot >= 1 && slot <= kSlotCount && slots_[slot] != nullptr;
}

bool ScreenSlots::AllFull() const {
    return std::ranges::all_of(slots_, [](const auto& slot) { return slot != nullptr; });
}

}  // namespace kestravon::shell

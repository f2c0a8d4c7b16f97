#include "shell/screen_slots.h"

namespace kestravon::shell {

std::uint8_t ScreenSlots::SaveScreen() {
    if (console_.heap().largestFreeBlock() < console::kScreenBytes) return kSlotCount;
    for (std::uint8_t slot = 1; slot <= kSlotCount; ++slot) {
        if (!slots_[slot]) {
            console_.heap().allocate(console::kScreenBytes);
            slots_[slot] =
                std::make_unique<console::ScreenBlock>(console_.screen().readBlock());
            return slot;
        }
    }
    // Every slot holds a screen: saving over one would lose another caller's screen, so
    // nothing is saved and the caller's restore does nothing.
    return kNoSlot;
}

void ScreenSlots::RestoreScreen(std::uint8_t slot) {
    if (!full(slot)) return;
    console_.screen().writeBlock(*slots_[slot]);
    slots_[slot].reset();
    console_.heap().release(console::kScreenBytes);
}

void ScreenSlots::emptyAll() {
    for (auto& slot : slots_) {
        if (slot) {
            slot.reset();
            console_.heap().release(console::kScreenBytes);
        }
    }
}

bool ScreenSlots::full(std::uint8_t slot) const {
    return slot >= 1 && slot <= kSlotCount && slots_[slot] != nullptr;
}

bool ScreenSlots::allFull() const {
    for (const auto& slot : slots_) {
        if (!slot) return false;
    }
    return true;
}

}  // namespace kestravon::shell

/*
 * Drives saving and restoring of screens, key flushing, the file-problem box, shadow cells and the
 * cursor switches directly, without running the whole program. Each test builds its own harness,
 * so slots, memory limit and typed keys start fresh. The slot tests put one character in the
 * top-left cell before a save and read it back after a restore, which tells whose screen is
 * showing.
 */
#include <gtest/gtest.h>

#include "shell/cursor_shape.h"
#include "shell/flush_keys.h"
#include "shell/frame.h"
#include "shell/message_box.h"
#include "shell/screen_slots.h"
#include "tests/shell/shell_harness.h"

namespace kestravon::shell {
namespace {

using testing::ShellHarness;

void Mark(ShellHarness& h, char ch) {
    h.console.Screen().GotoXy(1, 1);
    h.console.Screen().Write(std::string(1, ch));
}

TEST(ScreenSlots, SaveTakesTheLowestFreeSlotAndRestorePutsTheScreenBack) {
    ShellHarness h;
    Mark(h, '1');
    EXPECT_EQ(SaveScreen(h.program), 1);
    Mark(h, '2');
    EXPECT_EQ(SaveScreen(h.program), 2);
    Mark(h, '3');
    EXPECT_EQ(SaveScreen(h.program), 3);
    // A restore also empties its slot. That is why the next save gets 2 again while 3 is still
    // full, and why a second restore of 3 changes nothing.
    RestoreScreen(h.program, 2);
    EXPECT_EQ(h.Ch(1, 1), '2');
    Mark(h, '4');
    EXPECT_EQ(SaveScreen(h.program), 2);  // slots 1 and 3 full, 2 free
    Mark(h, 'x');
    RestoreScreen(h.program, 3);
    EXPECT_EQ(h.Ch(1, 1), '3');
    Mark(h, 'y');
    RestoreScreen(h.program, 3);  // the same slot again: nothing changes
    EXPECT_EQ(h.Ch(1, 1), 'y');
    RestoreScreen(h.program, 17);  // never used
    EXPECT_EQ(h.Ch(1, 1), 'y');
}

TEST(ScreenSlots, MemoryShortReturnsSlot25AndSavesNothing) {
    ShellHarness h;
    Mark(h, 'a');
    // One byte less than a single screen needs, so the save fails although slots are free.
    h.console.Heap().SetTotal(console::kScreenBytes - 1);
    EXPECT_EQ(SaveScreen(h.program), 25);
    EXPECT_FALSE(h.program.slots.Full(25));
    Mark(h, 'b');
    RestoreScreen(h.program, 25);  // empty: the screen is simply not put back
    EXPECT_EQ(h.Ch(1, 1), 'b');
}

TEST(ScreenSlots, WhenMemoryRunsShortWhileSlot25IsInUseItsNumberIsAnOrdinarySlot) {
    ShellHarness h;
    for (int slot = 1; slot <= 24; ++slot) ASSERT_EQ(SaveScreen(h.program), slot);
    Mark(h, 'o');
    ASSERT_EQ(SaveScreen(h.program), 25);                   // another caller's screen
    h.console.Heap().SetTotal(25 * console::kScreenBytes);  // nothing left over
    Mark(h, 'n');
    // All 25 slots are full here too, yet the answer is 25 and not kNoSlot: the memory shortage is
    // decided before the search for a free slot.
    EXPECT_EQ(SaveScreen(h.program), 25);  // memory short
    RestoreScreen(h.program, 25);          // puts the other caller's screen back
    EXPECT_EQ(h.Ch(1, 1), 'o');
    EXPECT_FALSE(h.program.slots.Full(25));
}

TEST(ScreenSlots, AllSlotsFullSavesNothingAndRestoringThatNumberDoesNothing) {
    ShellHarness h;
    for (int slot = 1; slot <= 25; ++slot) ASSERT_EQ(SaveScreen(h.program), slot);
    EXPECT_TRUE(h.program.slots.AllFull());
    Mark(h, 'z');
    const std::uint8_t slot = SaveScreen(h.program);
    EXPECT_EQ(slot, ScreenSlots::kNoSlot);
    // A caller may pass on whatever number the save gave it, so kNoSlot has to be harmless here.
    RestoreScreen(h.program, slot);
    EXPECT_EQ(h.Ch(1, 1), 'z');
    EXPECT_TRUE(h.program.slots.Full(25));  // nobody's screen was lost
}

TEST(ScreenServices, FlushKeysWaitsForOneKeyAndSwallowsWhatWasTypedAhead) {
    ShellHarness h;
    // The braces make Up and x arrive together, while y comes only at the next wait. One flush
    // must take the whole group and leave y.
    h.backend.Type("{<Up>x}y");
    FlushKeys(h.program);
    EXPECT_FALSE(h.console.KeyPressed());
    EXPECT_EQ(h.console.ReadKey(), 'y');
}

TEST(ScreenServices, AMessageTooLongForTheBoxIsBrokenAtASpaceAndNothingIsCut) {
    ShellHarness h;
    h.backend.Type("x");
    ShowFileProblem(h.program, "self.ref",
                    "record 1 names part family 255, which CWLSSGBT.dat does not hold, and "
                    "nothing of the message is lost");
    const auto& frames = h.backend.Frames();
    ASSERT_FALSE(frames.empty());
    // The last presented frame still holds the box, while h.Row at the end reads the program's own
    // screen, where the box is already gone.
    const console::Frame& shown = frames.back();
    int first = 0;
    // Rows count from 1, so 0 can stand for "not found", and the loop stops at the first match.
    for (int row = 1; row <= console::kRows && first == 0; ++row) {
        if (shown.RowText(row).find("self.ref: record 1") != std::string::npos) first = row;
    }
    ASSERT_NE(first, 0);
    // "hold," would end in column 75 of the text: the line ends before the word.
    EXPECT_NE(shown.RowText(first).find("CWLSSGBT.dat does not "), std::string::npos)
        << shown.RowText(first);
    EXPECT_NE(shown.RowText(first + 1).find(" hold, and nothing of the message is lost "),
              std::string::npos)
        << shown.RowText(first + 1);
    EXPECT_EQ(h.Row(first).find("self.ref"), std::string::npos) << "the screen is put back";
}

TEST(ScreenServices, DrawShadowWritesTwoShadeCellsAndKeepsTheAttribute) {
    ShellHarness h;
    h.console.Screen().GotoXy(10, 3);
    // Differs from the shadow's 0x08, so the later check can tell that the attribute was put back.
    h.console.Screen().SetAttribute(0x1E);
    DrawShadow(h.program);
    EXPECT_EQ(h.Ch(10, 3), 0xB1);
    EXPECT_EQ(h.Ch(11, 3), 0xB1);
    EXPECT_EQ(h.Attr(11, 3), 0x08);
    EXPECT_EQ(h.console.Screen().Attribute(), 0x1E);
    EXPECT_EQ(h.console.Screen().WhereX(), 12);
}

TEST(ScreenServices, CursorShapesFollowTheAdapterNotForceMono) {
    // A colour adapter with ForceMono set, the pair in which the two flags disagree.
    ShellHarness colourForced(false, true);
    CursorOff(colourForced.program);
    EXPECT_FALSE(colourForced.console.CursorVisible());
    CursorOn(colourForced.program);
    EXPECT_TRUE(colourForced.console.CursorVisible());

    ShellHarness mono(true);
    CursorOff(mono.program);
    EXPECT_FALSE(mono.console.CursorVisible());
    CursorOn(mono.program);
    EXPECT_TRUE(mono.console.CursorVisible());
}

}  // namespace
}  // namespace kestravon::shell

/*
 * Runs ShowDocument on small documents in the harness's catalog and checks the text screen, the
 * window and the keys it leaves behind. Keys are scripted before the call, because the viewer
 * reads them while it runs. Afterwards the tests look at the final screen, or at the recorded
 * frames for anything that was cleared or closed again. In the documents 0xDF starts emphasis,
 * 0xDE breaks the page, and 0x1A and 0x1B end the text, the latter without waiting for a key.
 */
#include "shell/document_viewer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/shell/shell_harness.h"
#include "tests/support/ordinary_file_access.h"

namespace kestravon::shell {
namespace {

using testing::ShellHarness;

// 29 characters with the two guillemets, which are single bytes here. Centred on the row they fill
// columns 26 to 54, hence substr(25, 29) in the checks.
const std::string kPrompt = "\xAE Press any key to continue \xAF";

// Frames in which the page-break or closing prompt stood on row 24.
int PromptFrames(const ShellHarness& h) {
    int count = 0;
    for (const auto& frame : h.backend.Frames()) {
        if (frame.RowText(24).substr(25, 29) == kPrompt) ++count;
    }
    return count;
}

TEST(ShowDocument, EmphasisIsWordByWordAndCarriesAcrossALineEnd) {
    for (bool mono : {false, true}) {
        ShellHarness h(false, mono);
        // Each 0xDF takes no cell and emphasises up to the next space. "long" is followed by a
        // line end instead, so the emphasis runs on through "word" and stops at the space in
        // column 5.
        h.catalog.WriteText("e.doc", "\xDFNew \xDFPro are \xDFlong\r\nword end");
        h.backend.Type("x");
        ShowDocument(h.program, "e.doc");
        const std::uint8_t normal = mono ? 0x07 : 0x1B;
        const std::uint8_t emphasis = mono ? 0x0F : 0x1F;
        EXPECT_EQ(h.Row(1).substr(0, 17), "New Pro are long ");
        EXPECT_EQ(h.Attr(1, 1), emphasis);   // N
        EXPECT_EQ(h.Attr(4, 1), normal);     // the space
        EXPECT_EQ(h.Attr(5, 1), emphasis);   // P
        EXPECT_EQ(h.Attr(9, 1), normal);     // a of "are"
        EXPECT_EQ(h.Attr(13, 1), emphasis);  // l of "long"
        EXPECT_EQ(h.Row(2).substr(0, 8), "word end");
        EXPECT_EQ(h.Attr(1, 2), emphasis);  // still emphasised on the next line
        EXPECT_EQ(h.Attr(6, 2), normal);
        EXPECT_EQ(h.Row(24).substr(25, 29), kPrompt);  // closing prompt
        EXPECT_EQ(h.Attr(26, 24), mono ? 0x07 : 0x1B);
        // The window ends at row 24 and stays set after the return.
        EXPECT_EQ(h.console.Screen().TextWindow(), (console::Window{1, 1, 80, 24}));
        EXPECT_EQ(h.backend.KeysLeft(), 0u);  // the closing prompt took the key
    }
}

TEST(ShowDocument, PageBreakPromptsClearsAndUsesTheAfterBreakAttribute) {
    for (bool mono : {false, true}) {
        ShellHarness h(false, mono);
        // The literal is split after \xDE because the "a" of "after" would otherwise be read as
        // one more hex digit.
        h.catalog.WriteText("p.doc",
                            "page one\xDE"
                            "after break\x1A"
                            "not read");
        // The braces type a and b together, so b is already waiting when a ends the break. If it
        // were not discarded, it would answer the closing prompt and c would be left over.
        h.backend.Type("{ab}c");  // a ends the break (b is discarded), c the closing prompt
        ShowDocument(h.program, "p.doc");
        EXPECT_EQ(PromptFrames(h), 2);
        // The frame shown while the break waited: page one with the prompt in 0x1F/0x07.
        const auto& first = h.backend.Frames().front();
        EXPECT_EQ(first.RowText(1).substr(0, 8), "page one");
        EXPECT_EQ(first.AttrAt(26, 24), mono ? 0x07 : 0x1F);
        // After the break: the window cleared, the first word in the after-break attribute.
        EXPECT_EQ(h.Row(1).substr(0, 12), "after break ");
        // Only monochrome tells the first word from the rest: "after" is 0x0F and "break", from
        // column 7, is 0x07. In colour both are 0x1B.
        EXPECT_EQ(h.Attr(1, 1), mono ? 0x0F : 0x1B);
        EXPECT_EQ(h.Attr(7, 1), mono ? 0x07 : 0x1B);
        EXPECT_EQ(h.Row(1).find("not read"), std::string::npos);
        EXPECT_EQ(h.backend.KeysLeft(), 0u);
    }
}

// An extended key arrives as two codes, 0 and then the scan code. The prompt takes the 0, so the
// 80 of Down is still there for the next reader.
TEST(ShowDocument, TheClosingPromptReadsOneCodeSoAnExtendedKeyLeavesItsScanCode) {
    ShellHarness h;
    h.catalog.WriteText("s.doc", "text");
    h.backend.Type("<Down>");
    ShowDocument(h.program, "s.doc");
    ASSERT_TRUE(h.console.KeyPressed());
    EXPECT_EQ(h.console.ReadKey(), 80);
}

TEST(ShowDocument, EscEndsWithoutWaitingAndIsNotDrawn) {
    ShellHarness h;
    h.catalog.WriteText("x.doc", "short\x1Bnever shown");
    h.backend.Type("k");
    ShowDocument(h.program, "x.doc");
    EXPECT_EQ(h.Row(1).substr(0, 6), "short ");
    EXPECT_EQ(h.Row(24).substr(25, 29), kPrompt);
    EXPECT_EQ(h.backend.KeysLeft(), 1u);  // no key was read
}

TEST(ShowDocument, BackspaceStopsAtTheLeftEdgeAndBellBeeps) {
    ShellHarness h;
    // Traced: "ab", two steps back, X gives "Xb"; one back, Y gives "Yb"; of the next three only
    // one can move, and Z gives "Zb". Backspace moves without erasing, so the b survives.
    h.catalog.WriteText("b.doc", "ab\b\bX\bY\b\b\bZ\a");
    h.backend.Type("k");
    ShowDocument(h.program, "b.doc");
    EXPECT_EQ(h.Row(1).substr(0, 2), "Zb");
    EXPECT_EQ(h.backend.Beeps(), 1);
}

TEST(ShowDocument, AContinuousDocumentScrollsAndOnlyTheClosingPromptWaits) {
    ShellHarness h;
    std::string text;
    for (int i = 1; i <= 30; ++i) text += "line " + std::to_string(i) + "\r\n";
    h.catalog.WriteText("long.doc", text);
    h.catalog.WriteText("keep", "");
    // Row 25 lies below the viewer's window, so scrolling must not move it.
    h.console.Screen().GotoXy(1, 25);
    h.console.Screen().Write("row 25 stays");
    h.backend.Type("k");
    ShowDocument(h.program, "long.doc");
    EXPECT_EQ(h.backend.Frames().size(), 1u);
    EXPECT_EQ(h.Row(1).substr(0, 7), "line 8 ");  // 30 lines and the last line feed
    EXPECT_EQ(h.Row(23).substr(0, 7), "line 30");
    EXPECT_EQ(h.Row(25).substr(0, 12), "row 25 stays");
}

// No keys are scripted, as none of these names may lead to a prompt. The window must still be the
// default one, so the viewer has to give up before it sets its own.
TEST(ShowDocument, AMissingDocumentLeavesScreenAndWindowUntouched) {
    ShellHarness h;
    const auto before = h.console.Screen().ReadBlock();
    ShowDocument(h.program, "missing.doc");
    ShowDocument(h.program, "");
    ShowDocument(h.program, "../etc/passwd");
    EXPECT_EQ(h.console.Screen().ReadBlock(), before);
    EXPECT_EQ(h.console.Screen().TextWindow(), console::Window{});
}

// Searches all the recorded frames because a message box may be gone from the final screen.
bool AnyFrameShows(const ShellHarness& h, std::string_view text) {
    for (const auto& frame : h.backend.Frames()) {
        for (int row = 1; row <= 25; ++row) {
            if (frame.RowText(row).find(text) != std::string::npos) return true;
        }
    }
    return false;
}

TEST(ShowDocument, ADocumentWhoseReadsFailIsReportedByName) {
    ShellHarness h;
    // Reading the start of a process's memory file fails with an I/O error.
    std::filesystem::create_symlink("/proc/self/mem", h.catalog.Dir() / "broken.doc");
    h.backend.Type("kk");
    ShowDocument(h.program, "broken.doc");
    EXPECT_TRUE(AnyFrameShows(h, "broken.doc: the document could not be read to its end"));
    EXPECT_EQ(h.backend.KeysLeft(), 0u);  // closing prompt, then the message box
}

TEST(ShowDocument, ADocumentThatCannotBeOpenedIsReportedByName) {
    ShellHarness h;
    h.catalog.WriteText("locked.doc", "secret");
    std::filesystem::permissions(h.catalog.Dir() / "locked.doc", std::filesystem::perms::none);
    h.backend.Type("k");
    // Root ignores permission bits, so mode none alone would not make the open fail in a test run
    // as root. The guard must live until ShowDocument returns.
    const testing::OrdinaryFileAccess asAUser;
    ShowDocument(h.program, "locked.doc");
    EXPECT_TRUE(AnyFrameShows(h, "locked.doc: the document cannot be opened"));
}

}  // namespace
}  // namespace kestravon::shell

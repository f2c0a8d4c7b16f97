#include "mailform/form_editor.h"

#include <gtest/gtest.h>

#include "shell/screen_writing.h"
#include "tests/mailform/form_harness.h"

namespace kestravon::mailform {
namespace {

using testing::FormHarness;

// Fields 1 (width 6, column 10) and 2 (width 4, column 25) on row 2, field 3 (width 3,
// column 9) on row 3; the print-only line is not shown and holds no field.
constexpr std::string_view kTemplate =
    "Name: ______  Phone: ____\r\n"
    "Zip: ___\r\n"
    "^ office use ____\r\n";

std::vector<std::string> Entries(const MailForm& form) {
    std::vector<std::string> texts;
    for (const auto& field : form.FormFields) texts.push_back(field.FieldText);
    return texts;
}

// Loads the template and edits from field 1 with the keys; false when the keys ran out.
bool Edit(FormHarness& h, MailForm& form, std::string_view keys) {
    h.catalog.WriteText("mail.Doc", kTemplate);
    if (!LoadForm(h.program, form)) return false;
    h.backend.Type(keys);
    try {
        EditFormFields(h.program, form, 1);
    } catch (const console::ProgramExit&) {
        return false;
    }
    return true;
}

TEST(EditFormFields, KeysAndTheEntriesTheyLeave) {
    struct Case {
        std::string name;
        std::string keys;
        std::vector<std::string> entries;
        bool fieldFullNotice = false;
    };
    const Case cases[] = {
        {"two fields on one line, Enter moves on", "Ann<Enter>55<Esc>", {"Ann", "55", ""}},
        {"typing to the end moves on, lower case kept", "abcDEFgh<Esc>", {"abcDEF", "gh", ""}},
        {"Backspace in an empty field 1 stays there", "<BS>x<Esc>", {"x", "", ""}},
        {"Backspace in an empty field goes back, entry kept",
         "ab<Enter><BS><BS>c<Esc>",
         {"ac", "", ""}},
        {"Left is Backspace", "ab<Left>c<Esc>", {"ac", "", ""}},
        {"an extended key whose second code is 27 ends like Esc", "a<#0-27>", {"a", "", ""}},
        {"Right appends spaces, trimmed on leaving",
         "a<Right><Right>b<Enter><Right><Right><Enter><Esc>",
         {"a  b", "", ""}},
        {"Right filling a field moves on", "<Down>ab<Right><Right>z<Esc>", {"", "ab", "z"}},
        {"Right on a full field moves on", "abcdef<Up><Right>q<Esc>", {"abcdef", "q", ""}, true},
        {"refused characters", "a_:;\"'+<Tab>b<Esc>", {"ab", "", ""}},
        {"the accepted punctuation, each field full in turn",
         ".,\\/=-!@#$%^&",
         {".,\\/=-", "!@#$", "%^&"}},
        {"Home and End", "<End>z<Home>y<Esc>", {"y", "", "z"}},
        {"Up stops at field 1", "<Up><Up>q<Esc>", {"q", "", ""}},
        {"Down past the last field ends editing", "<End>x<Down>", {"", "", "x"}},
        {"Enter on the last field ends editing", "<End><Enter>", {"", "", ""}},
        {"a full field: the notice, then Backspace shortens it",
         "abcdef<Up><BS><Esc>",
         {"abcde", "", ""},
         true},
        {"a full field: the notice, then Enter moves on",
         "abcdef<Up><Enter>x<Esc>",
         {"abcdef", "x", ""},
         true},
        {"a full field: a typed character is ignored",
         "abcdef<Up>z<BS><Esc>",
         {"abcde", "", ""},
         true},
        {"keys that are not handled", "a<PgDn><Ins><F5>b<Esc>", {"ab", "", ""}},
    };
    for (const auto& c : cases) {
        FormHarness h;
        MailForm form;
        ASSERT_TRUE(Edit(h, form, c.keys)) << c.name << ": the keys ran out";
        EXPECT_EQ(Entries(form), c.entries) << c.name;
        EXPECT_EQ(h.Shown("Help 22"), c.fieldFullNotice) << c.name;
        EXPECT_EQ(h.backend.KeysLeft(), 0u) << c.name;
    }
}

TEST(EditFormFields, EscOnAFullFieldShowsTheNoticeAndLeavesTheNextKeyForTheMenu) {
    FormHarness h;
    MailForm form;
    ASSERT_TRUE(Edit(h, form, "abcdef<Up><Esc>k"));
    EXPECT_EQ(Entries(form), (std::vector<std::string>{"abcdef", "", ""}));
    // Once after Up, once more after Esc; the key that ended the wait is still there.
    EXPECT_EQ(h.FramesShowing("Help 22"), 2);
    ASSERT_TRUE(h.console.KeyPressed());
    EXPECT_EQ(h.console.ReadKey(), 'k');
    EXPECT_EQ(h.Attr(10, 2), shell::PaletteOf(h.program).formField.entry);  // drawn as not current
}

TEST(EditFormFields, F1ShowsTheFormHelpUntilAKeyAndPutsTheScreenBack) {
    FormHarness h;
    MailForm form;
    ASSERT_TRUE(Edit(h, form, "a<F1>z<Esc>"));
    EXPECT_TRUE(h.Shown("Help 10"));
    EXPECT_EQ(Entries(form), (std::vector<std::string>{"a", "", ""}));  // z only closed it
}

TEST(EditFormFields, TheCurrentFieldItsBlockAndTheRepairedUnderscore) {
    for (bool mono : {false, true}) {
        FormHarness h(mono);
        MailForm form;
        ASSERT_TRUE(Edit(h, form, "Ab<BS><Enter><Esc>"));
        const auto& frames = h.backend.Frames();
        // One frame while waiting for each key: before A, after A, b, Backspace, Enter.
        ASSERT_EQ(frames.size(), 5u);
        const auto& start = frames[0];
        EXPECT_EQ(start.CharAt(10, 2), 0xDC);
        EXPECT_EQ(start.AttrAt(10, 2), shell::PaletteOf(h.program).formField.current);
        EXPECT_EQ(start.CharAt(11, 2), '_');
        EXPECT_EQ(start.AttrAt(11, 2), shell::PaletteOf(h.program).formField.underscore);

        const auto& typed = frames[2];  // "Ab"
        EXPECT_EQ(typed.RowText(2).substr(9, 4), "Ab\xDC_");
        EXPECT_EQ(typed.AttrAt(10, 2), shell::PaletteOf(h.program).formField.current);
        EXPECT_EQ(typed.AttrAt(12, 2), shell::PaletteOf(h.program).formField.current);
        EXPECT_EQ(typed.AttrAt(13, 2), shell::PaletteOf(h.program).formField.underscore);

        const auto& shortened = frames[3];  // the block moved back, its old cell repaired
        EXPECT_EQ(shortened.RowText(2).substr(9, 4), "A\xDC__");
        EXPECT_EQ(shortened.AttrAt(12, 2), shell::PaletteOf(h.program).formField.underscore);

        const auto& next = frames[4];  // field 1 not current, field 2 current
        EXPECT_EQ(next.RowText(2).substr(9, 6), "A_____");
        EXPECT_EQ(next.AttrAt(10, 2), shell::PaletteOf(h.program).formField.entry);
        EXPECT_EQ(next.AttrAt(11, 2), shell::PaletteOf(h.program).formField.underscore);
        EXPECT_EQ(next.CharAt(25, 2), 0xDC);
    }
}

TEST(LoadForm, ThePanelShowsTheScreenLinesWithEmptyFieldsInBothColourSets) {
    for (bool mono : {false, true}) {
        FormHarness h(mono);
        h.catalog.WriteText("mail.Doc", kTemplate);
        MailForm form;
        ASSERT_TRUE(LoadForm(h.program, form));
        const std::uint8_t frame = mono ? 0x70 : 0x5E;
        EXPECT_EQ(h.Ch(2, 1), 0xC9);
        EXPECT_EQ(h.Attr(2, 1), frame);
        EXPECT_NE(h.Row(1).find(" Mail/Fax Information Form "), std::string::npos);
        EXPECT_EQ(h.Row(2).substr(3, 25), "Name: ______  Phone: ____");
        EXPECT_EQ(h.Attr(4, 2), frame);
        EXPECT_EQ(h.Row(3).substr(3, 8), "Zip: ___");
        // Two screen lines: the separator, the information line, the bottom frame.
        EXPECT_EQ(h.Ch(2, 4), 0xCC);
        EXPECT_EQ(h.Row(5).substr(3, 71),
                  "Type entries, ENTER, ARROW keys, END, HOME, ESC for Menu, F1 for Helper");
        EXPECT_EQ(h.Ch(2, 6), 0xC8);
        EXPECT_EQ(h.Row(7).find("office"), std::string::npos);
        for (int column : {10, 15, 25, 28}) {
            EXPECT_EQ(h.Attr(column, 2), shell::PaletteOf(h.program).formField.underscore)
                << column;
        }
        EXPECT_EQ(h.Attr(9, 3), shell::PaletteOf(h.program).formField.underscore);
        EXPECT_FALSE(h.program.Menus.Has(kFormPanelSlot));  // the scratch slot is free again
        EXPECT_EQ(form.FormLineCount(), 3u);
        EXPECT_EQ(form.FormFieldCount(), 3u);
        EXPECT_EQ(form.FormLines[2], "^ office use ____");
    }
}

// lines screen lines as wide as the form shows them (73), each ending in a field of 3 at
// columns 74-76, then a print-only line.
std::string FullWidthTemplate(int lines) {
    std::string text;
    for (int i = 1; i <= lines; ++i) text += "Line " + std::string(64, '.') + " ___\r\n";
    return text + "^ printed only\r\n";
}

constexpr std::string_view kCopyright = "(c) copyright line";

// The screen as the form finds it after the notice: the copyright line on row 25 and the
// text window rows 1-24.
void AsAfterTheNotice(FormHarness& h) {
    shell::WriteAt(h.program, 1, 25, 0x1F, kCopyright);
    h.console.Screen().SetWindow(1, 1, console::kColumns, 24);
}

bool RowShowsCopyright(const console::Frame& frame) {
    return frame.RowText(25) ==
               std::string(kCopyright) + std::string(80 - kCopyright.size(), ' ') &&
           frame.AttrAt(1, 25) == 0x1F;
}

TEST(LoadForm, AFormOfUpToTwentyLinesOpensAboveTheCopyrightLine) {
    for (const int lines : {19, 20, 21}) {
        SCOPED_TRACE(lines);
        FormHarness h;
        h.catalog.WriteText("mail.Doc", FullWidthTemplate(lines));
        AsAfterTheNotice(h);
        const auto row25 = h.console.Screen().ReadBlock();
        h.backend.Type("x");  // closes the message of a refused template
        MailForm form;
        const bool opened = LoadForm(h.program, form);
        EXPECT_EQ(h.Row(25).substr(0, kCopyright.size()), kCopyright);
        for (int column = 1; column <= console::kColumns; ++column) {
            const std::size_t at = console::CellIndex(column, 25) * 2;
            ASSERT_EQ(h.Ch(column, 25), row25[at]) << column;
            ASSERT_EQ(h.Attr(column, 25), row25[at + 1]) << column;
        }
        EXPECT_EQ(h.console.Screen().TextWindow(), (console::Window{1, 1, console::kColumns, 24}));
        if (lines > 20) {
            EXPECT_FALSE(opened);
            EXPECT_TRUE(h.Shown("21 lines are shown; at most 20 fit on the screen"));
            continue;
        }
        ASSERT_TRUE(opened);
        const int bottom = lines + 4;  // title row 1, lines, separator, information line
        EXPECT_EQ(h.Ch(2, 1), 0xC9);   // the title row stays where it was drawn
        EXPECT_EQ(h.Row(2).substr(3, 5), "Line ");
        EXPECT_EQ(h.Ch(2, bottom - 2), 0xCC);  // separator
        EXPECT_EQ(h.Ch(2, bottom), 0xC8);      // bottom frame
        EXPECT_EQ(h.Ch(78, bottom), 0xBC);
        for (int row = 2; row <= bottom; ++row) {  // the shadow beside the box, every row
            EXPECT_EQ(h.Ch(79, row), 0xB1) << row;
            EXPECT_EQ(h.Ch(80, row), 0xB1) << row;
        }
        if (bottom < 24) {
            EXPECT_EQ(h.Row(24).substr(3, 77), std::string(77, '\xB1'));  // the shadow below
        }
        EXPECT_EQ(h.Attr(76, lines + 1),
                  shell::PaletteOf(h.program).formField.underscore);  // the last field
        EXPECT_EQ(form.FormFieldCount(), static_cast<std::size_t>(lines));
    }
}

TEST(RunMailForm, AFormOfTwentyLinesIsTypedIntoAndPrinted) {
    FormHarness h;
    h.catalog.WriteText("mail.Doc", FullWidthTemplate(20));
    AsAfterTheNotice(h);
    // End: the last field, on row 21; filled, it ends editing. Print, then leave.
    ASSERT_TRUE(h.RunForm("<End>abc<Enter><End><Enter>"));
    bool typed = false;
    for (const auto& frame : h.backend.Frames()) {
        EXPECT_TRUE(RowShowsCopyright(frame));
        typed = typed || frame.RowText(21).substr(73, 3) == "abc";
    }
    EXPECT_TRUE(typed);
    const std::string printed = h.Printout();
    EXPECT_NE(printed.find("Line " + std::string(64, '.') + " abc\r\n^ printed only\r\n"),
              std::string::npos)
        << printed;
}

}  // namespace
}  // namespace kestravon::mailform

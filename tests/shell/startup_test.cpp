// Whole-program runs on the headless back-end: the opening sequence, the terms prompt,
// pictures and the quit path.

#include "shell/startup.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "shell/document_viewer.h"
#include "shell/picture_file.h"
#include "shell/pictures.h"
#include "tests/shell/shell_harness.h"
#include "tests/support/headless_run.h"
#include "tests/support/table_case.h"

namespace kestravon::shell {
namespace {

using testing::FixtureCatalog;
using testing::HelpPage;
using testing::Panel;

// Writes a complete set of files that passes the start-up checks, so a test can spoil one of them
// and know the cause. The number beside an item selects its action: 2 and 3 open the menu of that
// number, 201 shows the logo and 255 quits.
void WriteCatalog(const FixtureCatalog& catalog) {
    catalog.WriteMenus({
        Panel("Main", 1, 1, {{"Catalog", 2}, {"Logo", 201}, {"Quit", 255}}),
        Panel("Catalog", 5, 6, {{"Deeper", 3}, {"Exit", 254}}),
        Panel("Deeper", 20, 9, {{"Quit now", 255}, {"Back", 254}}),
    });
    // One document name to a line, and the position gives the number: Notice.Doc is document 1.
    catalog.WriteText("ts.scr", "Notice.Doc\r\n");
    // Every page a screen of the program shows by number.
    auto pages = testing::NumberedHelpPages(22);
    // The vector counts from 0 and pages from 1, so index 11 is page 12, the farewell, and index
    // 12 is page 13, the welcome page.
    pages[11] = HelpPage("Goodbye", {"Thank you for using the catalog."});
    pages[12] = HelpPage("Welcome", {"Choose from the menu above."});
    catalog.WriteHelp(pages);
    catalog.WriteText("Notice.Doc", "NOTICE: terms of use\r\n");
    console::CgaImage image;
    // A line of colour 3 across the whole width at y = 100, which gives a test a pixel to
    // recognise the picture by.
    for (int x = 0; x < 320; ++x) image.SetPixel(x, 100, 3);
    const auto bytes = PictureFile::FileFor(image);
    catalog.WriteBytes("Vorlan.pic", bytes);
    catalog.WriteBytes("VESKlogo.pic", bytes);
}

// One run of the whole program over its own catalog. The constructor already writes the files, so
// a test changes or removes them between construction and Go. The frames, delays and unread keys
// stay in the back-end afterwards for the checks.
struct ProgramRun {
    FixtureCatalog catalog;
    console::HeadlessBackend backend;
    console::ProgramExit exit;

    explicit ProgramRun(std::string_view keys, bool monoDisplay = false)
        : backend(keys, monoDisplay) {
        WriteCatalog(catalog);
    }
    void Go(std::vector<std::string> arguments = {}) {
        exit = testing::RunProgram(backend, catalog.Dir(), std::move(arguments)).exit;
    }
    // Counts presented frames that are pictures, whichever picture they show. Both picture files
    // hold the same bytes, so the image cannot tell them apart.
    int PictureFrames() const {
        int count = 0;
        for (const auto& frame : backend.Frames()) count += frame.picture ? 1 : 0;
        return count;
    }
    // Gives the earliest text frame with the text in that row, or null if there is none, so
    // callers assert on the pointer first. Picture frames are passed over. The result points into
    // the back-end's frames and must not outlive the run.
    const console::Frame* FrameShowing(int row, std::string_view text) const {
        for (const auto& frame : backend.Frames()) {
            if (!frame.picture && frame.RowText(row).find(text) != std::string::npos) {
                return &frame;
            }
        }
        return nullptr;
    }
};

// Only the first character of an argument counts, in either case, so "/m" and "-m" fail. The case
// with "x" before "m" shows that the search goes beyond the first argument, and the empty string
// that an argument may have no first character.
TEST(MonochromeArgument, AnyArgumentBeginningWithM) {
    const testing::Case<std::vector<std::string_view>, bool> cases[] = {
        {{"m"}, true},   {{"M"}, true},   {{"mono"}, true}, {{"Monochrome"}, true},
        {{"/m"}, false}, {{"-m"}, false}, {{"am"}, false},  {{"x", "m"}, true},
        {{}, false},     {{""}, false},
    };
    for (const auto& c : cases) {
        testing::ShellHarness h;
        h.program.display.ForceMono = !c.expected;  // InitDisplayMode sets it either way
        InitDisplayMode(h.program, c.input);
        EXPECT_EQ(h.program.display.ForceMono, c.expected)
            << (c.input.empty() ? "(none)" : c.input.back());
        EXPECT_FALSE(h.program.display.MonoDisplay);
    }
    // The adapter and the argument are kept in separate flags: a monochrome display without
    // arguments sets MonoDisplay and leaves ForceMono off.
    testing::ShellHarness mono(true);
    InitDisplayMode(mono.program, {});
    EXPECT_TRUE(mono.program.display.MonoDisplay);
    EXPECT_FALSE(mono.program.display.ForceMono);
}

TEST(OpeningSequence, PictureNoticeTermsWelcomeTitleAndTopMenu) {
    ProgramRun run("xy<F7>");  // a key for the picture, one for the notice
    run.Go();
    // The key script ran dry while the program was waiting for a key. This is how these tests tell
    // that the top menu was reached and the program did not end by itself.
    EXPECT_TRUE(run.exit.outOfKeys);
    ASSERT_TRUE(run.backend.Frames().front().picture);  // the manufacturer picture first
    EXPECT_EQ(run.backend.Frames().front().image.Pixel(5, 100), 3);
    const auto* notice = run.FrameShowing(24, "Press [F7]");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->RowText(1).substr(0, 20), "NOTICE: terms of use");
    // Offsets in the row text count from 0 and columns from 1, so offset 5 is column 6, the cell
    // whose attribute is checked next.
    EXPECT_EQ(notice->RowText(24).substr(5, 69),
              "Press [F7] if you accept these terms, or any other key to exit to DOS");
    EXPECT_EQ(notice->AttrAt(6, 24), 0x4E);
    EXPECT_EQ(notice->RowText(25).substr(8, 62), std::string(kCopyrightLine));
    EXPECT_FALSE(notice->cursor.visible);

    const auto& last = run.backend.LastFrame();  // waiting in the top menu
    EXPECT_EQ(last.RowText(1).substr(5, 68), std::string(kTitleLine));
    EXPECT_EQ(last.AttrAt(6, 1), 0x0F);
    EXPECT_EQ(last.CharAt(1, 2), 0xDA);  // item 1 boxed on the bar
    EXPECT_NE(last.RowText(13).find("Welcome"), std::string::npos);
    EXPECT_EQ(last.AttrAt(40, 13), 0x1E);
    EXPECT_EQ(last.RowText(25).substr(8, 62), std::string(kCopyrightLine));
    EXPECT_FALSE(last.cursor.visible);
}

TEST(OpeningSequence, MonochromeShowsNoPictureAndUsesTheMonochromeAttributes) {
    for (bool monoDisplay : {false, true}) {
        ProgramRun run("y<F7>", monoDisplay);  // no picture to end
        // The two ways into monochrome: a monochrome adapter without arguments, or a colour
        // adapter with the argument "mono". Both must give the same screens.
        run.Go(monoDisplay ? std::vector<std::string>{} : std::vector<std::string>{"mono"});
        EXPECT_EQ(run.PictureFrames(), 0);
        const auto* notice = run.FrameShowing(24, "Press [F7]");
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->AttrAt(1, 1), 0x07);
        EXPECT_EQ(notice->AttrAt(6, 24), 0x70);
        const auto& last = run.backend.LastFrame();
        EXPECT_EQ(last.AttrAt(40, 13), 0x0F);  // the welcome page, imposed white on black
    }
}

TEST(AcceptTerms, OnlyF7AcceptsAndKeysTypedDuringTheNoticeAreDiscarded) {
    // In each script x ends the picture and y the notice, so what follows answers the prompt.
    // Shift and Alt give F7 other codes, which therefore refuse.
    const testing::Case<const char*, bool> cases[] = {
        {"xy<F7>", true},
        {"xy<S-F7>", false},
        {"xy<A-F7>", false},
        {"xyA", false},
        {"xy<Esc>", false},
        {"xy<F8>", false},
        // Only the first two codes count: F7 pressed together with another key accepts.
        {"xy{<F7>a}", true},
    };
    for (const auto& c : cases) {
        ProgramRun run(c.input);
        run.Go();
        // Acceptance leads on to the top menu, where the keys run out. Refusal ends the program
        // itself with code 0, before the script is missed.
        if (c.expected) {
            EXPECT_TRUE(run.exit.outOfKeys) << c.input;
        } else {
            EXPECT_FALSE(run.exit.outOfKeys) << c.input;
            EXPECT_EQ(run.exit.code, 0) << c.input;
        }
    }
    // F7 typed ahead while the notice was shown does not answer the prompt.
    testing::ShellHarness h;
    h.backend.Type("{<F7>}A");
    h.console.KeyPressed();  // nothing yet: keys come when the program waits
    h.console.WaitForKey();  // the F7 is now pending, as if typed during the notice
    // Code 0 shows that the pending F7 was thrown away and A was taken as the answer. Had F7
    // counted, AcceptTerms would have returned and ExpectExit would have reported a failure.
    const auto exit = h.ExpectExit([&] { AcceptTerms(h.program); });
    EXPECT_EQ(exit.code, 0);
}

TEST(AcceptTerms, RefusalResetsTheScreenShowsTheMessageForTwoSecondsAndExitsWithZero) {
    for (bool monoDisplay : {false, true}) {
        // With "m" given no picture is shown on either display, so x already ends the notice and q
        // refuses the terms.
        ProgramRun run("xq", monoDisplay);
        run.Go({"m"});  // ForceMono does not change the mode that is reset
        EXPECT_EQ(run.exit.code, 0);
        EXPECT_FALSE(run.exit.outOfKeys);
        const auto& last = run.backend.LastFrame();
        EXPECT_EQ(last.RowText(1).substr(0, 40), "Program Terminated...  Returning to DOS.");
        EXPECT_EQ(last.AttrAt(1, 1), 0x0A);
        EXPECT_EQ(last.RowText(25), std::string(80, ' '));  // the copyright line is gone
        EXPECT_TRUE(last.cursor.visible);
        EXPECT_EQ(last.cursor.row, 2);
        ASSERT_FALSE(run.backend.Delays().empty());
        EXPECT_EQ(run.backend.Delays().back(), 2000);
        const auto* shown = run.FrameShowing(1, "Program Terminated");
        ASSERT_NE(shown, nullptr);
        // The clock stands exactly 2000 ms after the frame that first showed the message, so the
        // message was presented before the wait and no other delay followed it.
        EXPECT_EQ(run.backend.NowMs() - shown->timeMs, 2000);
    }
}

TEST(QuitPath, TheWorkingAreaScrollsOutThenTheFarewellWaitsAndTheProgramEnds) {
    // After the terms, two steps right lead from Catalog over Logo to Quit, Enter chooses it, and
    // k ends the farewell page.
    ProgramRun run("xy<F7><Right><Right><Enter>k");
    run.Go();
    EXPECT_EQ(run.exit.code, 0);
    EXPECT_FALSE(run.exit.outOfKeys);
    // Eighteen scroll steps of 40 ms each, and no other delay in the whole run.
    EXPECT_EQ(run.backend.Delays(), std::vector<int>(18, 40));
    // The farewell page stood on the screen over the emptied working area.
    const auto* farewell = run.FrameShowing(13, "Goodbye");
    ASSERT_NE(farewell, nullptr);
    EXPECT_EQ(farewell->AttrAt(40, 13), 0x4F);
    EXPECT_EQ(farewell->RowText(1).substr(5, 68), std::string(kTitleLine));
    EXPECT_EQ(farewell->RowText(25).substr(8, 62), std::string(kCopyrightLine));
    // 18 x 40 = 720: the farewell appears only when the scrolling is over, and waiting for keys
    // adds nothing to the clock.
    EXPECT_EQ(farewell->timeMs, 720);
    const auto& last = run.backend.LastFrame();
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(last.RowText(row), std::string(80, ' '));
    EXPECT_TRUE(last.cursor.visible);
    // The k was read, so the program did wait at the farewell page before it ended.
    EXPECT_EQ(run.backend.KeysLeft(), 0u);
}

TEST(QuitPath, QuittingFromANestedSubmenuEndsAtOnce) {
    // The three Enters open Catalog, open Deeper and choose Quit now, each the first item of its
    // menu. The only key left is the one for the farewell, so no open menu may ask for another on
    // the way out.
    ProgramRun run("xy<F7><Enter><Enter><Enter>k");  // Catalog, Deeper, Quit now
    run.Go();
    EXPECT_EQ(run.exit.code, 0);
    EXPECT_FALSE(run.exit.outOfKeys);
    EXPECT_NE(run.FrameShowing(13, "Goodbye"), nullptr);
}

TEST(Startup, WithoutNoticeTheWindowStaysWholeSoRow25IsClearedAndScrolled) {
    // No y here: with the document gone there is no notice to end, so F7 follows the picture's key
    // directly.
    ProgramRun run("x<F7><Right><Right><Enter>k");
    run.catalog.Remove("Notice.Doc");
    run.Go();
    const auto* menu = run.FrameShowing(1, "KESTRAVON");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->RowText(25), std::string(80, ' '));  // cleared after the terms prompt
    // The terms prompt was written on row 24 over the start-up screen.
    const auto* prompt = run.FrameShowing(24, "Press [F7]");
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->RowText(25).substr(8, 62), std::string(kCopyrightLine));
}

TEST(Startup, MissingStartupFilesEndWithStatus1NamingTheFileAndDirectory) {
    for (const char* name : {"ts.mnu", "ts.scr", "ts.hlp"}) {
        ProgramRun run("x<F7>");
        run.catalog.Remove(name);
        run.Go();
        EXPECT_EQ(run.exit.code, 1) << name;
        EXPECT_NE(run.exit.message.find(name), std::string::npos) << run.exit.message;
        EXPECT_NE(run.exit.message.find(run.catalog.Dir().string()), std::string::npos);
    }
    ProgramRun noFarewell("x<F7>");
    // Eleven pages end just before page 12, so the message must name the first page that is needed
    // and absent.
    noFarewell.catalog.WriteHelp(testing::NumberedHelpPages(11));
    noFarewell.Go();
    EXPECT_EQ(noFarewell.exit.code, 1);
    EXPECT_NE(noFarewell.exit.message.find("page 12 is missing"), std::string::npos)
        << noFarewell.exit.message;
}

// The start-up applies the rules of kestravon-data check's errors to the three files.
TEST(Startup, StartUpFilesThatBreakARuleEndWithStatus1SayingWhatIsWrong) {
    // The damage is done to a catalog that WriteCatalog has already filled, so the files it leaves
    // alone stay valid. The file and message fields are parts to be found in the exit message, not
    // the whole of it.
    struct Case {
        const char* name;
        std::function<void(const FixtureCatalog&)> damage;
        const char* file;
        const char* message;
    };
    // Its item opens menu 2, so a case that uses it has to add a second record, or the missing
    // submenu would be an error of its own.
    const auto mainMenu = Panel("Main", 1, 1, {{"Go", 2}});
    const Case cases[] = {
        {"box past the right edge",
         [&](const FixtureCatalog& c) {
             // "Item" gives an inner width of 4 + 2 = 6 and 8 with the borders: columns 76 to 83,
             // and two shadow columns up to 85.
             c.WriteMenus({mainMenu, Panel("Wide", 76, 6, {{"Item", 0}})});
         },
         "ts.mnu",
         "record 2: the box with its shadow reaches column 85 (left 76, width 8); the screen "
         "has 80"},
        {"box past row 24",
         [&](const FixtureCatalog& c) {
             // Top border on row 20, items on 21 and 22, separator on 23, bottom border on 24,
             // which leaves the shadow on row 25.
             c.WriteMenus({mainMenu, Panel("Low", 5, 20, {{"A", 0}, {"B", 0}})});
         },
         "ts.mnu",
         "record 2: the box with its shadow reaches row 25 (top 20, 2 items, 0 information "
         "lines); menus keep to rows 1-24"},
        {"box at column 0, row 0: one message, the one of check",
         [&](const FixtureCatalog& c) {
             // The expected text runs on into "; kestravon", the start of the closing advice, so a
             // second complaint about the same box would make the case fail.
             c.WriteMenus({mainMenu, Panel("Corner", 0, 0, {{"A", 0}})});
         },
         "ts.mnu", "record 2: the box starts at column 0, row 0; both count from 1; kestravon"},
        {"bar wider than the screen",
         [](const FixtureCatalog& c) {
             // The longest names have 9 letters, so every slot is 9 + 2 = 11 columns wide and
             // eight of them need 88.
             c.WriteMenus({Panel("Main", 1, 1,
                                 {{"Selection", 0},
                                  {"Look-ups", 0},
                                  {"Documents", 0},
                                  {"Mail/Fax", 0},
                                  {"Help", 0},
                                  {"Quit", 255},
                                  {"More", 0},
                                  {"Extra", 0}})});
         },
         "ts.mnu", "record 1: the top bar's 8 items take 8 x 11 = 88 columns; 80 fit"},
        {"item count past 23",
         [](const FixtureCatalog& c) {
             auto menu = Panel("Main", 1, 1, {{"Go", 2}});
             // Set by hand after the record is built, so the count claims 40 items while only one
             // was given.
             menu.ItemCount = 40;
             c.WriteMenus({menu});
         },
         "ts.mnu", "record 1: 40 items; a menu has at most 23"},
        {"a submenu past the last menu",
         [&](const FixtureCatalog& c) {
             c.WriteMenus({mainMenu, Panel("Sub", 5, 6, {{"Far", 25}})});
         },
         "ts.mnu", "record 2: item 1: submenu 25 does not exist (2 menus)"},
        {"a menu's help page 0",
         [](const FixtureCatalog& c) {
             c.WriteMenus({Panel("Main", 1, 1, {{"Quit", 255}}, {}, 0)});
         },
         "ts.mnu", "record 1: its help page 0 (for F1) does not exist (22 pages)"},
        {"a menu's help page 200",
         [](const FixtureCatalog& c) {
             c.WriteMenus({Panel("Main", 1, 1, {{"Quit", 255}}, {}, 200)});
         },
         "ts.mnu", "record 1: its help page 200 (for F1) does not exist (22 pages)"},
        {"an item's help page past the last page",
         [](const FixtureCatalog& c) {
             // 150 stands for help page 25, that is 150 - 125, and the catalog has only 22.
             c.WriteMenus({Panel("Main", 1, 1, {{"Help", 150}})});
         },
         "ts.mnu", "record 1: item 1: help page 25 does not exist (22 pages)"},
        {"a document ts.scr does not name",
         [](const FixtureCatalog& c) {
             // 27 stands for document 2, that is 27 - 25, while ts.scr names just one.
             c.WriteMenus({Panel("Main", 1, 1, {{"Read", 27}})});
         },
         "ts.mnu", "record 1: item 1: document 2 does not exist (ts.scr names 1)"},
        {"more documents than the program has room for",
         [](const FixtureCatalog& c) {
             std::string names;
             for (int k = 1; k <= 26; ++k) names += "Doc" + std::to_string(k) + "\r\n";
             c.WriteText("ts.scr", names);
         },
         "ts.scr", "names 26 documents; the program has room for 25"},
        {"help page too wide",
         [](const FixtureCatalog& c) {
             auto pages = testing::NumberedHelpPages(22);
             // Index 4 is page 5, and 75 characters are one more than fits.
             pages[4] = HelpPage("Wide", {std::string(75, 'w')});
             c.WriteHelp(pages);
         },
         "ts.hlp", "record 5: page 5 is 75 characters wide; at most 74 fit"},
        {"a page a screen shows by number",
         [](const FixtureCatalog& c) { c.WriteHelp(testing::NumberedHelpPages(15)); }, "ts.hlp",
         "page 16 is missing: the program shows it as F1 in the mechanical inquiry"},
        {"more pages than the program has room for",
         [](const FixtureCatalog& c) { c.WriteHelp(testing::NumberedHelpPages(26)); }, "ts.hlp",
         "holds 26 pages; the program has room for 25"},
        {"the form without the menu it shows after editing",
         [](const FixtureCatalog& c) {
             // Item number 200 starts the information form. That makes menu 7 necessary, though no
             // item here refers to it.
             c.WriteMenus({Panel("Main", 1, 1, {{"Mail", 200}})});
         },
         "ts.mnu", "menu 7, which the information form shows after editing, is missing"},
        // Cut short, or with bytes past the last record: damaged, as kestravon-data check says.
        {"a partial menu record at the end",
         [](const FixtureCatalog& c) {
             // Adds 7 bytes to the three records: 3 x 3726 + 7 = 11185. The stream is a temporary,
             // so it is closed, and the bytes written, before the program starts.
             std::ofstream(c.Dir() / "ts.mnu", std::ios::binary | std::ios::app) << "partial";
         },
         "ts.mnu", "cut short: 11185 bytes, 3 whole records of 3726 bytes and 7 bytes of record 4"},
        {"a help file cut in its last page",
         [](const FixtureCatalog& c) {
             // 22 x 1030 - 30 = 22630 bytes, which is 21 whole pages (21630) and 1000 bytes of the
             // last one.
             std::filesystem::resize_file(c.Dir() / "ts.hlp", 22 * shell::HelpPage::kSize - 30);
         },
         "ts.hlp",
         "cut short: 22630 bytes, 21 whole records of 1030 bytes and 1000 bytes of record 22"},
    };
    for (const auto& c : cases) {
        ProgramRun run("xy<F7>");
        c.damage(run.catalog);
        run.Go();
        EXPECT_EQ(run.exit.code, 1) << c.name;
        EXPECT_NE(run.exit.message.find(std::string(c.file) + " in " + run.catalog.Dir().string()),
                  std::string::npos)
            << c.name << ": " << run.exit.message;
        EXPECT_NE(run.exit.message.find(c.message), std::string::npos)
            << c.name << ": " << run.exit.message;
        EXPECT_NE(run.exit.message.find("kestravon-data check"), std::string::npos) << c.name;
    }
}

// The counterpart of the test above: these files are odd but usable, so the program must get as
// far as the top menu.
TEST(Startup, WhatTheRulesOnlyWarnAboutStillStarts) {
    struct Case {
        const char* name;
        std::function<void(const FixtureCatalog&)> damage;
    };
    const Case cases[] = {
        {"an item that begins with a lower-case letter",
         [](const FixtureCatalog& c) {
             c.WriteMenus({Panel("Main", 1, 1, {{"quit", 255}}), Panel("Sub", 5, 6, {{"x", 0}})});
         }},
        {"a document name that names no file",
         [](const FixtureCatalog& c) { c.WriteText("ts.scr", "Notice.Doc\r\nGone.Doc\r\n"); }},
        {"an empty page a screen shows",
         [](const FixtureCatalog& c) {
             auto pages = testing::NumberedHelpPages(22);
             // Index 15 is page 16, which the mechanical inquiry shows for F1. A missing page 16
             // stops the start-up; an empty one does not.
             pages[15] = HelpPage("", {});
             c.WriteHelp(pages);
         }},
    };
    for (const auto& c : cases) {
        ProgramRun run("xy<F7>");
        c.damage(run.catalog);
        run.Go();
        EXPECT_TRUE(run.exit.outOfKeys) << c.name << ": " << run.exit.message;
        EXPECT_NE(run.FrameShowing(1, "KESTRAVON"), nullptr) << c.name;
    }
}

TEST(ShowPicture, AnExtendedKeyEndsThePictureAndLeavesNothingPending) {
    testing::ShellHarness h;
    WriteCatalog(h.catalog);
    // Down arrives as two codes. If the picture took only the first, the second would still be
    // pending and the next ReadKey would not return z.
    h.backend.Type("{<Down>}z");
    ShowPicture(h.program, "VESKlogo");
    ASSERT_TRUE(h.backend.LastFrame().picture);
    EXPECT_FALSE(h.console.KeyPressed());
    EXPECT_EQ(h.console.ReadKey(), 'z');
    EXPECT_TRUE(h.console.CursorVisible());  // until the caller hides it
    EXPECT_EQ(h.console.Screen().TextWindow(), console::Window{});
}

TEST(ShowPicture, ShortOrMissingFiles) {
    testing::ShellHarness h;
    std::vector<std::uint8_t> shortFile(7 + 100, 0xFF);  // header and the first scan lines
    h.catalog.WriteBytes("short.pic", shortFile);
    // The a ends the short picture; b is there to show that none of the three names below reads a
    // key.
    h.backend.Type("ab");
    ShowPicture(h.program, "short");
    const auto& shown = h.backend.LastFrame();
    ASSERT_TRUE(shown.picture);
    EXPECT_EQ(shown.image.Pixel(0, 0), 3);
    EXPECT_EQ(shown.image.Pixel(0, 198), 0);  // what was not in the file stays black

    const auto framesBefore = h.backend.Frames().size();
    h.catalog.WriteBytes("empty.pic", std::vector<std::uint8_t>{});
    // Seven bytes are a header without a single byte of picture, which counts as nothing to show.
    h.catalog.WriteBytes("header.pic", std::vector<std::uint8_t>(7, 0xFD));
    for (const char* name : {"absent", "empty", "header"}) {  // nothing to show, nothing awaited
        ShowPicture(h.program, name);
        EXPECT_EQ(h.backend.Frames().size(), framesBefore) << name;
    }
    EXPECT_EQ(h.console.ReadKey(), 'b');
}

TEST(MenuLogoAction, ShowsTheLogoThenTheNoticeAndRestoresTheMenuScreen) {
    // Right moves to Logo and Enter shows it, p ends the picture and k the notice that follows.
    // Then the keys run out in the top menu.
    ProgramRun run("xy<F7><Right><Enter>pk");
    run.Go();
    EXPECT_EQ(run.PictureFrames(), 2);  // manufacturer at start, logo from the menu
    const auto& last = run.backend.LastFrame();
    EXPECT_EQ(last.RowText(1).substr(5, 68), std::string(kTitleLine));
    EXPECT_NE(last.RowText(13).find("Welcome"), std::string::npos);
    // "Catalog" makes each slot 7 + 2 = 9 columns wide, so the second starts at column 10 with the
    // box's border and its text at column 11, offset 10.
    EXPECT_EQ(last.RowText(3).substr(10, 4), "Logo");
}

}  // namespace
}  // namespace kestravon::shell

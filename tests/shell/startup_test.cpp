// Whole-program runs on the headless back-end: the opening sequence, the terms prompt,
// pictures and the quit path.

#include "shell/startup.h"

#include <gtest/gtest.h>

#include <functional>

#include "shell/document_viewer.h"
#include "shell/picture_file.h"
#include "shell/pictures.h"
#include "tests/shell/shell_harness.h"
#include "tests/support/headless_run.h"

namespace kestravon::shell {
namespace {

using testing::FixtureCatalog;
using testing::helpPage;
using testing::panel;

void writeCatalog(const FixtureCatalog& catalog) {
    catalog.writeMenus({
        panel("Main", 1, 1, {{"Catalog", 2}, {"Logo", 201}, {"Quit", 255}}),
        panel("Catalog", 5, 6, {{"Deeper", 3}, {"Exit", 254}}),
        panel("Deeper", 20, 9, {{"Quit now", 255}, {"Back", 254}}),
    });
    catalog.writeText("ts.scr", "Notice.Doc\r\n");
    auto pages = testing::numberedHelpPages(13);
    pages[11] = helpPage("Goodbye", {"Thank you for using the catalog."});
    pages[12] = helpPage("Welcome", {"Choose from the menu above."});
    catalog.writeHelp(pages);
    catalog.writeText("Notice.Doc", "NOTICE: terms of use\r\n");
    console::CgaImage image;
    for (int x = 0; x < 320; ++x) image.setPixel(x, 100, 3);
    const auto bytes = PictureFile::fileFor(image);
    catalog.writeBytes("Vorlan.pic", bytes);
    catalog.writeBytes("VESKlogo.pic", bytes);
}

struct ProgramRun {
    FixtureCatalog catalog;
    console::HeadlessBackend backend;
    console::ProgramExit exit;

    explicit ProgramRun(std::string_view keys, bool monoDisplay = false)
        : backend(keys, monoDisplay) {
        writeCatalog(catalog);
    }
    void go(std::vector<std::string> arguments = {}) {
        exit = testing::runProgram(backend, catalog.dir(), std::move(arguments)).exit;
    }
    int pictureFrames() const {
        int count = 0;
        for (const auto& frame : backend.frames()) count += frame.picture ? 1 : 0;
        return count;
    }
    const console::Frame* frameShowing(int row, std::string_view text) const {
        for (const auto& frame : backend.frames()) {
            if (!frame.picture && frame.rowText(row).find(text) != std::string::npos) {
                return &frame;
            }
        }
        return nullptr;
    }
};

TEST(MonochromeArgument, AnyArgumentBeginningWithM) {
    struct Case {
        std::vector<std::string_view> arguments;
        bool force;
    };
    const Case cases[] = {
        {{"m"}, true},   {{"M"}, true},   {{"mono"}, true}, {{"Monochrome"}, true},
        {{"/m"}, false}, {{"-m"}, false}, {{"am"}, false},  {{"x", "m"}, true},
        {{}, false},     {{""}, false},
    };
    for (const auto& c : cases) {
        testing::ShellHarness h;
        h.shell.display.ForceMono = !c.force;  // InitDisplayMode sets it either way
        InitDisplayMode(h.shell, c.arguments);
        EXPECT_EQ(h.shell.display.ForceMono, c.force)
            << (c.arguments.empty() ? "(none)" : c.arguments.back());
        EXPECT_FALSE(h.shell.display.MonoDisplay);
    }
    testing::ShellHarness mono(true);
    InitDisplayMode(mono.shell, {});
    EXPECT_TRUE(mono.shell.display.MonoDisplay);
    EXPECT_FALSE(mono.shell.display.ForceMono);
}

TEST(OpeningSequence, PictureNoticeTermsWelcomeTitleAndTopMenu) {
    ProgramRun run("xy<F7>");  // a key for the picture, one for the notice
    run.go();
    EXPECT_TRUE(run.exit.outOfKeys);
    ASSERT_TRUE(run.backend.frames().front().picture);  // the manufacturer picture first
    EXPECT_EQ(run.backend.frames().front().image.pixel(5, 100), 3);
    const auto* notice = run.frameShowing(24, "Press [F7]");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->rowText(1).substr(0, 20), "NOTICE: terms of use");
    EXPECT_EQ(notice->rowText(24).substr(5, 69),
              "Press [F7] if you accept these terms, or any other key to exit to DOS");
    EXPECT_EQ(notice->attrAt(6, 24), 0x4E);
    EXPECT_EQ(notice->rowText(25).substr(8, 62), std::string(kCopyrightLine));
    EXPECT_FALSE(notice->cursor.visible);

    const auto& last = run.backend.lastFrame();  // waiting in the top menu
    EXPECT_EQ(last.rowText(1).substr(5, 68), std::string(kTitleLine));
    EXPECT_EQ(last.attrAt(6, 1), 0x0F);
    EXPECT_EQ(last.charAt(1, 2), 0xDA);  // item 1 boxed on the bar
    EXPECT_NE(last.rowText(13).find("Welcome"), std::string::npos);
    EXPECT_EQ(last.attrAt(40, 13), 0x1E);
    EXPECT_EQ(last.rowText(25).substr(8, 62), std::string(kCopyrightLine));
    EXPECT_FALSE(last.cursor.visible);
}

TEST(OpeningSequence, MonochromeShowsNoPictureAndUsesTheMonochromeAttributes) {
    for (bool monoDisplay : {false, true}) {
        ProgramRun run("y<F7>", monoDisplay);  // no picture to end
        run.go(monoDisplay ? std::vector<std::string>{} : std::vector<std::string>{"mono"});
        EXPECT_EQ(run.pictureFrames(), 0);
        const auto* notice = run.frameShowing(24, "Press [F7]");
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->attrAt(1, 1), 0x07);
        EXPECT_EQ(notice->attrAt(6, 24), 0x70);
        const auto& last = run.backend.lastFrame();
        EXPECT_EQ(last.attrAt(40, 13), 0x0F);  // the welcome page, imposed white on black
    }
}

TEST(AcceptTerms, OnlyF7AcceptsAndKeysTypedDuringTheNoticeAreDiscarded) {
    struct Case {
        const char* keys;
        bool accepted;
    };
    const Case cases[] = {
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
        ProgramRun run(c.keys);
        run.go();
        if (c.accepted) {
            EXPECT_TRUE(run.exit.outOfKeys) << c.keys;
        } else {
            EXPECT_FALSE(run.exit.outOfKeys) << c.keys;
            EXPECT_EQ(run.exit.code, 0) << c.keys;
        }
    }
    // F7 typed ahead while the notice was shown does not answer the prompt.
    testing::ShellHarness h;
    h.backend.type("{<F7>}A");
    h.console.keyPressed();  // nothing yet: keys come when the program waits
    h.console.waitForKey();  // the F7 is now pending, as if typed during the notice
    const auto exit = h.expectExit([&] { AcceptTerms(h.shell); });
    EXPECT_EQ(exit.code, 0);
}

TEST(AcceptTerms, RefusalResetsTheScreenShowsTheMessageForTwoSecondsAndExitsWithZero) {
    for (bool monoDisplay : {false, true}) {
        ProgramRun run("xq", monoDisplay);
        run.go({"m"});  // ForceMono does not change the mode that is reset
        EXPECT_EQ(run.exit.code, 0);
        EXPECT_FALSE(run.exit.outOfKeys);
        const auto& last = run.backend.lastFrame();
        EXPECT_EQ(last.rowText(1).substr(0, 40), "Program Terminated...  Returning to DOS.");
        EXPECT_EQ(last.attrAt(1, 1), 0x0A);
        EXPECT_EQ(last.rowText(25), std::string(80, ' '));  // the copyright line is gone
        EXPECT_TRUE(last.cursor.visible);
        EXPECT_EQ(last.cursor.row, 2);
        ASSERT_FALSE(run.backend.delays().empty());
        EXPECT_EQ(run.backend.delays().back(), 2000);
        const auto* shown = run.frameShowing(1, "Program Terminated");
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(run.backend.nowMs() - shown->timeMs, 2000);
    }
}

TEST(QuitPath, TheWorkingAreaScrollsOutThenTheFarewellWaitsAndTheProgramEnds) {
    ProgramRun run("xy<F7><Right><Right><Enter>k");
    run.go();
    EXPECT_EQ(run.exit.code, 0);
    EXPECT_FALSE(run.exit.outOfKeys);
    EXPECT_EQ(run.backend.delays(), std::vector<int>(18, 40));
    // The farewell page stood on the screen over the emptied working area.
    const auto* farewell = run.frameShowing(13, "Goodbye");
    ASSERT_NE(farewell, nullptr);
    EXPECT_EQ(farewell->attrAt(40, 13), 0x4F);
    EXPECT_EQ(farewell->rowText(1).substr(5, 68), std::string(kTitleLine));
    EXPECT_EQ(farewell->rowText(25).substr(8, 62), std::string(kCopyrightLine));
    EXPECT_EQ(farewell->timeMs, 720);
    const auto& last = run.backend.lastFrame();
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(last.rowText(row), std::string(80, ' '));
    EXPECT_TRUE(last.cursor.visible);
    EXPECT_EQ(run.backend.keysLeft(), 0u);
}

TEST(QuitPath, QuittingFromANestedSubmenuEndsAtOnce) {
    ProgramRun run("xy<F7><Enter><Enter><Enter>k");  // Catalog, Deeper, Quit now
    run.go();
    EXPECT_EQ(run.exit.code, 0);
    EXPECT_FALSE(run.exit.outOfKeys);
    EXPECT_NE(run.frameShowing(13, "Goodbye"), nullptr);
}

TEST(Startup, WithoutNoticeTheWindowStaysWholeSoRow25IsClearedAndScrolled) {
    ProgramRun run("x<F7><Right><Right><Enter>k");
    run.catalog.remove("Notice.Doc");
    run.go();
    const auto* menu = run.frameShowing(1, "KESTRAVON");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->rowText(25), std::string(80, ' '));  // cleared after the terms prompt
    // The terms prompt was written on row 24 over the start-up screen.
    const auto* prompt = run.frameShowing(24, "Press [F7]");
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->rowText(25).substr(8, 62), std::string(kCopyrightLine));
}

TEST(Startup, MissingStartupFilesEndWithStatus1NamingTheFileAndDirectory) {
    for (const char* name : {"ts.mnu", "ts.scr", "ts.hlp"}) {
        ProgramRun run("x<F7>");
        run.catalog.remove(name);
        run.go();
        EXPECT_EQ(run.exit.code, 1) << name;
        EXPECT_NE(run.exit.message.find(name), std::string::npos) << run.exit.message;
        EXPECT_NE(run.exit.message.find(run.catalog.dir().string()), std::string::npos);
    }
    ProgramRun noFarewell("x<F7>");
    noFarewell.catalog.writeHelp(testing::numberedHelpPages(11));
    noFarewell.go();
    EXPECT_EQ(noFarewell.exit.code, 1);
    EXPECT_NE(noFarewell.exit.message.find("help page 12"), std::string::npos);
}

TEST(Startup, DamagedMenuAndHelpFilesEndWithStatus1SayingWhatIsWrong) {
    struct Case {
        const char* name;
        std::function<void(const FixtureCatalog&)> damage;
        const char* message;
    };
    const Case cases[] = {
        {"box past the right edge",
         [](const FixtureCatalog& c) {
             c.writeMenus({panel("Main", 1, 1, {{"Go", 2}}), panel("Wide", 76, 6, {{"Item", 0}})});
         },
         "menu 2 reaches column 85, row 10 with its shadow"},
        {"box past row 24",
         [](const FixtureCatalog& c) {
             c.writeMenus(
                 {panel("Main", 1, 1, {{"Go", 2}}), panel("Low", 5, 20, {{"A", 0}, {"B", 0}})});
         },
         "menu 2 reaches column 13, row 25 with its shadow (at most column 80, row 24)"},
        {"bar wider than the screen",
         [](const FixtureCatalog& c) {
             c.writeMenus({panel("Main", 1, 1,
                                 {{"Selection", 2},
                                  {"Look-ups", 2},
                                  {"Documents", 2},
                                  {"Mail/Fax", 2},
                                  {"Help", 2},
                                  {"Quit", 255},
                                  {"More", 0},
                                  {"Extra", 0}})});
         },
         "menu 1 has 8 items of width 11: they do not fit the 80 columns of the bar"},
        {"item count past 23",
         [](const FixtureCatalog& c) {
             auto menu = panel("Main", 1, 1, {{"Go", 2}});
             menu.ItemCount = 40;
             c.writeMenus({menu});
         },
         "menu 1 has more than 23 items"},
        {"help page too wide",
         [](const FixtureCatalog& c) {
             auto pages = testing::numberedHelpPages(13);
             pages[4] = helpPage("Wide", {std::string(75, 'w')});
             c.writeHelp(pages);
         },
         "page 5 is 75 characters wide (at most 74 fit)"},
    };
    for (const auto& c : cases) {
        ProgramRun run("xy<F7>");
        c.damage(run.catalog);
        run.go();
        EXPECT_EQ(run.exit.code, 1) << c.name;
        EXPECT_NE(run.exit.message.find(c.message), std::string::npos)
            << c.name << ": " << run.exit.message;
        EXPECT_NE(run.exit.message.find("kestravon-data check"), std::string::npos) << c.name;
    }
}

TEST(ShowPicture, AnExtendedKeyEndsThePictureAndLeavesNothingPending) {
    testing::ShellHarness h;
    writeCatalog(h.catalog);
    h.backend.type("{<Down>}z");
    ShowPicture(h.shell, "VESKlogo");
    ASSERT_TRUE(h.backend.lastFrame().picture);
    EXPECT_FALSE(h.console.keyPressed());
    EXPECT_EQ(h.console.readKey(), 'z');
    EXPECT_TRUE(h.console.cursorVisible());  // until the caller hides it
    EXPECT_EQ(h.console.screen().window(), console::Window{});
}

TEST(ShowPicture, ShortOrMissingFiles) {
    testing::ShellHarness h;
    std::vector<std::uint8_t> shortFile(7 + 100, 0xFF);  // header and the first scan lines
    h.catalog.writeBytes("short.pic", shortFile);
    h.backend.type("ab");
    ShowPicture(h.shell, "short");
    const auto& shown = h.backend.lastFrame();
    ASSERT_TRUE(shown.picture);
    EXPECT_EQ(shown.image.pixel(0, 0), 3);
    EXPECT_EQ(shown.image.pixel(0, 198), 0);  // what was not in the file stays black

    const auto framesBefore = h.backend.frames().size();
    h.catalog.writeBytes("empty.pic", std::vector<std::uint8_t>{});
    h.catalog.writeBytes("header.pic", std::vector<std::uint8_t>(7, 0xFD));
    for (const char* name : {"absent", "empty", "header"}) {  // nothing to show, nothing awaited
        ShowPicture(h.shell, name);
        EXPECT_EQ(h.backend.frames().size(), framesBefore) << name;
    }
    EXPECT_EQ(h.console.readKey(), 'b');
}

TEST(MenuLogoAction, ShowsTheLogoThenTheNoticeAndRestoresTheMenuScreen) {
    ProgramRun run("xy<F7><Right><Enter>pk");
    run.go();
    EXPECT_EQ(run.pictureFrames(), 2);  // manufacturer at start, logo from the menu
    const auto& last = run.backend.lastFrame();
    EXPECT_EQ(last.rowText(1).substr(5, 68), std::string(kTitleLine));
    EXPECT_NE(last.rowText(13).find("Welcome"), std::string::npos);
    EXPECT_EQ(last.rowText(3).substr(10, 4), "Logo");
}

}  // namespace
}  // namespace kestravon::shell

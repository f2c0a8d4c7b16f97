#include "mailform/form_printing.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "lookup/lookup_records.h"
#include "mailform/sales_contact.h"
#include "tests/mailform/form_harness.h"
#include "tests/support/file_text.h"
#include "tests/support/print_helpers.h"
#include "tests/support/process_table.h"

namespace kestravon::mailform {
namespace {

using testing::FormHarness;

// Ten fields: 1-5 on line 2, 6-9 and the ZIP code (width 6) on line 3; line 4 is printed
// only. Line 3 ends in a space.
constexpr std::string_view kTemplate =
    "REQUEST\r\n"
    "A:__ B:__ C:__ D:__ E:__\r\n"
    "F:__ G:__ H:__ I:__ ZIP:______ \r\n"
    "^ Office use: ____ ^\r\n";

void WriteZipFiles(const testing::FixtureCatalog& catalog) {
    std::vector<std::uint8_t> index;
    for (const auto& record : {lookup::ZipIndexRecord{123, 1}, lookup::ZipIndexRecord{12, 2},
                               lookup::ZipIndexRecord{1234, 3}, lookup::ZipIndexRecord{999, 0},
                               lookup::ZipIndexRecord{1234567, 1}}) {
        const auto bytes = record.Serialise();
        index.insert(index.end(), bytes.begin(), bytes.end());
    }
    catalog.WriteBytes("zipindex.dat", index);
    catalog.WriteText("ZIPDATA.DAT",
                      "n|North Office|1 Main Street|Springfield\r\n"
                      "w|West Office|2 Side Road\r\n"
                      "e|East Office|3 Hill Lane|Rivertown\r\n");
}

FormHarness& WithTemplate(FormHarness& h, std::string_view text = kTemplate) {
    h.catalog.WriteText("mail.Doc", text);
    WriteZipFiles(h.catalog);
    return h;
}

const std::string kHead = "\r\nREQUEST\r\n";
const std::string kOfficeUse = "^ Office use: ____ ^\r\n";
const std::string kEnd = "\x0C\r\n";

std::string Contact(const std::vector<std::string>& lines) {
    std::string text = "\r\n\r\nSales\r\n   Contact:\r\n";
    for (const auto& line : lines) text += "               " + line + "\r\n";
    return text;
}

TEST(SalesOfficeLine, PrefixesAsListedAndTheLastMatchDecides) {
    testing::FixtureCatalog catalog;
    WriteZipFiles(catalog);
    const console::CatalogDir dir(catalog.Dir());
    const std::pair<std::string_view, int> cases[] = {
        {"12399", 1},    // 123
        {"12345", 3},    // 123, then 1234: the later record decides
        {"01234", 2},    // 12 is listed as 012
        {"99901", 0},    // its office line is 0
        {" 1234", 0},    // a space in front matches nothing
        {"12", 0},       // shorter than every prefix
        {"", 0},         // no entry (or no tenth field)
        {"1234567", 3},  // cut to 6 characters, so 1234567 cannot match
        {"55555", 0},
    };
    for (const auto& [zip, line] : cases) EXPECT_EQ(SalesOfficeLine(dir, zip), line) << zip;
    catalog.Remove("zipindex.dat");
    EXPECT_EQ(SalesOfficeLine(dir, "12345"), 0);
}

TEST(PrintForm, ThePrintoutByteForByte) {
    struct Case {
        std::string name;
        std::string keys;  // after the form opens, up to Esc
        std::string printout;
    };
    const Case cases[] = {
        {"filled in, an office found by two prefixes", "Abx<End>12345<Esc>",
         kHead + "A:Ab B:x  C:   D:   E:  \r\n" + "F:   G:   H:   I:   ZIP:12345  \r\n" +
             kOfficeUse + Contact({"East Office", "3 Hill Lane", "Rivertown"}) + kEnd},
        {"ZIP code 012..", "<End>01299<Esc>",
         kHead + "A:   B:   C:   D:   E:  \r\n" + "F:   G:   H:   I:   ZIP:01299  \r\n" +
             kOfficeUse + Contact({"West Office", "2 Side Road"}) + kEnd},
        {"an office line of 0: no contact block", "<End>99901<Esc>",
         kHead + "A:   B:   C:   D:   E:  \r\n" + "F:   G:   H:   I:   ZIP:99901  \r\n" +
             kOfficeUse + kEnd},
        {"every field empty", "<Esc>",
         kHead + "A:   B:   C:   D:   E:  \r\n" + "F:   G:   H:   I:   ZIP:       \r\n" +
             kOfficeUse + kEnd},
    };
    for (const auto& c : cases) {
        FormHarness h;
        // Print, then leave from the menu that comes back.
        ASSERT_TRUE(WithTemplate(h).RunForm(c.keys + "<Enter><End><Enter>")) << c.name;
        EXPECT_EQ(h.Printout(), c.printout) << c.name;
    }
}

TEST(PrintForm, PrintingTwiceGivesTwoIdenticalJobsAndTheNoticeIsSeenWhilePrinting) {
    FormHarness h;
    const auto before = h.console.Screen().ReadBlock();
    ASSERT_TRUE(WithTemplate(h).RunForm("<End>12399<Esc><Enter><Enter><End><Enter>"));
    const std::string one = kHead + "A:   B:   C:   D:   E:  \r\n" +
                            "F:   G:   H:   I:   ZIP:12399  \r\n" + kOfficeUse +
                            Contact({"North Office", "1 Main Street", "Springfield"}) + kEnd;
    EXPECT_EQ(h.Printout(), one + one);
    EXPECT_EQ(h.FramesShowing("Help 15"), 2);
    EXPECT_EQ(h.console.Screen().ReadBlock(), before);
}

TEST(PrintForm, AnOfficeLineThatIsNotThereAndALineWithoutBars) {
    FormHarness h;
    WithTemplate(h);
    h.catalog.WriteText("zipdata.dat", "Only a heading\r\n");  // lines 2 and 3 are missing
    // Print with 12399 (line 1), edit again, print with 12345 (line 3), dismiss the message
    // about its missing line, leave.
    ASSERT_TRUE(
        h.RunForm("<End>12399<Esc><Enter><Down><Enter><End><BS><BS><BS><BS><BS>12345<Esc>"
                  "<Enter>x<End><Enter>"));
    const std::string lines = "A:   B:   C:   D:   E:  \r\n";
    EXPECT_EQ(h.Printout(), kHead + lines + "F:   G:   H:   I:   ZIP:12399  \r\n" + kOfficeUse +
                                Contact({"Only a heading"}) + kEnd + kHead + lines +
                                "F:   G:   H:   I:   ZIP:12345  \r\n" + kOfficeUse + kEnd);
    // The second printout lacks its contact: the user is told why, once.
    EXPECT_GT(h.FramesShowing("zipdata.dat: has no line 3, the sales office of ZIP code 12345"), 0);
    EXPECT_GT(h.FramesShowing("The form was printed without its sales contact."), 0);
    EXPECT_EQ(h.FramesShowing("has no line 1"), 0);
    // The system log is told which line is missing, not the ZIP code typed.
    ASSERT_EQ(h.log.Lines().size(), 1u);
    EXPECT_EQ(h.log.Lines()[0].text, "file problem: zipdata.dat in " +
                                         std::filesystem::canonical(h.catalog.Dir()).string() +
                                         ": has no line 3, the sales office of a ZIP code typed");
}

TEST(PrintForm, WithoutTheZipIndexTheFormPrintsAndTheUserIsToldWhyItHasNoContact) {
    FormHarness h;
    WithTemplate(h);
    h.catalog.Remove("zipindex.dat");
    ASSERT_TRUE(h.RunForm("<End>12399<Esc><Enter>x<End><Enter>"));
    EXPECT_EQ(h.Printout(), kHead + "A:   B:   C:   D:   E:  \r\n" +
                                "F:   G:   H:   I:   ZIP:12399  \r\n" + kOfficeUse + kEnd);
    EXPECT_GT(h.FramesShowing("zipindex.dat: not found or not readable"), 0);
    EXPECT_GT(h.FramesShowing("The form was printed without its sales contact."), 0);
}

TEST(PrintForm, AZipIndexCutShortIsSaidOnceAFormAndTheContactComesFromItsWholeRecords) {
    FormHarness h;
    WithTemplate(h);
    auto index = testing::ReadFileText(h.catalog.Dir() / "zipindex.dat");
    index.resize(index.size() - 2);  // the fifth record cut
    h.catalog.WriteText("zipindex.dat", index);
    // Print with 12399, dismiss the box, edit, print again, leave.
    ASSERT_TRUE(h.RunForm("<End>12399<Esc><Enter>x<Down><Enter><Esc><Enter><End><Enter>"));
    const std::string one = kHead + "A:   B:   C:   D:   E:  \r\n" +
                            "F:   G:   H:   I:   ZIP:12399  \r\n" + kOfficeUse +
                            Contact({"North Office", "1 Main Street", "Springfield"}) + kEnd;
    EXPECT_EQ(h.Printout(), one + one);
    EXPECT_EQ(h.Appearances("zipindex.dat: cut short: 23 bytes, 4 whole records of 5 bytes and 3"),
              1);
    EXPECT_EQ(h.Appearances("without its sales contact"), 0);
}

TEST(PrintForm, TemplatesWithoutAZipFieldOrWithoutAnyField) {
    {
        FormHarness h;
        WithTemplate(h, "Name: ____\r\n^ end\r\n");
        ASSERT_TRUE(h.RunForm("1234<Enter><End><Enter>"));
        EXPECT_EQ(h.Printout(), "\r\nName: 1234\r\n^ end\r\n" + kEnd);
    }
    {
        FormHarness h;
        WithTemplate(h, "Nothing to fill in\r\n");
        // Straight to the menu: there is no field to edit.
        ASSERT_TRUE(h.RunForm("<Enter><End><Enter>"));
        EXPECT_EQ(h.Printout(), "\r\nNothing to fill in\r\n" + kEnd);
    }
}

TEST(RunMailForm, MenuSevenEditsAgainFromFieldOneWithTheEntriesKept) {
    FormHarness h;
    // Esc from menu 7 and its choice 2 both go back to field 1, where typing continues
    // the entry; the print shows both edits.
    ASSERT_TRUE(
        WithTemplate(h).RunForm("A<Esc><Esc>b<Esc><Down><Enter><Down>c<Esc><Enter>"
                                "<End><Enter>"));
    EXPECT_EQ(h.Printout(), kHead + "A:Ab B:c  C:   D:   E:  \r\n" +
                                "F:   G:   H:   I:   ZIP:       \r\n" + kOfficeUse + kEnd);
    EXPECT_TRUE(h.Shown("Information Form"));
}

TEST(RunMailForm, LeavingPutsTheScreenBackAndANewFormStartsEmpty) {
    FormHarness h;
    WithTemplate(h);
    const auto before = h.console.Screen().ReadBlock();
    ASSERT_TRUE(h.RunForm("Ab<Esc><End><Enter>"));
    EXPECT_EQ(h.console.Screen().ReadBlock(), before);
    EXPECT_FALSE(std::filesystem::exists(h.PrintoutPath()));
    ASSERT_TRUE(h.RunForm("<Esc><Enter><End><Enter>"));
    EXPECT_EQ(h.Printout(), kHead + "A:   B:   C:   D:   E:  \r\n" +
                                "F:   G:   H:   I:   ZIP:       \r\n" + kOfficeUse + kEnd);
}

TEST(PrintForm, APrinterFileInAMissingFolderIsNotReadyAndGivingUpPrintsNothing) {
    FormHarness h(false, testing::PrinterFile(std::filesystem::path("/nonexistent-kestravon") /
                                              "spool" / "out.prn"));
    // Print: menu 8. Cancel Printing (choice 1): menu 7 again, print again: menu 8, Esc
    // (MenuJump 0): editing again from field 1; then leave.
    ASSERT_TRUE(WithTemplate(h).RunForm("<Esc><Enter><End><Enter><Enter><Esc>Q<Esc><End><Enter>"));
    EXPECT_EQ(h.Appearances("Printer Not Ready"), 2);
    EXPECT_FALSE(std::filesystem::exists("/nonexistent-kestravon"));
}

// The run's last printout allowed, then Print once more: a message box says why nothing
// is printed, with no printing notice and no offer to try again, and the form menu is back.
TEST(PrintForm, PastTheLimitAMessageSaysSoAndNothingIsPrinted) {
    testing::TempDir dir;
    auto settings = testing::PrinterFile(dir.Path() / "out.prn");
    settings.limit = 2;
    FormHarness limited(false, settings);
    ASSERT_TRUE(WithTemplate(limited).RunForm("<Esc><Enter><Enter><Enter>x<End><Enter>"));
    const std::string one = kHead + "A:   B:   C:   D:   E:  \r\n" +
                            "F:   G:   H:   I:   ZIP:       \r\n" + kOfficeUse + kEnd;
    EXPECT_EQ(testing::ReadFileText(dir.Path() / "out.prn"), one + one);
    EXPECT_EQ(limited.Appearances("Help 15"), 2);
    EXPECT_EQ(limited.Appearances("as many as one session may print"), 1);
    EXPECT_TRUE(limited.Shown("This session has printed 2 forms"));
    EXPECT_EQ(limited.Appearances("Printer Not Ready"), 0);
}

TEST(PrintForm, ACommandThatFailsOnceIsRetriedWithTheWholeJobAndEditingResumes) {
    testing::TempDir dir;
    const auto out = dir.Path() / "out.prn";
    const auto marker = dir.Path() / "failed-once";
    const auto script = dir.Path() / "print.sh";
    // Reads everything, fails the first time, then keeps what it gets.
    std::ofstream(script) << "#!/bin/sh\n"
                          << "if [ -e '" << marker.string() << "' ]; then cat >> '" << out.string()
                          << "'; else cat > /dev/null; touch '" << marker.string()
                          << "'; exit 1; fi\n";
    ::chmod(script.c_str(), 0755);
    FormHarness h(false, console::PrinterSettings{
                             console::PrinterSettings::Kind::kCommand, script.string(), {}});
    // Print: menu 8, Try Again: printed, and (MenuJump 2) editing resumes at field 1;
    // Q goes there, and the second print, at once, shows it.
    ASSERT_TRUE(WithTemplate(h).RunForm("<End>99901<Esc><Enter><Enter>Q<Esc><Enter><End><Enter>"));
    std::ifstream in(out, std::ios::binary);
    const std::string printed((std::istreambuf_iterator<char>(in)), {});
    const std::string tail = "F:   G:   H:   I:   ZIP:99901  \r\n" + kOfficeUse + kEnd;
    EXPECT_EQ(printed, kHead + "A:   B:   C:   D:   E:  \r\n" + tail + kHead +
                           "A:Q  B:   C:   D:   E:  \r\n" + tail);
    EXPECT_EQ(h.Appearances("Printer Not Ready"), 1);
    ASSERT_EQ(h.log.Lines().size(), 1u);
    EXPECT_EQ(h.log.Lines()[0].level, console::LogLevel::kError);
    EXPECT_EQ(h.log.Lines()[0].text, "printout failed: print command: exit status 1");
}

// The virtual time from the printing notice to the first frame that shows text.
long long MsFromNoticeTo(const FormHarness& h, std::string_view text) {
    std::optional<long long> notice;
    for (const auto& frame : h.backend.Frames()) {
        if (!notice && FormHarness::FrameShows(frame, "Help 15")) notice = frame.timeMs;
        if (notice && FormHarness::FrameShows(frame, text)) return frame.timeMs - *notice;
    }
    return -1;
}

// A printer that does not take the job is given up by Esc typed while it waits, or by the
// time-out on the back-end's clock; either is "printer not ready", and the retry menu's
// Cancel leads back to the form menu.
TEST(PrintForm, AStuckPrinterIsGivenUpByEscOrByTheTimeOut) {
    enum class Stuck { kCommand, kLockedFile, kUnreadFifo };
    for (const Stuck stuck : {Stuck::kCommand, Stuck::kLockedFile, Stuck::kUnreadFifo}) {
        for (const bool esc : {true, false}) {
            const std::string name = std::to_string(static_cast<int>(stuck)) + (esc ? " esc" : "");
            testing::TempDir dir;
            const auto pids = dir.Path() / "pids";
            const auto out = dir.Path() / "out.prn";
            console::PrinterSettings settings = testing::PrinterFile(out);
            int holder = -1;
            if (stuck == Stuck::kCommand) {
                settings = {console::PrinterSettings::Kind::kCommand,
                            testing::StuckCommand(pids, false)};
            } else if (stuck == Stuck::kLockedFile) {
                std::ofstream(out) << "before";
                holder = ::open(out.c_str(), O_WRONLY);
                struct flock whole {};
                whole.l_type = F_WRLCK;
                whole.l_whence = SEEK_SET;
                ASSERT_EQ(::fcntl(holder, F_OFD_SETLK, &whole), 0);
            } else {
                ASSERT_EQ(::mkfifo(out.c_str(), 0600), 0);
            }
            FormHarness h(false, settings);
            // Time passes as the printer is waited for: each look at the clock is 5 s on.
            if (!esc) h.backend.SetClockStepMs(5000);
            // Print (Esc typed right behind it), Cancel Printing on menu 8, leave.
            const std::string print = esc ? "{<Enter><Esc>}" : "<Enter>";
            ASSERT_TRUE(WithTemplate(h).RunForm("<Esc>" + print + "<End><Enter><End><Enter>"))
                << name;
            EXPECT_EQ(h.Appearances("Printer Not Ready"), 1) << name;
            const long long waited = MsFromNoticeTo(h, "Printer Not Ready");
            const std::string printer =
                stuck == Stuck::kCommand ? "print command" : "printer file " + out.string();
            if (esc) {
                EXPECT_LT(waited, 1000) << name;
                EXPECT_EQ(h.log
                              .Matching("printout given up with Esc after 0 s: " + printer +
                                        " had not taken it")
                              .size(),
                          1u)
                    << name;
            } else {
                EXPECT_GE(waited, console::kDefaultPrinterTimeoutSeconds * 1000) << name;
                EXPECT_EQ(h.log
                              .Matching("printout failed: " + printer +
                                        " had not taken it within 60 s (the printer time-out)")
                              .size(),
                          1u)
                    << name;
            }
            EXPECT_EQ(h.log.Lines().size(), 1u) << name;
            if (stuck == Stuck::kLockedFile) {
                EXPECT_EQ(testing::ReadFileText(out), "before") << name;
                ::close(holder);
            }
            for (const pid_t pid : testing::PidsIn(pids)) EXPECT_TRUE(testing::Ends(pid));
        }
    }
}

// Keys typed while the printer is waited for are kept, in order, for the retry menu; only
// the Esc that gives the job up is taken.
TEST(PrintForm, KeysTypedWhileWaitingAreKeptInOrder) {
    // T and C pick Try Again and Cancel Printing on menu 8: the last one typed wins. After a
    // print that was tried again editing resumes (Esc leaves it); after Cancel, menu 7.
    const std::pair<std::string, std::string> cases[] = {{"ct", "<Esc>"}, {"tc", ""}};
    for (const auto& [typed, after] : cases) {
        testing::TempDir dir;
        const auto marker = dir.Path() / "stuck-once";
        const auto out = dir.Path() / "out.prn";
        // Never ends the first time; then prints.
        const auto script = testing::WriteScript(
            dir.Path(), "print.sh",
            "if [ -e '" + marker.string() + "' ]; then cat > '" + out.string() + "'; else touch '" +
                marker.string() + "'; exec sleep 3600; fi");
        FormHarness h(false, console::PrinterSettings{console::PrinterSettings::Kind::kCommand,
                                                      script.string()});
        ASSERT_TRUE(WithTemplate(h).RunForm("<Esc>{<Enter>" + typed + "<Esc>}<Enter>" + after +
                                            "<End><Enter>"))
            << typed;
        EXPECT_EQ(h.Appearances("Printer Not Ready"), 1) << typed;
        EXPECT_EQ(std::filesystem::exists(out), typed == "ct") << typed;
    }
}

TEST(RunMailForm, TemplatesTheFormCannotShowAreRefusedWithAMessage) {
    std::string manyLines;
    for (int i = 0; i < 51; ++i) manyLines += "^\r\n";
    std::string shownLines;
    for (int i = 0; i < 21; ++i) shownLines += "line\r\n";
    std::string manyFields;
    for (int i = 0; i < 17; ++i) manyFields += "_ _ _\r\n";
    const std::pair<std::string, std::string> cases[] = {
        {"", "not found or not readable"},
        {"\x1A", "holds no form: it has no line"},  // the text ends at once
        {manyLines, "51 lines; the form holds at most 50"},
        {shownLines, "21 lines are shown; at most 20 fit"},
        {std::string(74, '-') + "\r\n", "the line is 74 characters long"},
        {manyFields, "51 fields; the form holds at most 50"},
        {"^ print only\r\nName: __\r\n", "a print-only line"},
    };
    for (const auto& [text, problem] : cases) {
        FormHarness h;
        if (!text.empty()) h.catalog.WriteText("mail.Doc", text);
        const auto before = h.console.Screen().ReadBlock();
        ASSERT_TRUE(h.RunForm("x")) << problem;
        EXPECT_TRUE(h.Shown("mail.Doc")) << problem;
        EXPECT_TRUE(h.Shown(problem)) << problem;
        EXPECT_EQ(h.console.Screen().ReadBlock(), before) << problem;
    }
}

}  // namespace
}  // namespace kestravon::mailform

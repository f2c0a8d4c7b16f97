// The sample catalog with one file damaged at a time, run through the whole program on the
// headless back-end: no crash and no hang (the run ends when the keys run out), a message
// that names the file, and the user back where they were (or, for the files the start-up
// needs, one line and exit status 1).

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "console/headless_backend.h"
#include "lookup/lookup_records.h"
#include "selection/mechanical_code.h"
#include "selection/part_record.h"
#include "selection/series_header.h"
#include "shell/help_page.h"
#include "shell/panel_record.h"
#include "tests/support/headless_run.h"
#include "tests/support/ordinary_file_access.h"
#include "tests/support/temp_dir.h"

namespace kestravon {
namespace {

namespace fs = std::filesystem;

enum class Damage { kMissing, kEmpty, kTruncated, kRandomRecord, kPastTheEnd, kUnreadable };

const char* DamageName(Damage damage) {
    switch (damage) {
        case Damage::kMissing:
            return "missing";
        case Damage::kEmpty:
            return "empty";
        case Damage::kTruncated:
            return "truncated";
        case Damage::kRandomRecord:
            return "random record";
        case Damage::kPastTheEnd:
            return "pointing past the end";
        case Damage::kUnreadable:
            return "unreadable";
    }
    return "";
}

using Bytes = std::vector<char>;
// Sets the counts or record numbers of a file's content past the end of what they count.
using PastTheEnd = std::function<void(Bytes&)>;

// Where a file is damaged: the record the program reads first on the way tested, and what
// of it points past the end (nothing for files without counts or record numbers).
struct Target {
    Target(std::size_t size, std::size_t first = 0, PastTheEnd past = {})
        : recordSize(size), record(first), pastTheEnd(std::move(past)) {}
    std::size_t recordSize;
    std::size_t record;  // counted from 0
    PastTheEnd pastTheEnd;
};

// A copy of the compiled sample catalog to damage.
class SampleCopy {
  public:
    SampleCopy() {
        fs::copy(fs::path(KESTRAVON_BINARY_DIR) / "catalog", dir_.Path(),
                 fs::copy_options::recursive);
    }
    const fs::path& Dir() const { return dir_.Path(); }

    Bytes Read(const std::string& name) const {
        std::ifstream in(Dir() / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void Write(const std::string& name, const Bytes& bytes) const {
        std::ofstream(Dir() / name, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // Damages `name`; false when the damage does not apply to the file.
    bool Damage(const std::string& name, Damage damage, const Target& target) const {
        auto content = Read(name);
        std::mt19937 random(static_cast<unsigned>(name.size() * 31 + static_cast<int>(damage)));
        const std::size_t start = target.record * target.recordSize;
        switch (damage) {
            case Damage::kMissing:
                fs::remove(Dir() / name);
                return true;
            case Damage::kEmpty:
                content.clear();
                break;
            case Damage::kTruncated:
                // In the middle of the record read first, so that record is not whole.
                content.resize(std::min(content.size(), start + target.recordSize / 2));
                break;
            case Damage::kRandomRecord:
                for (std::size_t i = start; i < start + target.recordSize && i < content.size();
                     ++i) {
                    content[i] = static_cast<char>(random() % 256);
                }
                break;
            case Damage::kPastTheEnd:
                if (!target.pastTheEnd) return false;
                target.pastTheEnd(content);
                break;
            case Damage::kUnreadable:
                ::chmod((Dir() / name).c_str(), 0);
                return true;
        }
        Write(name, content);
        return true;
    }

  private:
    testing::TempDir dir_;
};

struct Outcome {
    console::ProgramExit exit;
    std::vector<console::Frame> frames;

    static bool Holds(const console::Frame& frame, std::string_view text) {
        for (int row = 1; row <= console::kRows; ++row) {
            if (frame.RowText(row).find(text) != std::string::npos) return true;
        }
        return false;
    }
    bool Showed(std::string_view text) const {
        return std::any_of(frames.begin(), frames.end(),
                           [&](const auto& frame) { return Holds(frame, text); });
    }
    // A message box about a file problem that names `file`.
    bool Reported(std::string_view file) const {
        return std::any_of(frames.begin(), frames.end(), [&](const auto& frame) {
            return Holds(frame, "File problem") && Holds(frame, file);
        });
    }
    bool ShowsAtTheEnd(std::string_view text) const { return Holds(frames.back(), text); }
};

// Runs the program over the catalog; files without read permission stay unreadable even
// when the tests run as root.
Outcome RunOverCatalog(const SampleCopy& catalog, std::string_view keys) {
    const testing::OrdinaryFileAccess asAUser;
    console::HeadlessBackend backend(keys);
    Outcome outcome;
    outcome.exit = testing::RunProgram(backend, catalog.Dir()).exit;
    outcome.frames = backend.Frames();
    return outcome;
}

constexpr Damage kAllDamage[] = {Damage::kMissing,      Damage::kEmpty,      Damage::kTruncated,
                                 Damage::kRandomRecord, Damage::kPastTheEnd, Damage::kUnreadable};

void SetByte(Bytes& bytes, std::size_t offset, std::uint8_t value) {
    bytes.at(offset) = static_cast<char>(value);
}

TEST(DamagedCatalog, AStartUpFileStopsTheProgramWithOneLineNamingIt) {
    struct StartUpFile {
        const char* name;
        Target target;
    };
    const StartUpFile files[] = {
        {"ts.mnu",
         {shell::PanelRecord::kSize, 1,
          [](Bytes& b) {
              // Menu 1's first item names menu 25, past the last one.
              SetByte(b, shell::PanelRecord::kActionsOffset, 25);
          }}},
        {"ts.scr", {14, 1, nullptr}},
        {"ts.hlp",
         {shell::HelpPage::kSize, 1,
          [](Bytes& b) { SetByte(b, shell::HelpPage::kLineCountOffset, 200); }}},
    };
    for (const auto& file : files) {
        for (const Damage damage : kAllDamage) {
            SampleCopy catalog;
            if (!catalog.Damage(file.name, damage, file.target)) continue;
            SCOPED_TRACE(std::string(file.name) + " " + DamageName(damage));
            const Outcome outcome = RunOverCatalog(catalog, "x <F7><Esc><Esc>");
            EXPECT_FALSE(outcome.exit.outOfKeys) << "the program started";
            EXPECT_EQ(outcome.exit.code, 1);
            // A file that cannot be read is named first; one that breaks a rule may be
            // named through the file that uses it (ts.mnu names the document ts.scr lacks).
            EXPECT_EQ(outcome.exit.message.find("kestravon: ts."), 0u) << outcome.exit.message;
            EXPECT_NE(outcome.exit.message.find(file.name), std::string::npos)
                << outcome.exit.message;
            EXPECT_EQ(outcome.exit.message.find('\n'), std::string::npos) << outcome.exit.message;
        }
    }
}

// Cut after whole menus the file is not truncated as a record file sees it, but the
// items that name the menus cut off would do nothing: the start refuses it.
TEST(DamagedCatalog, AMenuFileCutAfterFourWholeMenusIsRefused) {
    SampleCopy catalog;
    auto menus = catalog.Read("ts.mnu");
    menus.resize(4 * shell::PanelRecord::kSize);
    catalog.Write("ts.mnu", menus);
    const Outcome outcome = RunOverCatalog(catalog, "x <F7><Esc>");
    EXPECT_EQ(outcome.exit.code, 1);
    EXPECT_NE(outcome.exit.message.find(
                  "ts.mnu in " + catalog.Dir().string() +
                  ": record 1: item 4: submenu 5 does not exist (4 menus); kestravon-data check"),
              std::string::npos)
        << outcome.exit.message;
}

// The keys from the start of the program to the menu bar.
constexpr std::string_view kToTheMenuBar = "x <F7>";

// A file the program reads after the start, reached by keys from the menu bar. One more
// key ends the file's screen or its message, and the user is back where the keys led.
struct Route {
    std::string file;
    Target target;
    std::string keys;
    std::string back;  // a text of the screen the user is back on
    // The damages after which the program must say what is wrong; after the others it
    // shows what it can of the file (a missing document or picture shows nothing).
    std::vector<Damage> reported;
};

std::uint8_t FirstPart(const SampleCopy& catalog, std::size_t offset) {
    return static_cast<std::uint8_t>(catalog.Read("self.ref").at(offset));
}

// The series file that holds the part of the first entry of the part-number look-up.
std::string FirstPartSeriesFile(const SampleCopy& catalog) {
    const auto headers = catalog.Read("ts.hdr");
    std::array<std::uint8_t, selection::SeriesHeader::kSize> header{};
    const auto offset = static_cast<std::ptrdiff_t>(
        (FirstPart(catalog, lookup::PartRefRecord::kSeriesRecNoOffset) - 1u) *
        selection::SeriesHeader::kSize);
    std::copy_n(headers.begin() + offset, header.size(), header.begin());
    return selection::SeriesDataFileName(selection::SeriesHeader::Parse(header).MechanicalCode);
}

std::vector<Route> RoutesAfterTheStart(const SampleCopy& catalog) {
    const std::string lookups = "<Right><Enter>";
    const std::string logo = "<Right><Right><Right><Right><Enter><Down><Down><Enter><Enter>";
    const std::vector<Damage> unusable = {Damage::kMissing, Damage::kEmpty, Damage::kUnreadable};
    // A record file cut in its first record is said to be cut short.
    const std::vector<Damage> unusableRecords = {Damage::kMissing, Damage::kEmpty,
                                                 Damage::kTruncated, Damage::kUnreadable};
    const std::vector<Damage> notHeld = {Damage::kMissing, Damage::kEmpty, Damage::kTruncated,
                                         Damage::kPastTheEnd, Damage::kUnreadable};
    const std::size_t series = FirstPart(catalog, lookup::PartRefRecord::kSeriesRecNoOffset) - 1u;
    const std::size_t family = FirstPart(catalog, lookup::PartRefRecord::kPartRecNoOffset) - 1u;
    return {
        // The first part's series past the end of ts.hdr, then its family past the end of
        // its series file.
        {"self.ref",
         {lookup::PartRefRecord::kSize, 0,
          [](Bytes& b) { SetByte(b, lookup::PartRefRecord::kSeriesRecNoOffset, 255); }},
         lookups + "<Enter><Enter>",
         "INQUIRY by Part Number",
         {Damage::kPastTheEnd}},
        {"self.ref",
         {lookup::PartRefRecord::kSize, 0,
          [](Bytes& b) { SetByte(b, lookup::PartRefRecord::kPartRecNoOffset, 255); }},
         lookups + "<Enter><Enter>",
         "INQUIRY by Part Number",
         {Damage::kPastTheEnd}},
        {"self.ref",
         {lookup::PartRefRecord::kSize},
         lookups + "<Enter>",
         "Part Number Look-up",
         unusableRecords},
        {"cross.ref",
         {lookup::CrossRefRecord::kSize},
         lookups + "<Down><Enter>",
         "Part Number Look-up",
         unusableRecords},
        {"zipindex.dat",
         {lookup::ZipIndexRecord::kSize, 0,
          [](Bytes& b) { SetByte(b, lookup::ZipIndexRecord::kDataLineOffset, 255); }},
         lookups + "<Down><Down><Enter><Enter>",
         "ZIP Code Locator",
         {Damage::kPastTheEnd}},
        {"zipindex.dat",
         {lookup::ZipIndexRecord::kSize},
         lookups + "<Down><Down><Enter>",
         "Part Number Look-up",
         unusableRecords},
        // The parametric selection: the mechanical inquiry reads the series, and a search
        // for one code (commercial, wirewound, single-turn: CWLSSGBT) its data file.
        {"ts.hdr",
         {selection::SeriesHeader::kSize},
         "<Enter><Enter>",
         "Parametric Selection",
         unusableRecords},
        {"CWLSSGBT.dat",
         {selection::PartRecord::kSize},
         "<Enter><Enter><Left><Right><Left><F10>",
         "Parameter INQUIRY: Electrical",
         unusableRecords},
        // The result panels behind the first entry of a browser.
        {"ts.hdr",
         {selection::SeriesHeader::kSize, series},
         lookups + "<Enter><Enter>",
         "INQUIRY by Part Number",
         notHeld},
        {FirstPartSeriesFile(catalog),
         {selection::PartRecord::kSize, family},
         lookups + "<Enter><Enter>",
         "INQUIRY by Part Number",
         notHeld},
        // Cut short, its first line still holds the start of the office.
        {"zipdata.dat", {40}, lookups + "<Down><Down><Enter><Enter>", "ZIP Code Locator", unusable},
        {"mail.Doc", {40}, "<Right><Right><Right><Enter><Enter>", "Fill in the Form", unusable},
        {"Overview.Doc",
         {64},
         "<Right><Right><Enter><Enter>",
         "Product Overview",
         {Damage::kUnreadable}},
        // The logo, then the notice.
        {"VESKlogo.pic", {128}, logo + "x", "Logo of Vesk Software", {Damage::kUnreadable}},
    };
}

TEST(DamagedCatalog, AFileReadAfterTheStartIsReportedByNameAndTheUserIsBackWhereTheyWere) {
    const SampleCopy intact;
    for (const auto& route : RoutesAfterTheStart(intact)) {
        for (const Damage damage : kAllDamage) {
            SampleCopy catalog;
            if (!catalog.Damage(route.file, damage, route.target)) continue;
            SCOPED_TRACE(route.file + " " + DamageName(damage) + " after " + route.keys);
            const Outcome outcome =
                RunOverCatalog(catalog, std::string(kToTheMenuBar) + route.keys + "x");
            EXPECT_TRUE(outcome.exit.outOfKeys) << outcome.exit.message;
            const bool mustReport = std::find(route.reported.begin(), route.reported.end(),
                                              damage) != route.reported.end();
            if (mustReport) {
                EXPECT_TRUE(outcome.Reported(route.file));
                EXPECT_TRUE(outcome.ShowsAtTheEnd(route.back));
                // Said of the file itself, not blamed on a file that points into it.
                if (damage == Damage::kMissing || damage == Damage::kUnreadable) {
                    EXPECT_TRUE(outcome.Showed("not found or not readable") ||
                                outcome.Showed("cannot be opened"));
                }
            } else if (outcome.Showed("File problem")) {
                // A damage that only sometimes shows: then the message names the file too.
                EXPECT_TRUE(outcome.Reported(route.file));
            }
        }
    }
}

// Every record file the screens read, cut in its last record: said once, in a box that
// gives its size and its whole records, and then the screen shows what those hold.
TEST(DamagedCatalog, ARecordFileCutShortIsSaidAndItsWholeRecordsAreShown) {
    const SampleCopy intact;
    const std::string lookups = "<Right><Enter>";
    struct CutRoute {
        std::string file;
        std::size_t recordSize;
        std::string keys;   // from the menu bar to the screen that reads the file
        std::string shown;  // a text of that screen, once the box is closed
    };
    const CutRoute routes[] = {
        {"self.ref", lookup::PartRefRecord::kSize, lookups + "<Enter>", "INQUIRY by Part Number"},
        {"cross.ref", lookup::CrossRefRecord::kSize, lookups + "<Down><Enter>",
         "INQUIRY from Industry Cross Reference"},
        {"zipindex.dat", lookup::ZipIndexRecord::kSize, lookups + "<Down><Down><Enter>",
         "ZIP Code Locator"},
        {"ts.hdr", selection::SeriesHeader::kSize, "<Enter><Enter>",
         "Parameter INQUIRY: Mechanical"},
        {"CWLSSGBT.dat", selection::PartRecord::kSize, "<Enter><Enter><Left><Right><Left><F10>",
         "part(s) found"},
        // The part-details panel of the first entry reads both.
        {"ts.hdr", selection::SeriesHeader::kSize, lookups + "<Enter><Enter>", "Construction:"},
        {FirstPartSeriesFile(intact), selection::PartRecord::kSize, lookups + "<Enter><Enter>",
         "Construction:"},
    };
    for (const auto& route : routes) {
        SampleCopy catalog;
        auto bytes = catalog.Read(route.file);
        ASSERT_EQ(bytes.size() % route.recordSize, 0u) << route.file;
        const std::size_t whole = bytes.size() / route.recordSize - 1;
        bytes.resize(bytes.size() - route.recordSize / 2);
        catalog.Write(route.file, bytes);
        SCOPED_TRACE(route.file + " after " + route.keys);
        const Outcome outcome =
            RunOverCatalog(catalog, std::string(kToTheMenuBar) + route.keys + "x");
        EXPECT_TRUE(outcome.exit.outOfKeys) << outcome.exit.message;
        EXPECT_TRUE(outcome.Reported(route.file));
        EXPECT_TRUE(outcome.Showed(route.file + ": cut short: " + std::to_string(bytes.size()) +
                                   " bytes, " + std::to_string(whole) + " whole records of " +
                                   std::to_string(route.recordSize) + " bytes"));
        EXPECT_FALSE(outcome.ShowsAtTheEnd("File problem"));
        EXPECT_TRUE(outcome.ShowsAtTheEnd(route.shown));
    }
}

// In one visit of the part-number look-up, the panels read ts.hdr again and again: it is
// said once.
TEST(DamagedCatalog, ASeriesIndexCutShortIsSaidOnceInALookUpsVisit) {
    SampleCopy catalog;
    auto bytes = catalog.Read("ts.hdr");
    bytes.resize(bytes.size() - 10);
    catalog.Write("ts.hdr", bytes);
    // The first entry's panel twice, its box closed by x, each panel by y; then out, and
    // the look-up once more.
    const Outcome outcome =
        RunOverCatalog(catalog, std::string(kToTheMenuBar) +
                                    "<Right><Enter><Enter><Enter>xy<Enter>y<Esc><Enter><Enter>");
    EXPECT_TRUE(outcome.exit.outOfKeys) << outcome.exit.message;
    int boxes = 0;
    bool before = false;
    for (const auto& frame : outcome.frames) {
        const bool now = Outcome::Holds(frame, "ts.hdr: cut short");
        boxes += now && !before ? 1 : 0;
        before = now;
    }
    EXPECT_EQ(boxes, 2);  // once in each visit
    EXPECT_TRUE(outcome.ShowsAtTheEnd("ts.hdr: cut short"));
}

TEST(DamagedCatalog, TheManufacturerPictureDamagedStillLeadsToTheMenuBar) {
    for (const Damage damage : kAllDamage) {
        SampleCopy catalog;
        if (!catalog.Damage("Vorlan.pic", damage, {128})) continue;
        SCOPED_TRACE(DamageName(damage));
        // No picture to dismiss when there is none to show; a message instead when it
        // cannot be read.
        const bool shown = damage == Damage::kTruncated || damage == Damage::kRandomRecord;
        const Outcome outcome = RunOverCatalog(
            catalog, std::string(shown || damage == Damage::kUnreadable ? "x" : "") + " <F7>");
        EXPECT_TRUE(outcome.exit.outOfKeys) << outcome.exit.message;
        EXPECT_TRUE(outcome.ShowsAtTheEnd("Spring 1990"));
        EXPECT_EQ(outcome.frames.front().picture, shown);
        if (damage == Damage::kUnreadable) {
            EXPECT_TRUE(outcome.Reported("Vorlan.pic"));
        }
    }
}

// What the user typed survives a print that fails and a sales-office look-up that finds no
// files: the entries are on the form when editing resumes, and in the print that follows.
TEST(DamagedCatalog, NothingTypedInTheFormIsLostByAFailedPrintOrAFailedLookUp) {
    SampleCopy catalog;
    catalog.Damage("zipindex.dat", Damage::kMissing, {lookup::ZipIndexRecord::kSize});
    catalog.Damage("zipdata.dat", Damage::kMissing, {40});
    testing::TempDir spool;
    const fs::path blocked = spool.Path() / "not-a-folder";
    std::ofstream(blocked) << "a file where the printout's folder should be";
    const fs::path printout = spool.Path() / "form.prn";
    // The date fills its field; the name; Enter to the tenth field, the ZIP code.
    const std::string form =
        "<Right><Right><Right><Enter><Enter>12/22/26Ann Example"
        "<Enter><Enter><Enter><Enter><Enter><Enter><Enter><Enter>01890";
    {
        // Print: not ready (menu 8), cancel (menu 7), edit again: the entries are there.
        console::HeadlessBackend backend(std::string(kToTheMenuBar) + form +
                                         "<Esc><Enter><Down><Enter><Down><Enter>");
        console::MemoryLog log;
        const auto exit =
            testing::RunProgram(
                backend, catalog.Dir(), {},
                {console::PrinterSettings::Kind::kFile, (blocked / "form.prn").string(), {}}, log)
                .exit;
        EXPECT_TRUE(exit.outOfKeys) << exit.message;
        Outcome outcome{exit, backend.Frames()};
        EXPECT_TRUE(outcome.Showed("Printer Not Ready"));
        EXPECT_TRUE(outcome.ShowsAtTheEnd("Ann Example"));
        EXPECT_TRUE(outcome.ShowsAtTheEnd("01890"));
        EXPECT_TRUE(outcome.ShowsAtTheEnd("Type entries"));  // editing again
        // The administrator learns why; nothing typed reaches the log.
        std::string lines;
        for (const auto& line : log.Lines()) lines += line.text + "\n";
        EXPECT_EQ(lines, "session start: catalog " + fs::canonical(catalog.Dir()).string() +
                             "\nprintout failed: printer file " + (blocked / "form.prn").string() +
                             ": cannot open it: Not a directory\n");
    }
    {
        console::HeadlessBackend backend(std::string(kToTheMenuBar) + form + "<Esc><Enter>");
        console::MemoryLog log;
        const auto exit =
            testing::RunProgram(backend, catalog.Dir(), {},
                                {console::PrinterSettings::Kind::kFile, printout.string(), {}}, log)
                .exit;
        EXPECT_TRUE(exit.outOfKeys) << exit.message;
        EXPECT_EQ(
            log.Matching("file problem: zipindex.dat in " + fs::canonical(catalog.Dir()).string() +
                         ": not found or not readable")
                .size(),
            1u);
        for (const auto& line : log.Lines()) {
            EXPECT_EQ(line.text.find("Ann"), std::string::npos) << line.text;
            EXPECT_EQ(line.text.find("01890"), std::string::npos) << line.text;
            EXPECT_EQ(line.text.find("12/22/26"), std::string::npos) << line.text;
        }
        std::ifstream in(printout, std::ios::binary);
        const std::string printed((std::istreambuf_iterator<char>(in)), {});
        EXPECT_NE(printed.find("Ann Example"), std::string::npos) << printed;
        EXPECT_NE(printed.find("01890"), std::string::npos) << printed;
        Outcome outcome{exit, backend.Frames()};
        EXPECT_TRUE(outcome.ShowsAtTheEnd("Ann Example"));  // still on the form
    }
}

}  // namespace
}  // namespace kestravon

// The checks of the publish test's sessions can fail: a session on a release passes, and one
// on a catalog that mixes in a single file of another release, of any kind, is caught.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/daemons/spawned_process.h"
#include "tests/publish/support/marked_release.h"
#include "tests/support/temp_dir.h"

namespace kestravon::publish {
namespace {

namespace fs = std::filesystem;

const std::string kSession = std::string(KESTRAVON_BINARY_DIR) + "/tests/kestravon-paced-session";

// One tour without pauses; its exit status and what it said.
int RunSession(const fs::path& catalog, std::string& said) {
    return daemons::RunToEnd({kSession, catalog.string(), "1", "0", "1"}, {}, &said, 60000);
}

class MarkedReleases : public ::testing::Test {
  protected:
    MarkedReleases() {
        const auto sample = SampleSources(fs::path(KESTRAVON_BINARY_DIR) / "catalog");
        WriteMarkedRelease(sample, 7, Release(7));
        WriteMarkedRelease(sample, 8, Release(8));
    }
    fs::path Release(int n) const { return scratch_.Path() / std::to_string(n); }

  private:
    testing::TempDir scratch_{"kestravon-marked-"};
};

TEST_F(MarkedReleases, ASessionOnOneReleaseShowsItsMarksOnEveryScreen) {
    std::string said;
    EXPECT_EQ(RunSession(Release(7), said), 0) << said;
    EXPECT_NE(said.find("\nrelease 7, "), std::string::npos) << said;
}

TEST_F(MarkedReleases, ANumberArgumentThatIsNoNumberIsAProblemNotAnAbort) {
    std::string said;
    EXPECT_EQ(
        daemons::RunToEnd({kSession, Release(7).string(), "many", "0", "1"}, {}, &said, 60000), 2)
        << said;
    EXPECT_EQ(said.rfind("problem: ", 0), 0u) << said;
}

TEST_F(MarkedReleases, ASingleFileOfAnotherReleaseOfAnyKindIsCaught) {
    struct Case {
        std::vector<std::string> files;  // taken from release 8
        const char* shown;               // what the session says it found
    };
    const Case cases[] = {
        {{"ts.mnu"}, "shows MNU08 of another release"},
        {{"ts.hlp"}, "shows HLP08 of another release"},
        {{"ts.scr"}, "the product overview does not show DOC07"},  // names Ovr08.Doc
        {{"Notice.Doc"}, "shows NTC08 of another release"},
        {{"ts.hdr"}, "shows HDR08 of another release"},
        {{"CWLSSGBT.dat"}, "shows DAT08 of another release"},
        {{"CCLSSLBT.dat"}, "shows DAT08 of another release"},
        {{"self.ref"}, "shows ASELF08 of another release"},
        {{"cross.ref"}, "shows AXREF08 of another release"},
        {{"zipindex.dat"}, "the sales office does not show Office 8 ZIPD07"},
        {{"zipdata.dat"}, "shows ZIPD08 of another release"},
        {{"mail.Doc"}, "shows MAIL08 of another release"},
        // The first picture says which release a session is on: the rest is another's.
        {{"Vorlan.pic"}, "shows NTC07 of another release"},
        {{"VESKlogo.pic"}, "a picture of release 8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.files.front());
        const testing::TempDir mixed;
        fs::copy(Release(7), mixed.Path(), fs::copy_options::recursive);
        for (const auto& file : c.files) {
            fs::copy_file(Release(8) / file, mixed.Path() / file,
                          fs::copy_options::overwrite_existing);
        }
        std::string said;
        EXPECT_EQ(RunSession(mixed.Path(), said), 1) << said;
        EXPECT_NE(said.find(c.shown), std::string::npos) << said;
    }
    // And a file cut short or gone is a file problem or a screen not shown.
    const testing::TempDir damaged;
    fs::copy(Release(7), damaged.Path(), fs::copy_options::recursive);
    fs::remove(damaged.Path() / "cross.ref");
    std::string said;
    EXPECT_EQ(RunSession(damaged.Path(), said), 1) << said;
    EXPECT_NE(said.find("a file problem shown"), std::string::npos) << said;
}

}  // namespace
}  // namespace kestravon::publish

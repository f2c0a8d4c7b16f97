// Whatever bytes a catalog holds, check and dump finish without a crash (the sanitizer
// build makes any out-of-bounds read fail here) and report instead.

#include <gtest/gtest.h>

#include <random>

#include "tests/tools/source_fixture.h"
#include "tools/check_catalog.h"
#include "tools/dump_catalog.h"

namespace kestravon::tools {
namespace {

using sources::Diagnostics;

using testing::TempDir;

enum class Damage { kTruncate, kFlip, kRandom, kEmpty, kGrow };

// Works on a copy and takes the generator by reference, so each call moves the shared sequence on.
std::string Damaged(const std::string& bytes, Damage damage, std::mt19937& random) {
    std::string out = bytes;
    switch (damage) {
        case Damage::kTruncate:
            // The remainder lies between 0 and size - 1, so the file always gets shorter; an empty
            // file is caught first, as a remainder by zero is undefined.
            out.resize(bytes.empty() ? 0 : random() % bytes.size());
            break;
        case Damage::kFlip:
            // Up to 20 bytes change, since a position can be drawn twice or get its old value.
            for (int i = 0; i < 20 && !out.empty(); ++i) {
                out[random() % out.size()] = static_cast<char>(random() % 256);
            }
            break;
        case Damage::kRandom:
            out.resize(random() % 5000);
            for (char& c : out) c = static_cast<char>(random() % 256);
            break;
        case Damage::kEmpty:
            out.clear();
            break;
        case Damage::kGrow:
            for (int i = static_cast<int>(random() % 100); i > 0; --i)
                out.push_back(static_cast<char>(random() % 256));
            break;
    }
    return out;
}

TEST(RobustnessTest, CheckAndDumpSurviveDamagedFiles) {
    const FileTree good = testing::BuildFixture();
    std::mt19937 random(4242);
    for (int trial = 0; trial < 60; ++trial) {
        // True for trials 0, 10, 20 and so on, six of the 60.
        FileTree files = good;
        // Damage a few files in one of five ways; sometimes every file at once.
        const bool all = trial % 10 == 0;
        for (auto& [name, bytes] : files) {
            if (all || random() % 4 == 0) {
                bytes = Damaged(bytes, static_cast<Damage>(random() % 5), random);
            }
        }
        TempDir dir;
        testing::WriteTree(dir.Path(), files);
        Diagnostics checked;
        CheckCatalog(dir.Path(), checked);
        Diagnostics dumped;
        const FileTree sources = DecompileCatalog(dir.Path(), dumped);
        // A dump of whatever was readable builds again, or says why not.
        TempDir src;
        testing::WriteTree(src.Path(), sources);
        Diagnostics rebuilt;
        CompileCatalog(src.Path(), rebuilt);
        // Getting this far is the main result; beyond that, no diagnostic may come without a text.
        for (const auto* d : {&checked, &dumped, &rebuilt}) {
            for (const auto& diagnostic : d->All()) EXPECT_FALSE(diagnostic.message.empty());
        }
    }
}

TEST(RobustnessTest, CheckReportsAFolderOfNoise) {
    std::mt19937 random(7);
    TempDir dir;
    for (const char* name : {"ts.mnu", "ts.scr", "ts.hlp", "ts.hdr", "self.ref", "cross.ref",
                             "zipindex.dat", "zipdata.dat", "mail.Doc", "Notice.Doc", "x.pic"}) {
        std::string noise(random() % 9000, '\0');
        for (char& c : noise) c = static_cast<char>(random() % 256);
        testing::WriteFile(dir.Path() / name, noise);
    }
    Diagnostics diagnostics;
    CheckCatalog(dir.Path(), diagnostics);
    EXPECT_TRUE(diagnostics.HasErrors());
    // A folder that does not exist must be reported as well, in a separate list so that errors
    // from the noise cannot hide it.
    Diagnostics none;
    CheckCatalog(dir.Path() / "missing", none);
    EXPECT_TRUE(none.Mentions("is not a catalog folder"));
}

TEST(RobustnessTest, BuildSurvivesNoiseSources) {
    std::mt19937 random(11);
    for (int trial = 0; trial < 20; ++trial) {
        FileTree sources = testing::FixtureSources();
        for (auto& [name, text] : sources) {
            if (random() % 3 == 0) text = Damaged(text, static_cast<Damage>(random() % 5), random);
        }
        TempDir src;
        testing::WriteTree(src.Path(), sources);
        Diagnostics diagnostics;
        CompileCatalog(src.Path(), diagnostics);
        // Whatever is wrong with a source, the report has to name a file.
        for (const auto& d : diagnostics.All()) EXPECT_FALSE(d.file.empty());
    }
}

}  // namespace
}  // namespace kestravon::tools

// The sample catalog's help on the About menu says what its Logo item does, and the item
// does that: the developer's logo, then the notice, and back to the menu; the terms are
// asked only at start-up.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "console/headless_backend.h"
#include "tests/support/headless_run.h"

namespace kestravon {
namespace {

const std::filesystem::path kCatalog = std::filesystem::path(KESTRAVON_BINARY_DIR) / "catalog";
const std::string kToTheAboutMenu =
    "x<Space><F7><Right><Right><Right><Right><Enter><Down><Down><Enter>";

bool Shows(const console::Frame& frame, const std::string& text) {
    for (int row = 1; row <= console::kRows; ++row) {
        if (frame.RowText(row).find(text) != std::string::npos) return true;
    }
    return false;
}

TEST(SampleLogoItem, ItsHelpSaysWhatItShows) {
    console::HeadlessBackend backend(kToTheAboutMenu + "<F1>", false);
    testing::RunProgram(backend, kCatalog);
    EXPECT_TRUE(Shows(backend.LastFrame(),
                      "  Logo of Vesk Software   the developer's logo, then the notice again"));
}

TEST(SampleLogoItem, ShowsTheLogoAndTheNoticeAndReturnsToTheMenuWithoutTheTerms) {
    console::HeadlessBackend backend(kToTheAboutMenu + "<Enter>x<Space>", false);
    testing::RunProgram(backend, kCatalog);
    const auto& frames = backend.Frames();
    std::size_t logo = frames.size();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (frames[i].picture) logo = i;  // the last picture: the logo, after the start's
    }
    ASSERT_LT(logo, frames.size());
    bool notice = false;
    for (std::size_t i = logo + 1; i < frames.size(); ++i) {
        notice = notice || Shows(frames[i], "NOTICE");
        EXPECT_FALSE(Shows(frames[i], "Press [F7]")) << "frame " << i;
    }
    EXPECT_TRUE(notice);
    EXPECT_TRUE(Shows(backend.LastFrame(), "About the Catalog"));
    EXPECT_TRUE(Shows(backend.LastFrame(), "Logo of Vesk Software"));
}

}  // namespace
}  // namespace kestravon

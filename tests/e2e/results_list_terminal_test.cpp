// The results list through the real terminal back-end inside libvterm, over parts made
// from a series of the sample catalog: scrolling by lines in a scroll region, column
// paging, a sort whose progress notice reaches the terminal, and leaving.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "tests/e2e/vterm_pty.h"

namespace kestravon::e2e {
namespace {

constexpr const char* kSeries = "CCLSSLBT";

// The cells as text; a character outside ASCII shows as '?'.
std::string Cells(const VtermPty& terminal, int row, int column, int count) {
    std::string text;
    for (int c = column; c < column + count; ++c) {
        const std::uint32_t ch = terminal.CellAt(c, row).chars[0];
        text += ch == 0 ? ' ' : ch < 0x80 ? static_cast<char>(ch) : '?';
    }
    return text;
}

TEST(ResultsListTerminal, ScrollPageSortAndLeaveOnARealTerminal) {
    const std::filesystem::path binary = KESTRAVON_BINARY_DIR;
    ASSERT_TRUE(std::filesystem::exists(binary / "catalog" / "ts.hdr"));
    VtermPty terminal({KESTRAVON_RESULTS_DRIVER, (binary / "catalog").string(), kSeries},
                      {{"TERM", "xterm-256color"},
                       {"COLORTERM", ""},
                       {"NO_COLOR", ""},
                       {"TMUX", ""},
                       {"STY", ""}});
    auto rangeIs = [&](const std::string& range) {
        return terminal.WaitFor([&] { return Cells(terminal, 4, 2, 7) == range; });
    };
    ASSERT_TRUE(terminal.WaitFor(
        [&] { return terminal.RowText(2).find("Results of INQUIRY - ") != std::string::npos; }));
    ASSERT_TRUE(rangeIs("  1- 14"));
    const std::string title = terminal.RowText(2);
    const int count = std::stoi(title.substr(title.find(" - ") + 3));
    ASSERT_GT(count, 30) << "the series makes enough parts to scroll";
    const std::string firstLine = Cells(terminal, 5, 2, 20);
    const std::string secondLine = Cells(terminal, 6, 2, 20);

    // One line down: the part lines move in a scroll region, the new line drawn alone.
    std::size_t before = terminal.Written().size();
    terminal.Key(VTERM_KEY_DOWN);
    ASSERT_TRUE(rangeIs("  2- 15"));
    ASSERT_TRUE(terminal.WaitUntilIdle());
    std::string step = terminal.Written().substr(before);
    EXPECT_NE(step.find("\x1b[5;18r"), std::string::npos);
    EXPECT_LT(step.size(), 600u);
    EXPECT_EQ(Cells(terminal, 5, 2, 20), secondLine);
    terminal.Key(VTERM_KEY_UP);
    ASSERT_TRUE(rangeIs("  1- 14"));
    EXPECT_EQ(Cells(terminal, 5, 2, 20), firstLine);

    // End runs to the last part, Home back to the first.
    terminal.Key(VTERM_KEY_END);
    const auto threeWide = [](int n) {
        const std::string digits = std::to_string(n);
        return std::string(3 - std::min<std::size_t>(3, digits.size()), ' ') + digits;
    };
    ASSERT_TRUE(rangeIs(threeWide(count - 13) + "-" + threeWide(count)));
    terminal.Key(VTERM_KEY_HOME);
    ASSERT_TRUE(rangeIs("  1- 14"));

    // Column paging: RIGHT drops the first value column, LEFT brings it back.
    const std::string headings = terminal.RowText(3);
    terminal.Key(VTERM_KEY_RIGHT);
    ASSERT_TRUE(terminal.WaitFor([&] { return terminal.RowText(3) != headings; }));
    terminal.Key(VTERM_KEY_LEFT);
    ASSERT_TRUE(terminal.WaitFor([&] { return terminal.RowText(3) == headings; }));

    // F5: the two menus, the first parameter and NONE; the notice and its last figures
    // reach the terminal before the list comes back from its top.
    terminal.Key(VTERM_KEY_DOWN);
    ASSERT_TRUE(rangeIs("  2- 15"));
    terminal.FunctionKey(5);
    ASSERT_TRUE(terminal.WaitFor(
        [&] { return terminal.RowText(5).find("First SORT Parameter") != std::string::npos; }));
    terminal.Key(VTERM_KEY_ENTER);
    ASSERT_TRUE(terminal.WaitFor(
        [&] { return terminal.RowText(7).find("Second SORT Parameter") != std::string::npos; }));
    before = terminal.Written().size();
    terminal.Key(VTERM_KEY_END);
    terminal.Key(VTERM_KEY_ENTER);
    ASSERT_TRUE(rangeIs("  1- 14"));
    ASSERT_TRUE(terminal.WaitUntilIdle());
    const std::string sort = terminal.Written().substr(before);
    const auto figure = sort.find("100.0%");
    EXPECT_NE(figure, std::string::npos) << "the progress figure was sent";
    EXPECT_NE(sort.find("Complete:"), std::string::npos) << "the wait notice was sent";
    EXPECT_NE(sort.find("\xE2\x96\x92", figure), std::string::npos);  // the full bar
    // The list comes back after the figures: the notice's cells and the reordered lines.
    ASSERT_NE(figure, std::string::npos);
    EXPECT_GT(sort.size() - figure, 500u) << "the list was drawn again after the figures";
    EXPECT_EQ(terminal.RowText(14).find("100.0%"), std::string::npos);

    // Esc: the screen beneath returns; the driver ends on q with code 0.
    terminal.Key(VTERM_KEY_ESCAPE);
    ASSERT_TRUE(terminal.WaitFor(
        [&] { return terminal.RowText(24).find("list closed") != std::string::npos; }));
    EXPECT_EQ(terminal.RowText(2).find("Results of INQUIRY"), std::string::npos);
    EXPECT_NE(terminal.RowText(5).find("row5"), std::string::npos);
    terminal.Character('q');
    const auto status = terminal.WaitForExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
}

}  // namespace
}  // namespace kestravon::e2e

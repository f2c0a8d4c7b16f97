#include "console/terminal_io.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace kestravon::console {
namespace {

// A terminal that refuses its settings is reported, not run in cooked mode.
TEST(TerminalIo, SettingsThatCannotBeReadOrSetAreReported) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    TerminalIo io(fds[0], fds[1]);
    EXPECT_FALSE(io.IsTerminal());
    try {
        io.SaveSettings();
        ADD_FAILURE() << "a pipe gave terminal settings";
    } catch (const TerminalError& error) {
        EXPECT_NE(std::string(error.what()).find("cannot read the terminal's settings: "),
                  std::string::npos)
            << error.what();
    }
    EXPECT_THROW(io.EnterRawMode(), TerminalError);
    EXPECT_EQ(io.LeaveRawMode(), "");  // nothing was changed, so nothing to put back
    close(fds[0]);
    close(fds[1]);
}

}  // namespace
}  // namespace kestravon::console

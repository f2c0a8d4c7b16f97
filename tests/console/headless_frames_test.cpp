#include <gtest/gtest.h>

#include "console/headless_backend.h"

namespace kestravon::console {
namespace {

TEST(HeadlessFrames, ALongReplayKeepsOnlyTheLastFramesItAskedFor) {
    HeadlessBackend backend;
    backend.keepLastFrames(2);
    ScreenModel screen;
    for (char ch : std::string("abcde")) {
        screen.gotoXY(1, 1);
        screen.write(static_cast<std::uint8_t>(ch));
        backend.present(screen, CursorState{});
    }
    backend.showPicture(CgaImage{});
    ASSERT_EQ(backend.frames().size(), 2u);
    EXPECT_EQ(backend.frames()[0].charAt(1, 1), 'e');  // the oldest ones went first
    EXPECT_TRUE(backend.lastFrame().picture);
}

}  // namespace
}  // namespace kestravon::console

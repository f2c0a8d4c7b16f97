/*
 * Checks that a headless backend told to keep two frames drops the older ones: five text frames
 * and then a picture go in, and the frame showing 'e' and the picture remain.
 */
#include <gtest/gtest.h>

#include "console/headless_backend.h"

namespace kestravon::console {
namespace {

TEST(HeadlessFrames, ALongReplayKeepsOnlyTheLastFramesItAskedFor) {
    HeadlessBackend backend;
    backend.KeepLastFrames(2);
    ScreenModel screen;
    for (char ch : std::string("abcde")) {
        screen.GotoXy(1, 1);
        screen.Write(static_cast<std::uint8_t>(ch));
        backend.Present(screen, CursorState{});
    }
    backend.ShowPicture(CgaImage{});
    ASSERT_EQ(backend.Frames().size(), 2u);
    EXPECT_EQ(backend.Frames()[0].CharAt(1, 1), 'e');  // the oldest ones went first
    EXPECT_TRUE(backend.LastFrame().picture);
}

}  // namespace
}  // namespace kestravon::console

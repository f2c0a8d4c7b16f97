#include "console/colour_match.h"

#include <gtest/gtest.h>

#include <vector>

namespace kestravon::console {
namespace {

TEST(ColourMatch, TheNearestColourIsTheOneThatLooksNearest) {
    struct Case {
        Rgb colour;
        int colours;
        int index;
    };
    const std::vector<Case> cases{
        // Mid grey: grey, never black, never yellow (which plain RGB distance takes for
        // 0x7C).
        {{0x80, 0x80, 0x80}, 8, 7},
        {{0x7C, 0x7C, 0x7C}, 8, 7},
        {{0x80, 0x80, 0x80}, 16, 8},
        {{0x80, 0x80, 0x80}, 256, 244},
        {{0x30, 0x30, 0x30}, 8, 0},
        // The picture's own colours.
        {{0x55, 0xFF, 0xFF}, 8, 6},
        {{0x55, 0xFF, 0xFF}, 16, 14},
        {{0xFF, 0x55, 0xFF}, 8, 5},
        {{0xFF, 0xFF, 0xFF}, 8, 7},
        {{0xFF, 0xFF, 0xFF}, 16, 15},
        {{0xFF, 0xFF, 0xFF}, 256, 231},
        {{0xCD, 0xCD, 0x00}, 8, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NearestColour(c.colour, c.colours), c.index)
            << int{c.colour.r} << "," << int{c.colour.g} << "," << int{c.colour.b} << " in "
            << c.colours;
    }
    // Light adds up: half white, half black looks a light grey, not 0x80.
    ColourMean mean;
    mean.Add(Rgb{0xFF, 0xFF, 0xFF});
    mean.Add(Rgb{0, 0, 0});
    EXPECT_EQ(mean.Mean(), (Rgb{0xBC, 0xBC, 0xBC}));
}

}  // namespace
}  // namespace kestravon::console

/*
 * Holds the tools' action names and the shell's decoding to one numbering of the one-byte action
 * codes. ActionText and ParseAction are run as a round trip over all 256 codes, then against names
 * written out at the ends of the ranges, and DecodeAction is asked for the kind and target of a
 * few codes.
 */
#include "shell/action_codes.h"

#include <gtest/gtest.h>

#include "tools/action_codes.h"

namespace kestravon::tools {
namespace {

TEST(ActionCodesTest, EveryCodeHasATextThatReadsBack) {
    for (int code = 0; code < 256; ++code) {
        const std::string text = ActionText(static_cast<std::uint8_t>(code));
        EXPECT_EQ(ParseAction(text), code) << text;
    }
    const std::pair<const char*, int> named[] = {
        {"none", 0},         {"submenu 1", 1},    {"submenu 25", 25}, {"document 1", 26},
        {"document 25", 50}, {"lookup part", 76}, {"lookup zip", 78}, {"help 1", 126},
        {"help 25", 150},    {"choice 1", 151},   {"choice 49", 199}, {"form", 200},
        {"logo", 201},       {"inquiry", 202},    {"close", 254},     {"quit", 255},
        {"code 60", 60},
    };
    for (const auto& [text, code] : named) EXPECT_EQ(ParseAction(text), code) << text;
    EXPECT_EQ(ActionText(60), "code 60");
    EXPECT_EQ(ActionText(77), "lookup cross");
    for (const char* bad :
         {"submenu 0", "submenu 26", "help", "code 256", "choice 50", "Quit", ""}) {
        EXPECT_FALSE(ParseAction(bad)) << bad;
    }
    // Documents start at code 26, so code 30 is document 30 - 25 = 5.
    EXPECT_EQ(shell::DecodeAction(30).kind, shell::ActionKind::kDocument);
    EXPECT_EQ(shell::DecodeAction(30).target, 5);
    EXPECT_EQ(shell::DecodeAction(77).target, 2);
    // Codes 79-100 start the browser for kinds it has no file for.
    EXPECT_EQ(shell::DecodeAction(90).kind, shell::ActionKind::kLookup);
    // Look-up targets count from 75: 77 gives 2 and 90 gives 15.
    EXPECT_EQ(shell::DecodeAction(90).target, 15);
    EXPECT_EQ(ActionText(90), "code 90");
    EXPECT_EQ(shell::DecodeAction(60).kind, shell::ActionKind::kNone);
}

}  // namespace
}  // namespace kestravon::tools

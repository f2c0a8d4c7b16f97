/*
 * Checks the texts that describe a key to a person: KeyName for its name, DosCodes for its
 * numbers, and ShownBytes and HexBytes for the raw bytes a terminal sent. The key table runs both
 * key functions on the same KeyPress, so name and numbers are checked as a pair.
 */
#include "console/key_names.h"

#include <gtest/gtest.h>

#include "console/key_parser.h"

namespace kestravon::console {
namespace {

TEST(KeyNames, EveryKindOfKeyIsNamedAsItsKeyboardSaysIt) {
    // An extended key is written as 0 and its scan code, a plain key as its one character code.
    // Shift+F10 is 0;93 but Enter is just 13. The plain code 0x82 is a code page 437 byte, so its
    // name is the UTF-8 text for e acute.
    const struct {
        KeyPress key;
        const char* name;
        const char* codes;
    } cases[] = {
        {FunctionKey(1), "F1", "0;59"},
        {FunctionKey(10, Modifier::kShift), "Shift+F10", "0;93"},
        {FunctionKey(5, Modifier::kCtrl), "Ctrl+F5", "0;98"},
        {FunctionKey(7, Modifier::kAlt), "Alt+F7", "0;110"},
        {FunctionKey(12, Modifier::kAlt), "Alt+F12", "0;140"},
        {ExtendedKey(scan::kUp), "Up", "0;72"},
        {ExtendedKey(scan::kCtrlLeft), "Ctrl+Left", "0;115"},
        {ExtendedKey(scan::kAltPgDn), "Alt+PgDn", "0;161"},
        {ExtendedKey(scan::kDel), "Del", "0;83"},
        {ExtendedKey(scan::kShiftTab), "Shift+Tab", "0;15"},
        {*AltKey('x'), "Alt+X", "0;45"},
        {*AltKey('-'), "Alt+-", "0;130"},
        {*AltKey('\r'), "Alt+Enter", "0;28"},
        {PlainKey(code::kEnter), "Enter", "13"},
        {PlainKey(code::kEsc), "Esc", "27"},
        {PlainKey(code::kBackspace), "Backspace", "8"},
        {PlainKey(code::kTab), "Tab", "9"},
        {PlainKey(3), "Ctrl+C", "3"},
        {PlainKey(' '), "Space", "32"},
        {PlainKey('a'), "a", "97"},
        {PlainKey('Q'), "Q", "81"},
        {PlainKey(0x82), "\u00e9", "130"},
        {ExtendedKey(200), "an extended key DOS has no name for", "0;200"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeyName(c.key), c.name) << c.codes;
        EXPECT_EQ(DosCodes(c.key), c.codes) << c.name;
    }
}

TEST(KeyNames, BytesAreShownAsAPersonReadsThem) {
    // Each byte is shown apart: control bytes by name or caret, a space as SP, and bytes from 0x80
    // up in hex.
    EXPECT_EQ(ShownBytes("\x1b[11~"), "ESC [ 1 1 ~");
    EXPECT_EQ(ShownBytes("\x7f\r \x03"), "DEL ^M SP ^C");
    EXPECT_EQ(ShownBytes("\xc2\xb1"), "xC2 xB1");
    EXPECT_EQ(HexBytes("\x1bO"), "1b 4f");
}

}  // namespace
}  // namespace kestravon::console

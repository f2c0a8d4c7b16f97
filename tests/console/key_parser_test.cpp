/*
 * Checks that KeyParser turns the bytes of many terminals into DOS keys, and that replies, unknown
 * sequences and pasted controls never turn into stray ones. Tables of byte strings go through
 * KeysOf, which calls the parser until it reports no key. ScriptedBytes stands behind the parser
 * as its byte source and moves a virtual clock, so time-outs are tested exactly and without real
 * waiting. The timing, reply and paste tests split the same kinds of sequence into bursts, because
 * the gap between bytes decides what some of them mean.
 */
#include "console/key_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/table_case.h"

namespace kestravon::console {
namespace {

// Bytes that arrive in bursts on a virtual clock: each burst comes gapMs after the one
// before it was handed out.
class ScriptedBytes : public ByteSource {
  public:
    // gapMs may be 0, which makes the burst available as soon as the one before is used up. bytes
    // must not be empty, since Next reads a byte before it checks for the end of the burst.
    struct Burst {
        int gapMs;
        std::string bytes;
    };
    explicit ScriptedBytes(std::vector<Burst> bursts) : bursts_(std::move(bursts)) {}

    // A negative timeoutMs waits as long as the script needs, and nullopt means that nothing came
    // in time. Time passes only in front of a burst; the bytes inside one follow each other with
    // the clock standing still.
    std::optional<std::uint8_t> Next(int timeoutMs) override {
        // Waiting adds up over calls. With a gap of 100, calls with time-outs 0 and 50 return
        // nothing and leave 50 missing, and a further call with 50 gets the byte, because a
        // time-out equal to what is missing is enough.
        if (burst_ < bursts_.size() && offset_ == 0 && waited_ < bursts_[burst_].gapMs) {
            const int missing = bursts_[burst_].gapMs - waited_;
            if (timeoutMs >= 0 && timeoutMs < missing) {
                nowMs_ += timeoutMs;
                waited_ += timeoutMs;
                return std::nullopt;
            }
            // Only the missing part of the gap passes, not the whole time-out: a gap of 10 met
            // with a time-out of 25 moves the clock by 10.
            nowMs_ += missing;
            waited_ = bursts_[burst_].gapMs;
        }
        // After the last burst a positive time-out runs out in full, while a negative one returns
        // at once. Without that, a test that waits without limit would never end.
        if (burst_ >= bursts_.size()) {
            if (timeoutMs > 0) nowMs_ += timeoutMs;
            return std::nullopt;
        }
        const auto byte = static_cast<std::uint8_t>(bursts_[burst_].bytes[offset_]);
        // offset_ and waited_ both belong to the current burst, so they start again together when
        // it is used up.
        if (++offset_ == bursts_[burst_].bytes.size()) {
            ++burst_;
            offset_ = 0;
            waited_ = 0;
        }
        return byte;
    }

    int NowMs() const { return nowMs_; }

  private:
    std::vector<Burst> bursts_;
    std::size_t burst_ = 0;
    std::size_t offset_ = 0;
    // Milliseconds already spent on the gap before the current burst, from 0 up to its gapMs.
    int waited_ = 0;
    int nowMs_ = 0;
};

// Collects keys until the parser reports kNone, which with a time-out of -1 happens when the
// script has run out. Results that are neither kNone nor a key are skipped. The guard ends the
// loop after 100 calls, so a parser that never reports kNone fails the comparison instead of
// hanging; inputs that need more calls have loops of their own.
std::vector<KeyPress> KeysOf(KeyParser& parser, ByteSource& source) {
    std::vector<KeyPress> keys;
    for (int guard = 0; guard < 100; ++guard) {
        const ParsedKey parsed = parser.Next(source, -1);
        if (parsed.kind == ParsedKey::Kind::kNone) break;
        if (parsed.kind == ParsedKey::Kind::kKey) keys.push_back(parsed.key);
    }
    return keys;
}

// All bytes form one burst without a gap, as if a single read had delivered them. That matters for
// ESC ESC in front of an F-key, which means something else when the bytes come apart.
std::vector<KeyPress> KeysOf(const std::string& bytes) {
    KeyParser parser;
    ScriptedBytes source({{0, bytes}});
    return KeysOf(parser, source);
}

// The keys by name, as the DOS codes they stand for (their numbers: console_keys_test, and
// for Alt with a letter the AltKey test below).
KeyPress Ext(std::uint8_t scanCode) { return ExtendedKey(scanCode); }
// Takes an int so that characters, control codes and code page 437 values such as 0x82 can all be
// written without a cast at each use.
KeyPress Key(int plainCode) { return PlainKey(static_cast<std::uint8_t>(plainCode)); }
KeyPress F(int n) { return FunctionKey(n); }
KeyPress ShiftF(int n) { return FunctionKey(n, Modifier::kShift); }
KeyPress CtrlF(int n) { return FunctionKey(n, Modifier::kCtrl); }
KeyPress AltF(int n) { return FunctionKey(n, Modifier::kAlt); }
// The result is dereferenced unchecked, so the letter must be one that AltLetterKey has a code
// for.
KeyPress Alt(char letter) { return *AltLetterKey(letter); }

// terminal only labels the case in test output. The parser is not told which terminal it serves,
// so every table here must hold for one and the same parser.
struct ByteCase {
    const char* terminal;
    std::string bytes;
    std::vector<KeyPress> keys;
};

// GoogleTest finds this function by its name and argument type and prints a failing case with it.
// Control bytes and bytes from 0x7F up are written as escapes, so that a failure message cannot
// send live sequences to the terminal it is shown on.
void PrintTo(const ByteCase& c, std::ostream* os) {
    *os << c.terminal << " ";
    for (unsigned char ch : c.bytes) {
        // The int conversion makes the stream print a number and not the raw character, and
        // std::dec undoes the hex mode, which would otherwise stay set on the caller's stream.
        if (ch == 0x1B) {
            *os << "ESC";
        } else if (ch < 0x20 || ch >= 0x7F) {
            *os << "\\x" << std::hex << int{ch} << std::dec;
        } else {
            *os << ch;
        }
    }
}

class RawBytes : public ::testing::TestWithParam<ByteCase> {};

TEST_P(RawBytes, BecomeTheDosKeys) { EXPECT_EQ(KeysOf(GetParam().bytes), GetParam().keys); }

// The numbers in front of the tilde have holes: 15 is F5, 17 to 21 are F6 to F10, and 23 and 24
// are F11 and F12, so a key cannot be had by one subtraction. The linux console puts a second [
// before a letter, so ESC [ [ A is F1, while ESC [ A is the Up arrow.
INSTANTIATE_TEST_SUITE_P(
    FunctionKeys, RawBytes,
    ::testing::Values(
        ByteCase{"xterm", "\x1bOP", {F(1)}}, ByteCase{"xterm", "\x1bOQ", {F(2)}},
        ByteCase{"xterm", "\x1bOR", {F(3)}}, ByteCase{"xterm", "\x1bOS", {F(4)}},
        ByteCase{"xterm", "\x1b[15~", {F(5)}}, ByteCase{"xterm", "\x1b[17~", {F(6)}},
        ByteCase{"xterm", "\x1b[18~", {F(7)}}, ByteCase{"xterm", "\x1b[19~", {F(8)}},
        ByteCase{"xterm", "\x1b[20~", {F(9)}}, ByteCase{"xterm", "\x1b[21~", {F(10)}},
        ByteCase{"xterm", "\x1b[23~", {F(11)}}, ByteCase{"xterm", "\x1b[24~", {F(12)}},
        ByteCase{"tmux/screen", "\x1b[11~", {F(1)}}, ByteCase{"tmux/screen", "\x1b[12~", {F(2)}},
        ByteCase{"tmux/screen", "\x1b[13~", {F(3)}}, ByteCase{"tmux/screen", "\x1b[14~", {F(4)}},
        ByteCase{"linux", "\x1b[[A", {F(1)}}, ByteCase{"linux", "\x1b[[B", {F(2)}},
        ByteCase{"linux", "\x1b[[C", {F(3)}}, ByteCase{"linux", "\x1b[[D", {F(4)}},
        ByteCase{"linux", "\x1b[[E", {F(5)}}));

// The xterm modifier is 1 plus a sum of bits: Shift 1, Alt 2, Ctrl 4, Meta 8. So 6 is Ctrl+Shift
// and 7 is Ctrl+Alt. A DOS key has room for one modifier, so Alt wins over Ctrl and Ctrl over
// Shift, and Meta counts as Alt. rxvt says it with the last byte instead: $ for Shift, ^ for Ctrl,
// @ for both. The numbers 25 to 34, without 27 and 30, are Shift+F3 to Shift+F10 with no modifier
// given.
INSTANTIATE_TEST_SUITE_P(
    ModifiedFunctionKeys, RawBytes,
    ::testing::Values(ByteCase{"xterm Shift+F1", "\x1b[1;2P", {ShiftF(1)}},
                      ByteCase{"xterm Shift+F2", "\x1b[1;2Q", {ShiftF(2)}},
                      ByteCase{"xterm Shift+F3", "\x1b[1;2R", {ShiftF(3)}},
                      ByteCase{"xterm Shift+F4", "\x1b[1;2S", {ShiftF(4)}},
                      ByteCase{"xterm Shift+F5", "\x1b[15;2~", {ShiftF(5)}},
                      ByteCase{"xterm Shift+F7", "\x1b[18;2~", {ShiftF(7)}},
                      ByteCase{"xterm Shift+F10", "\x1b[21;2~", {ShiftF(10)}},
                      ByteCase{"xterm Ctrl+F1", "\x1b[1;5P", {CtrlF(1)}},
                      ByteCase{"xterm Ctrl+F5", "\x1b[15;5~", {CtrlF(5)}},
                      ByteCase{"xterm Ctrl+F10", "\x1b[21;5~", {CtrlF(10)}},
                      ByteCase{"xterm Alt+F1", "\x1b[1;3P", {AltF(1)}},
                      ByteCase{"xterm Alt+F7", "\x1b[18;3~", {AltF(7)}},
                      ByteCase{"xterm Alt+F10", "\x1b[21;3~", {AltF(10)}},
                      ByteCase{"xterm Meta+F2", "\x1b[1;9Q", {AltF(2)}},
                      ByteCase{"xterm Ctrl+Shift+F1 (Ctrl wins)", "\x1b[1;6P", {CtrlF(1)}},
                      ByteCase{"xterm Ctrl+Alt+F4 (Alt wins)", "\x1b[1;7S", {AltF(4)}},
                      ByteCase{"xterm Shift+F11", "\x1b[23;2~", {ShiftF(11)}},
                      ByteCase{"xterm Ctrl+F12", "\x1b[24;5~", {CtrlF(12)}},
                      ByteCase{"xterm Alt+F11", "\x1b[23;3~", {AltF(11)}},
                      ByteCase{"old xterm SS3 Shift+F1", "\x1bO2P", {ShiftF(1)}},
                      ByteCase{"old xterm SS3 Ctrl+F3", "\x1bO5R", {CtrlF(3)}},
                      ByteCase{"linux Shift+F3", "\x1b[25~", {ShiftF(3)}},
                      ByteCase{"linux Shift+F4", "\x1b[26~", {ShiftF(4)}},
                      ByteCase{"linux Shift+F5", "\x1b[28~", {ShiftF(5)}},
                      ByteCase{"linux Shift+F6", "\x1b[29~", {ShiftF(6)}},
                      ByteCase{"linux Shift+F7", "\x1b[31~", {ShiftF(7)}},
                      ByteCase{"linux Shift+F8", "\x1b[32~", {ShiftF(8)}},
                      ByteCase{"linux Shift+F9", "\x1b[33~", {ShiftF(9)}},
                      ByteCase{"linux Shift+F10", "\x1b[34~", {ShiftF(10)}},
                      ByteCase{"rxvt Ctrl+F1", "\x1b[11^", {CtrlF(1)}},
                      ByteCase{"rxvt Ctrl+Shift+F5", "\x1b[15@", {CtrlF(5)}},
                      ByteCase{"rxvt Shift+F11", "\x1b[23$", {ShiftF(11)}},
                      ByteCase{"rxvt Shift+F7", "\x1b[31~", {ShiftF(7)}}));

// One key has several spellings: Home is H after ESC [ or ESC O, and also 1~ and 7~. Shift is
// dropped where DOS has no code of its own, so Shift+Down is Down and Shift+Ins is Ins, but
// Shift+Tab stays a key apart. Ctrl and Alt choose different scan codes.
INSTANTIATE_TEST_SUITE_P(
    CursorAndEditingKeys, RawBytes,
    ::testing::Values(ByteCase{"xterm", "\x1b[A", {Ext(scan::kUp)}},
                      ByteCase{"xterm", "\x1b[B", {Ext(scan::kDown)}},
                      ByteCase{"xterm", "\x1b[C", {Ext(scan::kRight)}},
                      ByteCase{"xterm", "\x1b[D", {Ext(scan::kLeft)}},
                      ByteCase{"xterm application mode", "\x1bOA", {Ext(scan::kUp)}},
                      ByteCase{"xterm application mode", "\x1bOD", {Ext(scan::kLeft)}},
                      ByteCase{"xterm", "\x1b[H", {Ext(scan::kHome)}},
                      ByteCase{"xterm", "\x1b[F", {Ext(scan::kEnd)}},
                      ByteCase{"xterm application mode", "\x1bOH", {Ext(scan::kHome)}},
                      ByteCase{"xterm application mode", "\x1bOF", {Ext(scan::kEnd)}},
                      ByteCase{"tmux/screen/linux", "\x1b[1~", {Ext(scan::kHome)}},
                      ByteCase{"tmux/screen/linux", "\x1b[4~", {Ext(scan::kEnd)}},
                      ByteCase{"rxvt", "\x1b[7~", {Ext(scan::kHome)}},
                      ByteCase{"rxvt", "\x1b[8~", {Ext(scan::kEnd)}},
                      ByteCase{"vt220", "\x1b[2~", {Ext(scan::kIns)}},
                      ByteCase{"vt220", "\x1b[3~", {Ext(scan::kDel)}},
                      ByteCase{"vt220", "\x1b[5~", {Ext(scan::kPgUp)}},
                      ByteCase{"vt220", "\x1b[6~", {Ext(scan::kPgDn)}},
                      ByteCase{"xterm Shift+Down is Down", "\x1b[1;2B", {Ext(scan::kDown)}},
                      ByteCase{"xterm Ctrl+Right", "\x1b[1;5C", {Ext(scan::kCtrlRight)}},
                      ByteCase{"xterm Ctrl+Left", "\x1b[1;5D", {Ext(scan::kCtrlLeft)}},
                      ByteCase{"xterm Alt+Up", "\x1b[1;3A", {Ext(scan::kAltUp)}},
                      ByteCase{"xterm Ctrl+Home", "\x1b[1;5H", {Ext(scan::kCtrlHome)}},
                      ByteCase{"xterm Ctrl+PgUp", "\x1b[5;5~", {Ext(scan::kCtrlPgUp)}},
                      ByteCase{"xterm Alt+Del", "\x1b[3;3~", {Ext(scan::kAltDel)}},
                      ByteCase{"rxvt Shift+Ins", "\x1b[2$", {Ext(scan::kIns)}},
                      ByteCase{"Shift+Tab", "\x1b[Z", {Ext(scan::kShiftTab)}}));

// ESC in front of a character is Alt, and Alt with a digit gives F1 to F10, with 0 as F10. ESC ESC
// makes an Alt key only before an F-key's sequence; before an arrow or Home the first ESC is a key
// of its own. An eight-bit digit is the digit plus 0x80: '1' is 0x31, so Alt+1 is 0xB1, or C2 B1
// in UTF-8. Literals such as "\x1b" "a" are split because a hex escape would take the a as one
// more digit.
INSTANTIATE_TEST_SUITE_P(
    AltAndEscape, RawBytes,
    ::testing::Values(
        ByteCase{"Esc alone", "\x1b", {Key(code::kEsc)}},
        ByteCase{"two Escs typed ahead", "\x1b\x1b", {Key(code::kEsc), Key(code::kEsc)}},
        ByteCase{"Esc typed ahead of an arrow", "\x1b\x1b[A", {Key(code::kEsc), Ext(scan::kUp)}},
        ByteCase{"Esc typed ahead of Home", "\x1b\x1b[1~", {Key(code::kEsc), Ext(scan::kHome)}},
        ByteCase{"Esc typed ahead of Alt+a",
                 "\x1b\x1b"
                 "a",
                 {Key(code::kEsc), Alt('a')}},
        // rxvt and PuTTY: ESC in front of the F-key's own sequence, in one write.
        ByteCase{"rxvt/PuTTY Alt+F1", "\x1b\x1b[11~", {AltF(1)}},
        ByteCase{"rxvt/PuTTY Alt+F5", "\x1b\x1b[15~", {AltF(5)}},
        ByteCase{"rxvt/PuTTY Alt+F10", "\x1b\x1b[21~", {AltF(10)}},
        ByteCase{"rxvt/PuTTY Alt+F12", "\x1b\x1b[24~", {AltF(12)}},
        ByteCase{"rxvt Alt+Shift+F3 (Alt wins)", "\x1b\x1b[25~", {AltF(3)}},
        ByteCase{"rxvt Alt+Ctrl+F2 (Alt wins)", "\x1b\x1b[12^", {AltF(2)}},
        ByteCase{"Alt+F1 as ESC and SS3 P", "\x1b\x1bOP", {AltF(1)}},
        ByteCase{"Alt+F1 then a key", "\x1b\x1b[11~x", {AltF(1), Key('x')}},
        ByteCase{"ESC ESC and an unknown sequence", "\x1b\x1b[99~x", {Key(code::kEsc), Key('x')}},
        ByteCase{"Alt+a",
                 "\x1b"
                 "a",
                 {Alt('a')}},
        ByteCase{"Alt+Shift+Q", "\x1bQ", {Alt('Q')}}, ByteCase{"Alt+z", "\x1bz", {Alt('z')}},
        ByteCase{"Alt+m", "\x1bm", {Alt('m')}},
        ByteCase{"Alt+1 is F1",
                 "\x1b"
                 "1",
                 {F(1)}},
        ByteCase{"Alt+7 is F7",
                 "\x1b"
                 "7",
                 {F(7)}},
        ByteCase{"Alt+9 is F9",
                 "\x1b"
                 "9",
                 {F(9)}},
        ByteCase{"Alt+0 is F10",
                 "\x1b"
                 "0",
                 {F(10)}},
        ByteCase{"Alt+Enter", "\x1b\r", {Ext(scan::kAltEnter)}},
        ByteCase{"Alt+Backspace", "\x1b\x7f", {Ext(scan::kAltBackspace)}},
        ByteCase{"Alt+minus", "\x1b-", {Ext(scan::kAltMinus)}},
        ByteCase{"Alt+] acts like Esc where a screen reads one code",
                 "\x1b]",
                 {Ext(scan::kAltRightBracket)}},
        ByteCase{"Alt+[ alone", "\x1b[", {Ext(scan::kAltLeftBracket)}},
        ByteCase{"Alt+O alone", "\x1bO", {Alt('O')}}, ByteCase{"Alt+P alone", "\x1bP", {Alt('P')}},
        ByteCase{"Alt with a character DOS has no code for", "\x1b\xc3\xa9x", {Key('x')}},
        ByteCase{"kitty Alt+a", "\x1b[97;3u", {Alt('a')}},
        ByteCase{"kitty Alt+1", "\x1b[49;3u", {F(1)}},
        ByteCase{"kitty Enter", "\x1b[13u", {Key(code::kEnter)}},
        ByteCase{"kitty Esc", "\x1b[27u", {Key(code::kEsc)}},
        ByteCase{"modifyOtherKeys Alt+0", "\x1b[27;3;48~", {F(10)}},
        ByteCase{"modifyOtherKeys Ctrl+a", "\x1b[27;5;97~", {Key(1)}},
        // xterm and mlterm without meta-sends-escape: the digit with its eighth bit set, in
        // UTF-8 ("\u00b1" for Alt+1), or as the byte itself outside a UTF-8 locale.
        ByteCase{"xterm eight-bit Alt+1", "\xc2\xb1", {F(1)}},
        ByteCase{"xterm eight-bit Alt+5", "\xc2\xb5", {F(5)}},
        ByteCase{"mlterm eight-bit Alt+7", "\xc2\xb7", {F(7)}},
        ByteCase{"xterm eight-bit Alt+9", "\xc2\xb9", {F(9)}},
        ByteCase{"xterm eight-bit Alt+0", "\xc2\xb0", {F(10)}},
        ByteCase{"Latin-1 eight-bit Alt+1", "\xb1", {F(1)}},
        ByteCase{"Latin-1 eight-bit Alt+0 then text", "\xb0q", {F(10), Key('q')}},
        ByteCase{"a neighbour of the eight-bit digits is a character", "\xc2\xba", {Key(0xA7)}}));

// CR and LF are both Enter, and DEL and BS both Backspace, since terminals differ in which they
// send. A keypad key after ESC O is its character plus 0x40: p is 0x70 and gives '0', k is 0x6B
// and gives '+', and M gives CR. The NUL case is built with a length, because a plain literal
// would end before it.
INSTANTIATE_TEST_SUITE_P(
    PlainBytes, RawBytes,
    ::testing::Values(
        ByteCase{"CR", "\r", {Key(code::kEnter)}}, ByteCase{"LF", "\n", {Key(code::kEnter)}},
        ByteCase{"DEL", "\x7f", {Key(code::kBackspace)}},
        ByteCase{"BS", "\x08", {Key(code::kBackspace)}}, ByteCase{"Tab", "\t", {Key(code::kTab)}},
        ByteCase{"Ctrl-C is a key", "\x03", {Key(3)}},
        ByteCase{"Ctrl-Z is a key", "\x1a", {Key(26)}},
        ByteCase{"Ctrl-backslash is a key", "\x1c", {Key(28)}},
        ByteCase{"Ctrl-Space is none", std::string(1, '\0'), {}},
        ByteCase{"letters and digits", "aZ7 ", {Key('a'), Key('Z'), Key('7'), Key(' ')}},
        ByteCase{"keypad Enter", "\x1bOM", {Key(code::kEnter)}},
        ByteCase{"keypad digits", "\x1bOp\x1bOy\x1bOk", {Key('0'), Key('9'), Key('+')}},
        ByteCase{"typed ahead",
                 "ab\x1b[Ac\r",
                 {Key('a'), Key('b'), Ext(scan::kUp), Key('c'), Key(code::kEnter)}}));

// A character is decoded first and then looked up in code page 437: C3 A9 is U+00E9, which is 0x82
// there. One without a place in the page gives no key at all, not a substitute. A broken character
// loses only its own bytes, so the q after a lone C3 is still typed.
INSTANTIATE_TEST_SUITE_P(
    Utf8Text, RawBytes,
    ::testing::Values(ByteCase{"e acute", "\xc3\xa9", {Key(0x82)}},
                      ByteCase{"u umlaut", "\xc3\xbc", {Key(0x81)}},
                      ByteCase{"one half", "\xc2\xbd", {Key(0xAB)}},
                      ByteCase{"pound sign", "\xc2\xa3", {Key(0x9C)}},
                      ByteCase{"light shade", "\xe2\x96\x91", {Key(0xB0)}},
                      ByteCase{"euro sign is not in code page 437", "\xe2\x82\xac", {}},
                      ByteCase{"euro sign then text", "\xe2\x82\xacx", {Key('x')}},
                      ByteCase{"emoji is not a key", "\xf0\x9f\x98\x80", {}},
                      ByteCase{"stray continuation byte", "\xa9q", {Key('q')}},
                      ByteCase{"truncated character", "\xc3q", {Key('q')}}));

// Replies share their openings with keys, so they have to be read to their end and dropped whole;
// any byte left over would act as a typed key. A control byte inside a sequence breaks it off and
// still counts: ESC [ 1 ; followed by CR gives Enter.
INSTANTIATE_TEST_SUITE_P(
    RepliesAndUnknownSequences, RawBytes,
    ::testing::Values(
        ByteCase{"device attributes reply", "\x1b[?62;4;22c", {}},
        ByteCase{"reply before a key", "\x1b[?1;2c\x1b[A", {Ext(scan::kUp)}},
        ByteCase{"kitty graphics reply", "\x1b_Gi=31;OK\x1b\\", {}},
        ByteCase{"colour reply ending in BEL", "\x1b]11;rgb:0000/0000/0000\x07z", {Key('z')}},
        ByteCase{"DECRQSS reply", "\x1bP1$r0m\x1b\\", {}},
        ByteCase{"DECRQM reply", "\x1b[?2026;2$y", {}},
        ByteCase{"cell size reply", "\x1b[6;16;8t", {}},
        ByteCase{"SGR mouse report", "\x1b[<0;10;5M", {}},
        ByteCase{"unknown tilde key", "\x1b[99~", {}}, ByteCase{"keypad 5", "\x1b[E", {}},
        ByteCase{
            "sequence broken off by a control byte", "\x1b[1;\rx", {Key(code::kEnter), Key('x')}}));

// Returns the text joined to itself the given number of times, and an empty string for 0.
std::string Repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// A device-attributes answer of 37 bytes, as a terminal with many features sends it.
const std::string kLongAttributes = "\x1b[?64;1;2;4;6;9;15;16;17;18;21;22;28c";

// The length of a sequence must not change what it is: the parser has to go on dropping until the
// final byte, or the rest would be typed as text. The key behind most of the cases shows that
// reading resumes at the right byte. 2500 times the four bytes QUFB make the 10000 of the OSC
// case.
INSTANTIATE_TEST_SUITE_P(
    LongSequences, RawBytes,
    ::testing::Values(
        ByteCase{"19 parameters and a cursor position",
                 "\x1b[" + Repeated("1;", 19) + "20Hk",
                 {Key('k')}},
        ByteCase{"37-byte device attributes", kLongAttributes + "\x1b[B", {Ext(scan::kDown)}},
        ByteCase{"5000 parameter bytes", "\x1b[" + Repeated("9", 5000) + "~x", {Key('x')}},
        ByteCase{"long intermediates", "\x1b[1" + Repeated(" ", 200) + "q\r", {Key(code::kEnter)}},
        ByteCase{"OSC of 10000 bytes ending in ST",
                 "\x1b]52;c;" + Repeated("QUFB", 2500) + "\x1b\\z",
                 {Key('z')}},
        ByteCase{
            "DCS of 6000 bytes ending in BEL", "\x1bP" + Repeated("a", 6000) + "\x07z", {Key('z')}},
        ByteCase{"APC longer than the bound", "\x1b_G" + Repeated("i=1,", 2000) + "\x1b\\", {}},
        ByteCase{"SS3 with a modifier", "\x1bO2P", {ShiftF(1)}}));

// The time-out of 0 given to Next covers only the wait for a first byte. Once ESC has arrived, the
// parser waits kEscapeTimeoutMs for more, and the virtual clock shows that it waited exactly that
// long. The x at 500 ms is then a key by itself.
TEST(KeyParserTiming, EscAloneActsAfterTheTimeOutAndNoLater) {
    KeyParser parser;
    ScriptedBytes source({{0, "\x1b"}, {500, "x"}});
    const ParsedKey esc = parser.Next(source, 0);
    ASSERT_EQ(esc.kind, ParsedKey::Kind::kKey);
    EXPECT_EQ(esc.key, Key(code::kEsc));
    EXPECT_EQ(source.NowMs(), kEscapeTimeoutMs);
    EXPECT_EQ(parser.Next(source, -1).key, Key('x'));
}

// Esc typed, then an F-key: two reads, however soon, are two keys; only what came in the
// one read with the first ESC makes Alt+F-key.
TEST(KeyParserTiming, AnEscTypedBeforeAnFKeyStaysAnEsc) {
    for (const int gapMs : {1, 10, 100}) {
        KeyParser parser;
        // Even a gap of 1 ms makes a separate read, because ScriptedBytes hands out nothing for a
        // time-out of 0 until the gap has passed.
        ScriptedBytes source({{0, "\x1b"}, {gapMs, "\x1b[11~"}});
        EXPECT_EQ(KeysOf(parser, source), (std::vector<KeyPress>{Key(code::kEsc), F(1)}))
            << gapMs << " ms apart";
    }
    KeyParser parser;
    // Here both ESCs share a read but the rest comes 1 ms later, which is still not Alt+F1.
    ScriptedBytes split({{0, "\x1b\x1b"}, {1, "[11~"}});
    EXPECT_EQ(KeysOf(parser, split), (std::vector<KeyPress>{Key(code::kEsc), F(1)}))
        << "the F-key's sequence in a later read";
}

// Bytes in bursts, and the keys they give.
using BurstCase = testing::Case<std::vector<ScriptedBytes::Burst>, std::vector<KeyPress>>;

TEST(KeyParserTiming, BytesWithinTheTimeOutBelongToTheSequence) {
    // The default time-out lies between the gaps used here: 10 ms still completes a sequence and
    // 40 ms does not. What remains after a broken wait depends on how far it got. ESC [ alone is
    // Alt+[, but with parameters behind it, it can no longer be a typed key and is dropped, so the
    // late 2P is read as two letters.
    const std::vector<BurstCase> cases{
        {{{0, "\x1b"}, {10, "[A"}}, {Ext(scan::kUp)}},                       // slow link, one key
        {{{0, "\x1b"}, {40, "[A"}}, {Key(code::kEsc), Key('['), Key('A')}},  // Esc, then text
        {{{0, "\x1b"}, {5, "a"}}, {Alt('a')}},
        {{{0, "\x1b"}, {40, "a"}}, {Key(code::kEsc), Key('a')}},
        {{{0, "\x1b["}, {40, "A"}}, {Ext(scan::kAltLeftBracket), Key('A')}},  // Alt+[ alone
        {{{0, "\x1b[1;"}, {40, "2P"}}, {Key('2'), Key('P')}},                 // broken off: dropped
        {{{0, "\xc3"}, {5, "\xa9"}}, {Key(0x82)}},
    };
    for (const auto& c : cases) {
        KeyParser parser;
        ScriptedBytes source(c.input);
        EXPECT_EQ(KeysOf(parser, source), c.expected) << c.input.front().bytes;
    }
}

TEST(KeyParserTiming, TheEscapeTimeOutIsTheParsersToChoose) {
    // The same 40 ms gap gives Esc and then a with the default time-out; with 60 ms the two bytes
    // join to Alt+a. The empty first argument means no terminfo strings.
    KeyParser patient({}, 60);
    ScriptedBytes slow({{0, "\x1b"}, {40, "a"}});
    EXPECT_EQ(KeysOf(patient, slow), std::vector<KeyPress>{Alt('a')});
}

TEST(KeyParserTiming, NothingThereIsNoKey) {
    KeyParser parser;
    ScriptedBytes later({{100, "a"}});
    // The waits of 0 and 50 use up half of the 100 ms, so the third call, with 50, reaches the
    // byte just in time. Running out of time gives kNone and loses nothing of what comes later.
    EXPECT_EQ(parser.Next(later, 0).kind, ParsedKey::Kind::kNone);
    EXPECT_EQ(parser.Next(later, 50).kind, ParsedKey::Kind::kNone);
    const ParsedKey a = parser.Next(later, 50);
    EXPECT_EQ(a.kind, ParsedKey::Kind::kKey);
    EXPECT_EQ(a.key, Key('a'));
}

TEST(KeyParserKeyStrings, TerminfoStringsDecodeWhatTheShapesDoNot) {
    // The first string is a sequence the parser otherwise drops, and here it becomes F12. ESC [ 98
    // ~ is not in the list, so it still gives no key.
    KeyParser parser({{"\x1b[99~", F(12)}, {"\x1bOw", F(1)}});
    ScriptedBytes source({{0, "\x1b[99~\x1b[98~\x1b[A"}});
    EXPECT_EQ(KeysOf(parser, source), (std::vector<KeyPress>{F(12), Ext(scan::kUp)}));
    // A known shape keeps its meaning even if a terminfo string claims it.
    ScriptedBytes keypad({{0, "\x1bOw"}});
    // As a keypad key, w is 0x77, and less 0x40 it is '7'; the F1 given for the same bytes does
    // not replace that.
    EXPECT_EQ(KeysOf(parser, keypad), std::vector<KeyPress>{Key('7')});
}

TEST(KeyParserReplies, ALongReplyArrivingInPiecesIsNoKeys) {
    // The pieces below are cut by position: 5 bytes up to the 64, then 20, then the last 12.
    // Another length would move the cuts, so it is checked first.
    ASSERT_EQ(kLongAttributes.size(), 37u);
    const std::vector<BurstCase> cases{
        // Split where reads split it, with a slow link's pause in the middle.
        {{{0, kLongAttributes.substr(0, 5)},
          {10, kLongAttributes.substr(5, 20)},
          {120, kLongAttributes.substr(25)},
          {0, "k"}},
         {Key('k')}},
        {{{0, "\x1b[" + Repeated("1;", 10)}, {10, Repeated("1;", 9) + "20H"}, {0, "\x1b[A"}},
         {Ext(scan::kUp)}},
        {{{0, "\x1b]11;rgb:00"}, {10, "00/0000/0000\x1b"}, {10, "\\q"}}, {Key('q')}},
    };
    for (const auto& c : cases) {
        KeyParser parser;
        ScriptedBytes source(c.input);
        EXPECT_EQ(KeysOf(parser, source), c.expected) << c.input.front().bytes;
    }
}

TEST(KeyParserPaste, PastedTextIsTypedAndNeverACommand) {
    // Between ESC [ 200 ~ and ESC [ 201 ~ the bytes are text. A whole ESC [ sequence disappears,
    // but of ESC O P only the ESC goes, and O and P are typed. The trailing ESC in that case
    // stands after the end mark and so is a real Esc. C2 B1, which is F1 when typed, is the sign
    // 0xF1 of code page 437 here.
    const std::vector<testing::NamedCase<std::string, std::vector<KeyPress>>> cases{
        {"text", "\x1b[200~Ab 1\x1b[201~", {Key('A'), Key('b'), Key(' '), Key('1')}},
        {"Esc, arrows and a function key in it do nothing",
         "\x1b[200~a\x1b\x1b[A\x1bOPb\x1b[21~\x1b[201~\x1b",
         {Key('a'), Key('O'), Key('P'), Key('b'), Key(code::kEsc)}},
        {"line ends as Enter, CRLF once",
         "\x1b[200~x\r\ny\nz\r\x1b[201~",
         {Key('x'), Key(code::kEnter), Key('y'), Key(code::kEnter), Key('z'), Key(code::kEnter)}},
        {"controls dropped, tab kept",
         "\x1b[200~a\x03\x08\x7f\tb\x1b[201~",
         {Key('a'), Key(code::kTab), Key('b')}},
        {"code page 437 text, the signs that typed are Alt+digit included",
         "\x1b[200~\xc3\xa9\xe2\x82\xac\xc2\xb5\xc2\xb1\xc2\xb0\x1b[201~",
         {Key(0x82), Key(0xE6), Key(0xF1), Key(0xF8)}},
        {"keys again after the paste", "\x1b[200~q\x1b[201~\x1b[B", {Key('q'), Ext(scan::kDown)}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeysOf(c.input), c.expected) << c.name;
    }
}

TEST(KeyParserPaste, ALongPasteInPiecesAndALostEnd) {
    std::string text;
    // The letters run through the alphabet again and again, so a lost or doubled piece shows up as
    // a wrong letter at a known index.
    for (int i = 0; i < 3000; ++i) text.push_back(static_cast<char>('a' + i % 26));
    KeyParser parser;
    // The second piece ends in ESC and the third begins with [A, so an arrow is cut in two by a 10
    // ms gap inside the paste. It must vanish and leave the 3000 letters unbroken. Only the arrow
    // after the end mark is a key, which makes 3001.
    ScriptedBytes source({{0, "\x1b[200~" + text.substr(0, 1000)},
                          {30, text.substr(1000, 1000) + "\x1b"},
                          {10, "[A" + text.substr(2000)},
                          {0, "\x1b[201~\x1b[A"}});
    std::vector<KeyPress> keys;
    // KeysOf would stop after 100 calls, so this loop has a higher bound, with room for results
    // that are not keys.
    for (int guard = 0; guard < 4000; ++guard) {
        const ParsedKey parsed = parser.Next(source, -1);
        if (parsed.kind == ParsedKey::Kind::kNone) break;
        if (parsed.kind == ParsedKey::Kind::kKey) keys.push_back(parsed.key);
    }
    ASSERT_EQ(keys.size(), 3001u);
    // ASSERT stops at the first wrong letter, since one lost byte would make every later one
    // differ as well.
    for (std::size_t i = 0; i < 3000; ++i) ASSERT_EQ(keys[i], Key(text[i])) << i;
    EXPECT_EQ(keys.back(), Ext(scan::kUp));
    EXPECT_FALSE(parser.InPaste());

    // Without its end, a pause ends the paste and keys act again.
    KeyParser lost;
    // The gap is built from kPasteGapMs, so it stays longer than the limit if that constant
    // changes. The arrow after it acts as Up, where inside a paste it would be dropped.
    ScriptedBytes cut({{0, "\x1b[200~ab"}, {kPasteGapMs + 100, "\x1b[A"}});
    EXPECT_EQ(KeysOf(lost, cut), (std::vector<KeyPress>{Key('a'), Key('b'), Ext(scan::kUp)}));
}

TEST(KeyParserTypeAhead, AThousandKeysInOneBurstArriveInOrder) {
    std::string burst;
    std::vector<KeyPress> expected;
    // One key of each kind: cursor, letter, ESC O, F-key with a modifier, control byte, UTF-8, Alt
    // and modified cursor. Esc by itself is left out on purpose of order: followed at once by the
    // next key's bytes, it would be read together with them.
    const std::vector<std::pair<std::string, KeyPress>> keys{{"\x1b[B", Ext(scan::kDown)},
                                                             {"x", Key('x')},
                                                             {"\x1bOP", F(1)},
                                                             {"\x1b[15;2~", ShiftF(5)},
                                                             {"\r", Key(code::kEnter)},
                                                             {"\xc3\xa9", Key(0x82)},
                                                             {"\x1b"
                                                              "a",
                                                              Alt('a')},
                                                             {"\x1b[1;5C", Ext(scan::kCtrlRight)}};
    // Eight keys repeated 125 times make the 1000, so each kind is followed by the next one with
    // no gap between them.
    for (int i = 0; i < 1000; ++i) {
        const auto& [bytes, dosKey] = keys[static_cast<std::size_t>(i) % keys.size()];
        burst += bytes;
        expected.push_back(dosKey);
    }
    KeyParser parser;
    ScriptedBytes source({{0, burst}});
    std::vector<KeyPress> got;
    for (int guard = 0; guard < 2000; ++guard) {
        // A time-out of 0 keeps the call at the end of the script from moving the clock, so any
        // time shown below would come from waits inside the parser.
        const ParsedKey parsed = parser.Next(source, 0);
        if (parsed.kind == ParsedKey::Kind::kNone) break;
        if (parsed.kind == ParsedKey::Kind::kKey) got.push_back(parsed.key);
    }
    EXPECT_EQ(got, expected);
    EXPECT_EQ(source.NowMs(), 0);  // nothing waited for: every byte was there
}

TEST(KeyParserReplies, AnUnterminatedReplyStopsAtAPause) {
    KeyParser parser;
    // The reply never gets its ESC \, so only the pause can end it. What had arrived is dropped,
    // and the k that comes 100 ms later is a key again rather than part of the reply.
    ScriptedBytes source({{0, "\x1b_Gi=31;OK"}, {100, "k"}});
    EXPECT_EQ(KeysOf(parser, source), std::vector<KeyPress>{Key('k')});
}

TEST(AltKey, LettersFollowTheKeyboardRows) {
    const std::string letters = "qwertyuiopasdfghjklzxcvbnm";
    // Each scan code belongs to the letter at the same index, so both lists must keep the same
    // length and order. The rows start at 16 for Q, 30 for A and 44 for Z and count up by one: S
    // is the second of its row and gives 31.
    const std::vector<int> scans{16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 30, 31, 32,
                                 33, 34, 35, 36, 37, 38, 44, 45, 46, 47, 48, 49, 50};
    for (std::size_t i = 0; i < letters.size(); ++i) {
        EXPECT_EQ(AltKey(static_cast<std::uint8_t>(letters[i])),
                  ExtendedKey(static_cast<std::uint8_t>(scans[i])))
            << letters[i];
    }
    // A character without an Alt code gives nullopt, so a caller has to check the result before it
    // dereferences it.
    EXPECT_EQ(AltKey('!'), std::nullopt);
}

}  // namespace
}  // namespace kestravon::console

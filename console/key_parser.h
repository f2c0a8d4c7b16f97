#pragma once
// Turns the bytes a terminal sends for a key press into the DOS key the program expects.
// Terminals disagree on function keys with modifiers, and the terminfo entries of
// screen/tmux list only twelve of them, so the sequences are decoded here by their shape:
//   xterm          CSI 1;2P, CSI 15;5~, CSI 1;3A, SS3 P    (modifier = 1 + shift|alt<<1|ctrl<<2)
//                  https://invisible-island.net/xterm/ctlseqs/ctlseqs.html#h2-PC-Style-Function-Keys
//   vt220 / tmux   CSI 11~ .. CSI 34~  (25~..34~ are F13..F20: Shift+F3..F10 on the Linux
//                  console and rxvt; rxvt ends the modified forms in $ ^ @)
//   Linux console  CSI [A .. CSI [E for F1..F5
//   ESC + key      Alt+key (Alt+1..Alt+9, Alt+0 stand for F1..F10); ESC + an F-key's
//                  sequence, in one write, Alt+that F-key (rxvt, PuTTY)
//   digit | 0x80   Alt+digit from xterm and mlterm without meta-sends-escape: as UTF-8
//                  (U+00B0..U+00B9) or, outside a UTF-8 locale, the byte itself
// ESC alone is Esc once no further byte follows within the escape time-out.
// Every CSI, SS3, DCS, OSC and APC sequence is read whole, however long, so the tail of a
// reply never turns into keys. Between the bracketed-paste markers CSI 200~ and CSI 201~
// the text is typed: characters and line ends only.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/keys.h"

namespace kestravon::console {

// Where the key bytes come from. Next() hands out the next byte if one is there or
// arrives within timeoutMs (0: only a byte already there); nullopt otherwise. The time-out
// is the source's business, so a test can script when bytes arrive without real time.
class ByteSource {
  public:
    virtual ~ByteSource() = default;
    virtual std::optional<std::uint8_t> Next(int timeoutMs) = 0;
};

// Sequences a terminal's terminfo entry names for keys, tried when the built-in decoding
// knows a sequence's shape but not its meaning.
using KeyStrings = std::vector<std::pair<std::string, KeyPress>>;

inline constexpr int kEscapeTimeoutMs = 25;
// How long the rest of a terminal's reply may take to follow its start.
inline constexpr int kReplyTimeoutMs = 250;
// A pause this long inside a bracketed paste means its end was lost.
inline constexpr int kPasteGapMs = 500;

struct ParsedKey {
    enum class Kind {
        kNone,     // no byte was there
        kKey,      // key holds the DOS key
        kNotAKey,  // bytes were used up that make no key (a reply, a character code page
                   // 437 lacks, an unknown sequence)
    };
    Kind kind = Kind::kNone;
    KeyPress key{};
    std::string bytes;  // what was consumed, for diagnostics
};

class KeyParser {
  public:
    explicit KeyParser(KeyStrings keyStrings = {}, int escapeTimeoutMs = kEscapeTimeoutMs);

    // Reads one key from the source. The first byte is waited for up to firstByteTimeoutMs;
    // the rest of a sequence must follow within the escape time-out.
    ParsedKey Next(ByteSource& source, int firstByteTimeoutMs = 0);

    // True when bytes read ahead are kept for the next call.
    bool HasLookahead() const { return !lookahead_.empty(); }
    // True between the start and the end of a bracketed paste.
    bool InPaste() const { return inPaste_; }
    // Forgets bytes read ahead (input that is being thrown away).
    void Reset() {
        lookahead_.clear();
        inPaste_ = false;
    }

  private:
    std::optional<std::uint8_t> Take(ByteSource& source, int timeoutMs);
    void PutBack(std::uint8_t byte) { lookahead_.push_front(byte); }

    ParsedKey AfterEscape(ByteSource& source, std::string& bytes);
    // rxvt and PuTTY send Alt+F-key as ESC and the F-key's sequence, in one write; a person
    // cannot type Esc and an F-key within one read. So a second ESC that came with the
    // first, followed by a whole F-key already there, is Alt+that F-key. Anything else
    // (an arrow, an Esc typed ahead) is put back and read again, the first ESC an Esc.
    struct AltFunction {
        KeyPress key;
        std::string bytes;  // from the second ESC on
    };
    static constexpr std::size_t kMaxAltFunction = 16;
    std::optional<AltFunction> AltFunctionKey(ByteSource& source);
    ParsedKey ControlSequence(ByteSource& source, std::string& bytes, bool ss3);
    ParsedKey ControlString(ByteSource& source, std::string& bytes);
    ParsedKey Pasted(ByteSource& source, int firstByteTimeoutMs);
    // Where a character comes: typed, pasted, or typed with Alt (ESC first).
    enum class Utf8Use { kTyped, kPasted, kAfterEscape };
    ParsedKey Utf8Text(ByteSource& source, std::string& bytes, std::uint8_t lead, Utf8Use use);
    ParsedKey FromKeyStrings(std::string& bytes) const;

    KeyStrings keyStrings_;
    int escapeTimeoutMs_;
    std::deque<std::uint8_t> lookahead_;
    bool inPaste_ = false;
};

// DOS code of a character typed with Alt (Alt+letter, Alt+digit as a function key, ...);
// nullopt when DOS has none.
std::optional<KeyPress> AltKey(std::uint8_t ascii);

}  // namespace kestravon::console

#pragma once
// What the terminal can do: colours from the environment and terminfo, pixel graphics
// from the terminal's own answers to a query (never guessed from TERM), and the size of a
// character cell in pixels.

#include <string>
#include <string_view>

#include "console/terminal_colours.h"

namespace kestravon::console {

struct TerminalEnvironment {
    std::string term;
    std::string colorTerm;
    bool noColor = false;      // NO_COLOR set and not empty
    bool multiplexer = false;  // inside tmux or screen
    // The locale's character set is UTF-8: the terminal shows what code page 437 has.
    // Otherwise it is taken to show ASCII only.
    bool utf8 = true;

    static TerminalEnvironment FromProcess();
};

// Whether the locale the environment names (LC_ALL, else LC_CTYPE, else LANG, the first
// that is set and not empty) has UTF-8 as its character set; none of them means "C".
bool LocaleIsUtf8(std::string_view lcAll, std::string_view lcCtype, std::string_view lang);

enum class PictureProtocol { kBlocks, kSixel, kKitty };

// "blocks", "sixel" or "kitty", as the key tester and the logs name them.
std::string_view PictureProtocolName(PictureProtocol protocol);

// Colour depth: monochrome below 8 colours or with NO_COLOR; the VGA palette itself where
// COLORTERM promises 24-bit colour; otherwise 8 or 16 ANSI colours.
ColourDepth ColourDepthOf(const TerminalEnvironment& environment, int terminfoColours);

// Queries whose answers tell the cell size, whether Alt already comes as ESC, sixel, and
// whether a multiplexer answers: control sequences that a terminal which does not know
// them passes over without showing anything. tmux and GNU screen name themselves in the
// secondary device attributes (84 and 83, "T" and "S"), also at the far end of an SSH
// connection, where TMUX and STY do not reach and TERM may say anything. Primary device
// attributes come last: every terminal answers them, and in order, so their answer closes
// the probe.
inline constexpr std::string_view kProbeQuery =
    "\x1b[16t"      // cell size in pixels
    "\x1b[?1036$p"  // DECRQM: xterm's meta-sends-escape mode
    "\x1b[>c"       // secondary device attributes: who answers
    "\x1b[c";       // primary device attributes (4: sixel)

// The kitty graphics query, answered only by those who speak it, asked only of a terminal
// that answered the probe and is no multiplexer: tmux and GNU screen take an APC string
// they do not know for a title or a status line and show it. Device attributes again to
// close it.
inline constexpr std::string_view kGraphicsQuery =
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"
    "\x1b[c";

// xterm's meta-sends-escape: Alt+key as ESC and the key, not the key with its eighth bit
// set (which is how xterm and mlterm send it as they come).
inline constexpr std::string_view kMetaSendsEscapeOn = "\x1b[?1036h";
inline constexpr std::string_view kMetaSendsEscapeOff = "\x1b[?1036l";

// Whether to send the query at all: the Linux console would print the kitty query, and
// multiplexers draw pictures as blocks in any case.
bool ShouldProbe(const TerminalEnvironment& environment);

// What a DECRQM answer says of a mode; after kNoAnswer, in the order of the answer's
// values 0 to 4.
enum class ModeReport { kNoAnswer, kUnknownMode, kSet, kReset, kAlwaysSet, kAlwaysReset };

struct ProbeReplies {
    bool complete = false;  // the device attributes answer came
    bool sixel = false;
    bool kitty = false;
    bool multiplexer = false;  // tmux or GNU screen answered
    int cellWidth = 0;
    int cellHeight = 0;
    ModeReport metaSendsEscape = ModeReport::kNoAnswer;
    std::string rest;  // bytes that were no answer (keys typed meanwhile)
};

ProbeReplies ParseProbeReplies(std::string_view bytes);

// The replies to a first query and to one that followed it: whatever either said, the
// later where both did, keys typed meanwhile in order, complete as the later is.
ProbeReplies FollowedBy(ProbeReplies first, const ProbeReplies& then);

// Whether to switch meta-sends-escape on (and off again at the end): where it is off, or
// where the terminal did not say (it may have the mode without DECRQM; the mode's default
// is off); not where it is on already or the terminal does not know it.
bool AsksMetaSendsEscape(const ProbeReplies& replies);

PictureProtocol PictureProtocolOf(const TerminalEnvironment& environment,
                                  const ProbeReplies& replies);

}  // namespace kestravon::console

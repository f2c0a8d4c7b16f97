/*
 * Works out what the terminal can do from two sources: the process environment and the bytes the
 * terminal sends back when queried. The environment settles colour depth (with terminfo's count),
 * the character set and whether a query makes sense; ParseProbeReplies splits the bytes received
 * into answers and typed keys, and FollowedBy merges two such rounds. PictureProtocolOf then needs
 * both sources, as either can reveal a multiplexer. Apart from reading the environment, the
 * functions work on their arguments alone and do no terminal input or output.
 */
#include "console/terminal_probe.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "console/sequence_text.h"
#include "console/text_helpers.h"

namespace kestravon::console {

namespace {

// An unset variable becomes an empty string, so callers treat unset and empty alike and no null
// pointer reaches std::string.
std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

TerminalEnvironment TerminalEnvironment::FromProcess() {
    TerminalEnvironment environment;
    environment.term = EnvironmentValue("TERM");
    environment.colorTerm = EnvironmentValue("COLORTERM");
    environment.noColor = !EnvironmentValue("NO_COLOR").empty();
    // Any one sign is enough. The prefix test also takes in variants such as "screen-256color".
    environment.multiplexer =
        !EnvironmentValue("TMUX").empty() || !EnvironmentValue("STY").empty() ||
        StartsWith(environment.term, "screen") || StartsWith(environment.term, "tmux");
    environment.utf8 = LocaleIsUtf8(EnvironmentValue("LC_ALL"), EnvironmentValue("LC_CTYPE"),
                                    EnvironmentValue("LANG"));
    return environment;
}

bool LocaleIsUtf8(std::string_view lcAll, std::string_view lcCtype, std::string_view lang) {
    const std::string_view name = !lcAll.empty() ? lcAll : !lcCtype.empty() ? lcCtype : lang;
    // "en_GB.UTF-8", "C.utf8", "de_DE.UTF-8@euro": the character set follows the dot.
    const auto dot = name.find('.');
    if (dot == std::string_view::npos) return false;
    // In "de_DE.UTF-8@euro" the dot is at 5 and the @ at 11, so 11 - 5 - 1 = 5 characters,
    // "UTF-8", are taken. Without an @, find gives npos, the length stays huge, and substr stops
    // at the end of the name.
    std::string codeset(name.substr(dot + 1, name.find('@', dot) - dot - 1));
    codeset.erase(std::remove(codeset.begin(), codeset.end(), '-'), codeset.end());
    return AsciiLower(codeset) == "utf8";
}

std::string_view PictureProtocolName(PictureProtocol protocol) {
    switch (protocol) {
        case PictureProtocol::kKitty:
            return "kitty";
        case PictureProtocol::kSixel:
            return "sixel";
        case PictureProtocol::kBlocks:
            break;
    }
    return "blocks";
}

ColourDepth ColourDepthOf(const TerminalEnvironment& environment, int terminfoColours) {
    // Tested before COLORTERM, so NO_COLOR or a low terminfo count overrides a promise of 24-bit
    // colour. A negative count is monochrome too.
    if (environment.noColor || terminfoColours < 8) return ColourDepth::kMonochrome;
    if (environment.colorTerm == "truecolor" || environment.colorTerm == "24bit") {
        return ColourDepth::kTrueColour;
    }
    return terminfoColours >= 16 ? ColourDepth::kAnsi16 : ColourDepth::kAnsi8;
}

bool ShouldProbe(const TerminalEnvironment& environment) {
    return !environment.multiplexer && !IsLinuxConsole(environment.term) &&
           environment.term != "dumb";
}

// The replies to the probe, each as its document gives it:
//   CSI 6 ; h ; w t       the cell size (XTWINOPS 16),
//   https://invisible-island.net/xterm/ctlseqs/ctlseqs.html#h2-Functions-using-CSI-_-ordered-by-the-final-character_s_
//   CSI ? 1036 ; m $ y    DECRPM, the answer to DECRQM (VT510): m 1 set, 2 reset, 0 unknown
//   CSI > p ; v ; c c     secondary device attributes (tmux answers 84, GNU screen 83)
//   CSI ? 6x ; ... c      primary device attributes, 4 among them for sixel
//   APC G ... ; OK ST     the kitty graphics query's answer,
//                         https://sw.kovidgoyal.net/kitty/graphics-protocol/#querying-support-and-available-transmission-mediums
ProbeReplies ParseProbeReplies(std::string_view bytes) {
    ProbeReplies replies;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::string_view rest = bytes.substr(at);
        if (StartsWith(rest, "\x1b_")) {
            // APC ... ST: kitty's answer to the query, "ESC _ G i=31;OK ESC \".
            const auto end = rest.find("\x1b\\");
            // An unfinished string stops the scan with at still on its ESC, so the append after
            // the loop keeps all of it in rest.
            if (end == std::string_view::npos) break;
            const std::string_view body = rest.substr(2, end - 2);
            // 31 is the id kGraphicsQuery sends. An answer without OK, such as an error, leaves
            // kitty false but is still consumed below, so it is not taken for typed keys.
            if (StartsWith(body, "G") && body.find("i=31") != std::string_view::npos &&
                body.find(";OK") != std::string_view::npos) {
                replies.kitty = true;
            }
            at += end + 2;
            continue;
        }
        if (StartsWith(rest, "\x1b[")) {
            // A control sequence ends at its first byte from 0x40 to 0x7E; the search starts at 2
            // because the '[' itself lies in that range.
            std::size_t end = 2;
            while (end < rest.size() && (rest[end] < 0x40 || rest[end] > 0x7E)) ++end;
            if (end == rest.size()) break;
            const std::string_view parameters = rest.substr(2, end - 2);
            const char final = rest[end];
            if (final == 'c' && StartsWith(parameters, ">")) {
                const auto values = ParameterNumbers(parameters.substr(1));
                if (!values.empty() && (values[0] == 84 || values[0] == 83)) {
                    replies.multiplexer = true;
                }
                at += end + 1;
                continue;
            }
            if (final == 'c' && StartsWith(parameters, "?")) {
                // Only the primary attributes set complete; the secondary ones, which also end in
                // 'c', were dealt with above.
                replies.complete = true;
                for (int attribute : ParameterNumbers(parameters.substr(1))) {
                    if (attribute == 4) replies.sixel = true;
                }
                at += end + 1;
                continue;
            }
            if (final == 'y' && StartsWith(parameters, "?") && parameters.back() == '$') {
                // Cuts off the leading '?' and the trailing '$', both known to be there from the
                // test above. "?1036;2$" leaves 1036 and 2, and 2 + 1 is kReset, the shift making
                // room for kNoAnswer at 0.
                const auto values = ParameterNumbers(parameters.substr(1, parameters.size() - 2));
                if (values.size() == 2 && values[0] == 1036 && values[1] >= 0 && values[1] <= 4) {
                    replies.metaSendsEscape = static_cast<ModeReport>(values[1] + 1);
                }
                at += end + 1;
                continue;
            }
            if (final == 't') {
                const auto values = ParameterNumbers(parameters);
                // Height comes before width: "6;16;8" means cells 8 wide and 16 high. A zero in
                // either leaves both sizes as they were.
                if (values.size() == 3 && values[0] == 6 && values[1] > 0 && values[2] > 0) {
                    replies.cellHeight = values[1];
                    replies.cellWidth = values[2];
                }
                at += end + 1;
                continue;
            }
        }
        // Only one byte moves to rest, even at the start of an unrecognised sequence. Its other
        // bytes follow on later rounds, so an arrow key's ESC [ A arrives there whole and in
        // order.
        replies.rest.push_back(bytes[at]);
        ++at;
    }
    if (at < bytes.size()) replies.rest.append(bytes.substr(at));
    return replies;
}

ProbeReplies FollowedBy(ProbeReplies first, const ProbeReplies& then) {
    // Not merged with "or": a second query that was never closed makes the result incomplete, even
    // if the first was closed.
    first.complete = then.complete;
    first.sixel = first.sixel || then.sixel;
    first.kitty = first.kitty || then.kitty;
    first.multiplexer = first.multiplexer || then.multiplexer;
    // Width and height are replaced as a pair, so the result never mixes two answers.
    // kGraphicsQuery does not ask for the size or the mode, and its silence must not wipe out what
    // the first query learned.
    if (then.cellWidth > 0 && then.cellHeight > 0) {
        first.cellWidth = then.cellWidth;
        first.cellHeight = then.cellHeight;
    }
    if (then.metaSendsEscape != ModeReport::kNoAnswer) first.metaSendsEscape = then.metaSendsEscape;
    first.rest += then.rest;
    return first;
}

// A mode reported as permanently reset is left alone too, as switching it on would have no effect.
bool AsksMetaSendsEscape(const ProbeReplies& replies) {
    return replies.metaSendsEscape == ModeReport::kNoAnswer ||
           replies.metaSendsEscape == ModeReport::kReset;
}

PictureProtocol PictureProtocolOf(const TerminalEnvironment& environment,
                                  const ProbeReplies& replies) {
    // The multiplexer test comes first, so it outweighs graphics support claimed in the same
    // replies. Where both protocols are on offer kitty wins, and default replies, as when nothing
    // was asked, give blocks.
    if (environment.multiplexer || replies.multiplexer) return PictureProtocol::kBlocks;
    if (replies.kitty) return PictureProtocol::kKitty;
    if (replies.sixel) return PictureProtocol::kSixel;
    return PictureProtocol::kBlocks;
}

}  // namespace kestravon::console

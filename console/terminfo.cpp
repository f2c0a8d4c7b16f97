#include "console/terminfo.h"

#include <array>
#include <string_view>

// term.h defines a macro for every capability name; it stays in this file.
#include <term.h>

namespace kestravon::console {

namespace {

// Padding ("$<5>") is for hardware terminals at low baud rates; it is not sent.
std::string withoutPadding(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '$' && i + 1 < text.size() && text[i + 1] == '<') {
            const auto end = text.find('>', i);
            if (end != std::string_view::npos) {
                i = end;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

std::optional<std::string> stringCapability(const char* name) {
    char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return std::nullopt;
    return withoutPadding(value);
}

bool capabilityIs(const char* name, std::string_view ansi) {
    const auto value = stringCapability(name);
    return value && *value == ansi;
}

// Only the forms the painter sends count; an entry that spells them otherwise gets
// absolute cursor placement, which every entry has.
TerminalAbilities abilitiesOfEntry() {
    TerminalAbilities abilities;
    abilities.relativeMoves =
        capabilityIs("cr", "\r") && capabilityIs("cud1", "\n") && capabilityIs("cub1", "\b") &&
        capabilityIs("cuf", "\x1b[%p1%dC") && capabilityIs("cub", "\x1b[%p1%dD") &&
        capabilityIs("cuu", "\x1b[%p1%dA") && capabilityIs("cud", "\x1b[%p1%dB") &&
        capabilityIs("hpa", "\x1b[%i%p1%dG") && capabilityIs("vpa", "\x1b[%i%p1%dd");
    abilities.eraseToEndOfLine = capabilityIs("el", "\x1b[K");
    abilities.eraseCharacters = capabilityIs("ech", "\x1b[%p1%dX");
    abilities.repeatCharacter = capabilityIs("rep", "%p1%c\x1b[%p2%{1}%-%db");
    abilities.backColourErase = tigetflag("bce") > 0;
    abilities.faint = capabilityIs("dim", "\x1b[2m");
    return abilities;
}

constexpr const char* kPasteOn = "\x1b[?2004h";
constexpr const char* kPasteOff = "\x1b[?2004l";

// Bracketed paste where the entry does not offer it (kitty's, screen's): terminals that
// follow xterm ignore a private mode they do not know. Not the Linux console or the DEC
// terminals (vt52, vt100, vt220, ...), which have no such mode.
bool mayAskBracketedPaste(std::string_view name) {
    if (name.starts_with("linux")) return false;
    return !(name.size() > 2 && name.starts_with("vt") && name[2] >= '0' && name[2] <= '9');
}

void setPasteStrings(TerminalDescription& description) {
    description.pasteOn = kPasteOn;
    description.pasteOff = kPasteOff;
}

struct KeyCapability {
    const char* name;
    KeyPress key;
};

}  // namespace

TerminalDescription assumedAnsiTerminal(const std::string& name) {
    TerminalDescription description;
    description.name = name;
    description.colours = name.find("256color") != std::string::npos ? 256 : 8;
    // Relative moves and erasing to the end of the line are as old as ANSI terminals.
    description.abilities.relativeMoves = true;
    description.abilities.eraseToEndOfLine = true;
    description.enterAlternateScreen = "\x1b[?1049h";
    description.leaveAlternateScreen = "\x1b[?1049l";
    if (mayAskBracketedPaste(name)) setPasteStrings(description);
    return description;
}

std::optional<TerminalDescription> loadTerminfo(const std::string& name) {
    if (name.empty()) return std::nullopt;
    int error = 0;
    if (setupterm(name.c_str(), -1, &error) != 0) return std::nullopt;
    TerminalDescription description;
    description.name = name;
    description.colours = tigetnum("colors");
    if (description.colours < 0) description.colours = 0;
    description.addressable = stringCapability("cup").has_value();
    description.scrollsLines = stringCapability("csr").has_value() &&
                               stringCapability("dl").has_value() &&
                               stringCapability("il").has_value();
    description.abilities = abilitiesOfEntry();
    description.enterAlternateScreen = stringCapability("smcup").value_or("");
    description.leaveAlternateScreen = stringCapability("rmcup").value_or("");
    if (auto hide = stringCapability("civis")) description.hideCursor = *hide;
    if (auto show = stringCapability("cnorm")) description.showCursor = *show;
    if (auto on = stringCapability("BE"); on && !on->empty()) {
        description.pasteOn = *on;
        description.pasteOff = stringCapability("BD").value_or(kPasteOff);
    } else if (mayAskBracketedPaste(name)) {
        setPasteStrings(description);
    }
    // Only the unmodified keys: what kf13 and above mean differs between entries, and
    // the parser knows the modified forms by their shape.
    const std::array<KeyCapability, 23> kKeys{{
        {"kf1", functionKey(1)},
        {"kf2", functionKey(2)},
        {"kf3", functionKey(3)},
        {"kf4", functionKey(4)},
        {"kf5", functionKey(5)},
        {"kf6", functionKey(6)},
        {"kf7", functionKey(7)},
        {"kf8", functionKey(8)},
        {"kf9", functionKey(9)},
        {"kf10", functionKey(10)},
        {"kf11", functionKey(11)},
        {"kf12", functionKey(12)},
        {"kcuu1", extendedKey(scan::kUp)},
        {"kcud1", extendedKey(scan::kDown)},
        {"kcub1", extendedKey(scan::kLeft)},
        {"kcuf1", extendedKey(scan::kRight)},
        {"khome", extendedKey(scan::kHome)},
        {"kend", extendedKey(scan::kEnd)},
        {"kich1", extendedKey(scan::kIns)},
        {"kdch1", extendedKey(scan::kDel)},
        {"kpp", extendedKey(scan::kPgUp)},
        {"knp", extendedKey(scan::kPgDn)},
        {"kcbt", extendedKey(scan::kShiftTab)},
    }};
    for (const auto& capability : kKeys) {
        if (auto sequence = stringCapability(capability.name)) {
            if (!sequence->empty()) description.keys.emplace_back(*sequence, capability.key);
        }
    }
    del_curterm(cur_term);
    return description;
}

}  // namespace kestravon::console

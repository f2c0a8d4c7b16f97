#include "console/terminfo.h"

#include <array>
#include <string_view>

#include "console/sequence_text.h"

// term.h defines a macro for every capability name; it stays in this file, after the
// headers it could break.
#include <term.h>

namespace kestravon::console {

namespace {

// Padding ("$<5>") is for hardware terminals at low baud rates; it is not sent.
std::string WithoutPadding(std::string_view text) {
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

std::optional<std::string> StringCapability(const char* name) {
    char* value = tigetstr(name);
    // tigetstr says "not a string capability" with the address -1.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return std::nullopt;
    return WithoutPadding(value);
}

bool CapabilityIs(const char* name, std::string_view ansi) {
    const auto value = StringCapability(name);
    return value && *value == ansi;
}

// Only the forms the painter sends count; an entry that spells them otherwise gets
// absolute cursor placement, which every entry has.
TerminalAbilities AbilitiesOfEntry() {
    TerminalAbilities abilities;
    abilities.relativeMoves =
        CapabilityIs("cr", "\r") && CapabilityIs("cud1", "\n") && CapabilityIs("cub1", "\b") &&
        CapabilityIs("cuf", "\x1b[%p1%dC") && CapabilityIs("cub", "\x1b[%p1%dD") &&
        CapabilityIs("cuu", "\x1b[%p1%dA") && CapabilityIs("cud", "\x1b[%p1%dB") &&
        CapabilityIs("hpa", "\x1b[%i%p1%dG") && CapabilityIs("vpa", "\x1b[%i%p1%dd");
    abilities.eraseToEndOfLine = CapabilityIs("el", "\x1b[K");
    abilities.eraseCharacters = CapabilityIs("ech", "\x1b[%p1%dX");
    abilities.repeatCharacter = CapabilityIs("rep", "%p1%c\x1b[%p2%{1}%-%db");
    abilities.backColourErase = tigetflag("bce") > 0;
    abilities.faint = CapabilityIs("dim", "\x1b[2m");
    return abilities;
}

constexpr const char* kPasteOn = "\x1b[?2004h";
constexpr const char* kPasteOff = "\x1b[?2004l";

// Bracketed paste where the entry does not offer it (kitty's, screen's): terminals that
// follow xterm ignore a private mode they do not know. Not the Linux console or the DEC
// terminals (vt52, vt100, vt220, ...), which have no such mode.
bool MayAskBracketedPaste(std::string_view name) {
    if (IsLinuxConsole(name)) return false;
    return !(name.size() > 2 && name.starts_with("vt") && name[2] >= '0' && name[2] <= '9');
}

void SetPasteStrings(TerminalDescription& description) {
    description.pasteOn = kPasteOn;
    description.pasteOff = kPasteOff;
}

struct KeyCapability {
    const char* name;
    KeyPress key;
};

}  // namespace

TerminalDescription AssumedAnsiTerminal(const std::string& name) {
    TerminalDescription description;
    description.name = name;
    description.colours = name.find("256color") != std::string::npos ? 256 : 8;
    // Relative moves and erasing to the end of the line are as old as ANSI terminals.
    description.abilities.relativeMoves = true;
    description.abilities.eraseToEndOfLine = true;
    description.enterAlternateScreen = "\x1b[?1049h";
    description.leaveAlternateScreen = "\x1b[?1049l";
    if (MayAskBracketedPaste(name)) SetPasteStrings(description);
    return description;
}

std::optional<TerminalDescription> LoadTerminfo(const std::string& name) {
    if (name.empty()) return std::nullopt;
    int error = 0;
    if (setupterm(name.c_str(), -1, &error) != 0) return std::nullopt;
    TerminalDescription description;
    description.name = name;
    description.colours = tigetnum("colors");
    if (description.colours < 0) description.colours = 0;
    description.addressable = StringCapability("cup").has_value();
    description.scrollsLines = StringCapability("csr").has_value() &&
                               StringCapability("dl").has_value() &&
                               StringCapability("il").has_value();
    description.abilities = AbilitiesOfEntry();
    description.enterAlternateScreen = StringCapability("smcup").value_or("");
    description.leaveAlternateScreen = StringCapability("rmcup").value_or("");
    if (auto hide = StringCapability("civis")) description.hideCursor = *hide;
    if (auto show = StringCapability("cnorm")) description.showCursor = *show;
    if (auto on = StringCapability("BE"); on && !on->empty()) {
        description.pasteOn = *on;
        description.pasteOff = StringCapability("BD").value_or(kPasteOff);
    } else if (MayAskBracketedPaste(name)) {
        SetPasteStrings(description);
    }
    // Only the unmodified keys: what kf13 and above mean differs between entries, and
    // the parser knows the modified forms by their shape.
    const std::array<KeyCapability, 23> kKeys{{
        {"kf1", FunctionKey(1)},
        {"kf2", FunctionKey(2)},
        {"kf3", FunctionKey(3)},
        {"kf4", FunctionKey(4)},
        {"kf5", FunctionKey(5)},
        {"kf6", FunctionKey(6)},
        {"kf7", FunctionKey(7)},
        {"kf8", FunctionKey(8)},
        {"kf9", FunctionKey(9)},
        {"kf10", FunctionKey(10)},
        {"kf11", FunctionKey(11)},
        {"kf12", FunctionKey(12)},
        {"kcuu1", ExtendedKey(scan::kUp)},
        {"kcud1", ExtendedKey(scan::kDown)},
        {"kcub1", ExtendedKey(scan::kLeft)},
        {"kcuf1", ExtendedKey(scan::kRight)},
        {"khome", ExtendedKey(scan::kHome)},
        {"kend", ExtendedKey(scan::kEnd)},
        {"kich1", ExtendedKey(scan::kIns)},
        {"kdch1", ExtendedKey(scan::kDel)},
        {"kpp", ExtendedKey(scan::kPgUp)},
        {"knp", ExtendedKey(scan::kPgDn)},
        {"kcbt", ExtendedKey(scan::kShiftTab)},
    }};
    for (const auto& capability : kKeys) {
        if (auto sequence = StringCapability(capability.name)) {
            if (!sequence->empty()) description.keys.emplace_back(*sequence, capability.key);
        }
    }
    del_curterm(cur_term);
    return description;
}

}  // namespace kestravon::console

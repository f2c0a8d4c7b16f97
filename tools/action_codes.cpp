/*
 * Turns the action texts of the menu sources into one-byte codes and back. Both directions search
 * the same two tables, one of fixed phrases and one of words that take a number, and leave the
 * packing of kind and target to the shell's EncodeAction and DecodeAction. "code N" covers the
 * bytes the tables cannot express, so every byte has a text.
 */
#include "tools/action_codes.h"

#include <charconv>

#include "lookup/lookup_kind.h"
#include "shell/action_codes.h"

namespace kestravon::tools {

namespace {

// The kinds written as a word and a number: "submenu 2".
struct Numbered {
    std::string_view word;
    shell::ActionKind kind;
};

constexpr Numbered kNumbered[] = {
    {"submenu", shell::ActionKind::kSubmenu},
    {"document", shell::ActionKind::kDocument},
    {"help", shell::ActionKind::kHelp},
    {"choice", shell::ActionKind::kChoice},
};

// A phrase matched as a whole, with the target it always carries.
struct Named {
    std::string_view text;
    shell::ActionKind kind;
    int target;
};

constexpr Named kNamed[] = {
    {"none", shell::ActionKind::kNone, 0},
    {"lookup part", shell::ActionKind::kLookup, static_cast<int>(lookup::LookupKind::kPartNumber)},
    {"lookup cross", shell::ActionKind::kLookup,
     static_cast<int>(lookup::LookupKind::kCrossReference)},
    {"lookup zip", shell::ActionKind::kLookup, static_cast<int>(lookup::LookupKind::kZipCode)},
    {"form", shell::ActionKind::kForm, 0},
    {"logo", shell::ActionKind::kLogo, 0},
    {"inquiry", shell::ActionKind::kInquiry, 0},
    {"close", shell::ActionKind::kClose, 0},
    {"quit", shell::ActionKind::kQuit, 0},
};

// The whole text must be a decimal number: "", "12x", "+5", a leading space and a value too large
// for int all give nullopt. "-1" is accepted, so range is the caller's concern.
std::optional<int> Number(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<std::uint8_t> ParseAction(std::string_view text) {
    // Tried before the split at the space, because "lookup part" contains one without being a word
    // and a number.
    for (const auto& named : kNamed) {
        if (text == named.text) return shell::EncodeAction(named.kind, named.target);
    }
    const std::size_t space = text.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    const std::string_view word = text.substr(0, space);
    const auto n = Number(text.substr(space + 1));
    if (!n) return std::nullopt;
    if (word == "code") {
        if (*n < 0 || *n > 255) return std::nullopt;
        return static_cast<std::uint8_t>(*n);
    }
    for (const auto& numbered : kNumbered) {
        // The number is passed on unchecked, even when negative; the result of EncodeAction is the
        // answer.
        if (word == numbered.word) return shell::EncodeAction(numbered.kind, *n);
    }
    return std::nullopt;
}

std::string ActionText(std::uint8_t code) {
    const shell::Action action = shell::DecodeAction(code);
    // Only byte 0 may be written "none". Another byte that decodes to kNone keeps its number as
    // "code N", or its value would be lost.
    if (action.kind != shell::ActionKind::kNone || code == 0) {
        for (const auto& named : kNamed) {
            // The target must match too, since the three lookup phrases share one kind.
            if (named.kind == action.kind && named.target == action.target) {
                return std::string(named.text);
            }
        }
        for (const auto& numbered : kNumbered) {
            if (numbered.kind == action.kind) {
                return std::string(numbered.word) + " " + std::to_string(action.target);
            }
        }
    }
    return "code " + std::to_string(code);
}

}  // namespace kestravon::tools

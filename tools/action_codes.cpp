#include "tools/action_codes.h"

#include <charconv>

namespace kestravon::tools {

namespace {

struct Range {
    std::string_view word;
    ActionKind kind;
    int base;  // code = base + n
    int first;
    int last;
};

constexpr Range kRanges[] = {
    {"submenu", ActionKind::kSubmenu, 0, 1, 25},
    {"document", ActionKind::kDocument, 25, 1, 25},
    {"help", ActionKind::kHelp, 125, 1, 25},
    {"choice", ActionKind::kChoice, 150, 1, 49},
};

struct Named {
    std::string_view text;
    std::uint8_t code;
};

constexpr Named kNamed[] = {
    {"none", 0},   {"lookup part", 76}, {"lookup cross", 77}, {"lookup zip", 78}, {"form", 200},
    {"logo", 201}, {"inquiry", 202},    {"close", 254},       {"quit", 255},
};

std::optional<int> number(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<std::uint8_t> parseAction(std::string_view text) {
    for (const auto& named : kNamed) {
        if (text == named.text) return named.code;
    }
    const std::size_t space = text.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    const std::string_view word = text.substr(0, space);
    const auto n = number(text.substr(space + 1));
    if (!n) return std::nullopt;
    if (word == "code") {
        if (*n < 0 || *n > 255) return std::nullopt;
        return static_cast<std::uint8_t>(*n);
    }
    for (const auto& range : kRanges) {
        if (word == range.word) {
            if (*n < range.first || *n > range.last) return std::nullopt;
            return static_cast<std::uint8_t>(range.base + *n);
        }
    }
    return std::nullopt;
}

Action decodeAction(std::uint8_t code) {
    for (const auto& range : kRanges) {
        if (code >= range.base + range.first && code <= range.base + range.last) {
            return {range.kind, code - range.base};
        }
    }
    if (code >= 76 && code <= 78) return {ActionKind::kLookup, code - 75};
    switch (code) {
        case 200:
            return {ActionKind::kForm, 0};
        case 201:
            return {ActionKind::kLogo, 0};
        case 202:
            return {ActionKind::kInquiry, 0};
        case 254:
            return {ActionKind::kClose, 0};
        case 255:
            return {ActionKind::kQuit, 0};
        default:
            return {ActionKind::kNone, 0};
    }
}

std::string actionText(std::uint8_t code) {
    for (const auto& named : kNamed) {
        if (named.code == code) return std::string(named.text);
    }
    for (const auto& range : kRanges) {
        if (code >= range.base + range.first && code <= range.base + range.last) {
            return std::string(range.word) + " " + std::to_string(code - range.base);
        }
    }
    return "code " + std::to_string(code);
}

}  // namespace kestravon::tools

/*
 * Maps action codes to a kind and target and back, both ways through one table, so that a changed
 * range holds for decoding and encoding alike.
 */
#include "shell/action_codes.h"

namespace kestravon::shell {

namespace {

struct Range {
    ActionKind kind;
    int base;  // code = base + target
    int first;
    int last;
};

// The code ranges do not overlap, so their order has no effect. Codes in the gaps, such as 51 to
// 75, decode to kNone.
constexpr Range kRanges[] = {
    {ActionKind::kSubmenu, 0, 1, 25},  {ActionKind::kDocument, 25, 1, 25},
    {ActionKind::kLookup, 75, 1, 25},  {ActionKind::kHelp, 125, 1, 25},
    {ActionKind::kChoice, 150, 1, 49}, {ActionKind::kForm, 200, 0, 0},
    {ActionKind::kLogo, 201, 0, 0},    {ActionKind::kInquiry, 202, 0, 0},
    {ActionKind::kClose, 254, 0, 0},   {ActionKind::kQuit, 255, 0, 0},
};

}  // namespace

Action DecodeAction(std::uint8_t code) {
    for (const auto& range : kRanges) {
        if (code >= range.base + range.first && code <= range.base + range.last) {
            // Code 28 lies in 26 to 50 and gives document 28 - 25 = 3; EncodeAction turns that
            // back into 28.
            return {range.kind, code - range.base};
        }
    }
    return {};
}

std::optional<std::uint8_t> EncodeAction(ActionKind kind, int target) {
    if (kind == ActionKind::kNone)
        return target == 0 ? std::optional<std::uint8_t>(0) : std::nullopt;
    for (const auto& range : kRanges) {
        if (range.kind == kind && target >= range.first && target <= range.last) {
            return static_cast<std::uint8_t>(range.base + target);
        }
    }
    return std::nullopt;
}

}  // namespace kestravon::shell

/*
 * Turns a text script of key presses into groups of DOS keys. The parser walks the script from the
 * front, taking a name in angle brackets, a brace or one UTF-8 character at a time. Bracketed
 * names are looked up in the tables or read as numbers, and other characters go through code page
 * 437. Braces gather keys into one group, while a key outside them forms a group by itself.
 * Malformed input throws KeyScriptError, so a caller gets the whole script or nothing.
 */
#include "console/key_script.h"

#include <array>
#include <charconv>
#include <string>
#include <utility>

#include "console/cp437.h"

namespace kestravon::console {

namespace {

struct NamedKey {
    std::string_view name;
    KeyPress key;
};

// lt, lb and rb spell the characters that the script syntax claims for itself.
constexpr std::array kNamedKeys{
    NamedKey{"Enter", PlainKey(code::kEnter)},
    NamedKey{"Esc", PlainKey(code::kEsc)},
    NamedKey{"BS", PlainKey(code::kBackspace)},
    NamedKey{"Tab", PlainKey(code::kTab)},
    NamedKey{"Space", PlainKey(code::kSpace)},
    NamedKey{"lt", PlainKey('<')},
    NamedKey{"lb", PlainKey('{')},
    NamedKey{"rb", PlainKey('}')},
};

// Takes at most one modifier: "S-F10" loses its "S-" and gives 10 with Shift, but "S-C-F1" leaves
// "C-F1", which fails the test for F.
std::optional<KeyPress> FunctionKeyNamed(std::string_view name) {
    auto modifier = Modifier::kNone;
    if (name.size() > 2 && name[1] == '-') {
        switch (name[0]) {
            case 'S':
                modifier = Modifier::kShift;
                break;
            case 'C':
                modifier = Modifier::kCtrl;
                break;
            case 'A':
                modifier = Modifier::kAlt;
                break;
            default:
                return std::nullopt;
        }
        name.remove_prefix(2);
    }
    if (name.size() < 2 || name[0] != 'F') return std::nullopt;
    int number = 0;
    const auto [end, error] = std::from_chars(name.data() + 1, name.data() + name.size(), number);
    // The digits must reach the end of the name, so "F1x" is refused.
    if (error != std::errc{} || end != name.data() + name.size()) return std::nullopt;
    if (number < 1 || number > 12) return std::nullopt;
    return FunctionKey(number, modifier);
}

KeyPress KeyNamed(std::string_view name) {
    // Kept whole for the error message, since the number branch cuts its prefix off name.
    const std::string_view original = name;
    for (const auto& named : kNamedKeys) {
        if (named.name == name) return named.key;
    }
    for (const auto& grey : kGreyKeys) {
        if (grey.name == name) return ExtendedKey(grey.plain);
    }
    if (auto key = FunctionKeyNamed(name)) return *key;
    if (name.size() > 1 && name[0] == '#') {
        // <#0-NN>: the extended key whose second code is NN.
        const bool extended = name.starts_with("#0-");
        name.remove_prefix(extended ? 3 : 1);
        int value = 0;
        const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
        // Zero is refused in both forms: "#13" is plain code 13, "#0-59" extended code 59, "#0" an
        // error.
        if (error == std::errc{} && end == name.data() + name.size() && value > 0 && value < 256) {
            const auto code = static_cast<std::uint8_t>(value);
            return extended ? ExtendedKey(code) : PlainKey(code);
        }
    }
    throw KeyScriptError("unknown key name <" + std::string(original) + ">");
}

}  // namespace

// "a{bc}d" gives three groups: a, then b and c together, then d.
std::vector<KeyGroup> ParseKeyScript(std::string_view script) {
    std::vector<KeyGroup> groups;
    KeyGroup typedAhead;
    bool inGroup = false;
    auto emit = [&](KeyPress key) {
        if (inGroup) {
            typedAhead.push_back(key);
        } else {
            groups.push_back(KeyGroup{key});
        }
    };
    while (!script.empty()) {
        const char ch = script.front();
        if (ch == '<') {
            const auto close = script.find('>');
            if (close == std::string_view::npos) throw KeyScriptError("unclosed <");
            emit(KeyNamed(script.substr(1, close - 1)));
            script.remove_prefix(close + 1);
        } else if (ch == '{') {
            if (inGroup) throw KeyScriptError("nested {");
            inGroup = true;
            script.remove_prefix(1);
        } else if (ch == '}') {
            if (!inGroup) throw KeyScriptError("} without {");
            inGroup = false;
            // Empty braces add no group; the exchange also leaves typedAhead empty for the next
            // brace.
            if (!typedAhead.empty()) groups.push_back(std::exchange(typedAhead, {}));
            script.remove_prefix(1);
        } else {
            std::size_t length = 0;
            const auto decoded = DecodeUtf8(script, length);
            if (!decoded) throw KeyScriptError("malformed UTF-8 in key script");
            // Control characters keep their own number as the key code, so a tab in the script is
            // code 9; the rest need a code page 437 byte.
            const auto byte = *decoded < 0x20
                                  ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(*decoded))
                                  : UnicodeToCp437(*decoded);
            if (!byte || *byte == 0) throw KeyScriptError("character without a key code");
            emit(PlainKey(*byte));
            script.remove_prefix(length);
        }
    }
    if (inGroup) throw KeyScriptError("unclosed {");
    return groups;
}

}  // namespace kestravon::console

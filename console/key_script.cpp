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

constexpr std::array kNamedKeys{
    NamedKey{"Up", extendedKey(scan::kUp)},
    NamedKey{"Down", extendedKey(scan::kDown)},
    NamedKey{"Left", extendedKey(scan::kLeft)},
    NamedKey{"Right", extendedKey(scan::kRight)},
    NamedKey{"Home", extendedKey(scan::kHome)},
    NamedKey{"End", extendedKey(scan::kEnd)},
    NamedKey{"PgUp", extendedKey(scan::kPgUp)},
    NamedKey{"PgDn", extendedKey(scan::kPgDn)},
    NamedKey{"Ins", extendedKey(scan::kIns)},
    NamedKey{"Del", extendedKey(scan::kDel)},
    NamedKey{"Enter", plainKey(code::kEnter)},
    NamedKey{"Esc", plainKey(code::kEsc)},
    NamedKey{"BS", plainKey(code::kBackspace)},
    NamedKey{"Tab", plainKey(code::kTab)},
    NamedKey{"Space", plainKey(code::kSpace)},
    NamedKey{"lt", plainKey('<')},
    NamedKey{"lb", plainKey('{')},
    NamedKey{"rb", plainKey('}')},
};

std::optional<KeyPress> functionKeyNamed(std::string_view name) {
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
    if (error != std::errc{} || end != name.data() + name.size()) return std::nullopt;
    if (number < 1 || number > 12) return std::nullopt;
    return functionKey(number, modifier);
}

KeyPress namedKey(std::string_view name) {
    const std::string_view original = name;
    for (const auto& named : kNamedKeys) {
        if (named.name == name) return named.key;
    }
    if (auto key = functionKeyNamed(name)) return *key;
    if (name.size() > 1 && name[0] == '#') {
        // <#0-NN>: the extended key whose second code is NN.
        const bool extended = name.starts_with("#0-");
        name.remove_prefix(extended ? 3 : 1);
        int value = 0;
        const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
        if (error == std::errc{} && end == name.data() + name.size() && value > 0 && value < 256) {
            const auto code = static_cast<std::uint8_t>(value);
            return extended ? extendedKey(code) : plainKey(code);
        }
    }
    throw KeyScriptError("unknown key name <" + std::string(original) + ">");
}

}  // namespace

std::vector<KeyGroup> parseKeyScript(std::string_view script) {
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
            emit(namedKey(script.substr(1, close - 1)));
            script.remove_prefix(close + 1);
        } else if (ch == '{') {
            if (inGroup) throw KeyScriptError("nested {");
            inGroup = true;
            script.remove_prefix(1);
        } else if (ch == '}') {
            if (!inGroup) throw KeyScriptError("} without {");
            inGroup = false;
            if (!typedAhead.empty()) groups.push_back(std::exchange(typedAhead, {}));
            script.remove_prefix(1);
        } else {
            std::size_t length = 0;
            const auto decoded = decodeUtf8(script, length);
            if (!decoded) throw KeyScriptError("malformed UTF-8 in key script");
            const auto byte = *decoded < 0x20
                                  ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(*decoded))
                                  : unicodeToCp437(*decoded);
            if (!byte || *byte == 0) throw KeyScriptError("character without a key code");
            emit(plainKey(*byte));
            script.remove_prefix(length);
        }
    }
    if (inGroup) throw KeyScriptError("unclosed {");
    return groups;
}

}  // namespace kestravon::console

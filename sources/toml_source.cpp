/*
 * Turns parsed TOML tables into checked values for the catalog sources. A caller parses a file,
 * wraps a table in TomlFields and asks for its keys; the getters look them up through Node, which
 * notes each key as used, and Finish then reports the rest, so it must come after the last getter.
 * Problems go to the FileDiagnostics passed in and the getter returns empty-handed, so reading can
 * go on and one run can report several mistakes. An absent optional key and a bad value look the
 * same to the caller; only the diagnostics tell them apart.
 */
#include "sources/toml_source.h"

#include <charconv>

#include "sources/catalog_text.h"

namespace kestravon::sources {

std::optional<toml::table> ParseTomlFile(const std::filesystem::path& path,
                                         FileDiagnostics& diagnostics) {
    try {
        // A file that cannot be opened ends in the catch below as well, since toml++ throws
        // parse_error for that too.
        return toml::parse_file(path.string());
    } catch (const toml::parse_error& error) {
        diagnostics.ErrorAtLine(static_cast<int>(error.source().begin.line),
                                std::string(error.description()));
        return std::nullopt;
    }
}

int LineOf(const toml::node& node) { return static_cast<int>(node.source().begin.line); }

std::optional<std::string> CatalogTextAt(std::string_view utf8, std::size_t capacity,
                                         std::string_view what, int line,
                                         FileDiagnostics& diagnostics) {
    TextError problem;
    auto bytes = ToCatalogText(utf8, &problem);
    if (!bytes) {
        diagnostics.ErrorAtLine(line, std::string(what) + ": " + problem.message);
        return std::nullopt;
    }
    // Counted after the conversion, because code page 437 takes one byte per character: an
    // accented letter of two UTF-8 bytes uses one place of the capacity. A text of exactly
    // capacity characters still fits.
    if (bytes->size() > capacity) {
        diagnostics.ErrorAtLine(line, std::string(what) + " is " + std::to_string(bytes->size()) +
                                          " characters long; it holds at most " +
                                          std::to_string(capacity));
        return std::nullopt;
    }
    return bytes;
}

// The table and the diagnostics are kept by reference, so both must outlive this object; the
// context is its own copy.
TomlFields::TomlFields(const toml::table& table, FileDiagnostics& diagnostics, std::string context)
    : table_(table), diagnostics_(diagnostics), context_(std::move(context)) {}

void TomlFields::Error(const toml::node& at, const std::string& message) {
    diagnostics_.ErrorAtLine(LineOf(at), context_ + ": " + message);
}

const toml::node* TomlFields::Node(std::string_view key, bool required) {
    // Noted before the look-up and before any type check, so a key with a bad value is not
    // reported a second time as unknown. Has does not note the key.
    used_.insert(std::string(key));
    const toml::node* found = table_.get(key);
    // There is no node to take a line from, so the message points at the start of the table.
    if (!found && required) {
        diagnostics_.ErrorAtLine(Line(),
                                 context_ + ": key \"" + std::string(key) + "\" is missing");
    }
    return found;
}

std::optional<std::string> TomlFields::Utf8(std::string_view key, bool required) {
    const toml::node* found = Node(key, required);
    if (!found) return std::nullopt;
    if (!found->is_string()) {
        Error(*found, "\"" + std::string(key) + "\" must be a string");
        return std::nullopt;
    }
    return std::string(found->as_string()->get());
}

std::optional<std::string> TomlFields::Text(std::string_view key, std::size_t capacity,
                                            bool required) {
    const toml::node* found = Node(key, required);
    if (!found) return std::nullopt;
    if (!found->is_string()) {
        Error(*found, "\"" + std::string(key) + "\" must be a string");
        return std::nullopt;
    }
    // For key "title" in "menu 3" a long text reads: menu 3: title is 45 characters long; it holds
    // at most 40.
    return CatalogTextAt(found->as_string()->get(), capacity, context_ + ": " + std::string(key),
                         LineOf(*found), diagnostics_);
}

std::optional<std::int64_t> TomlFields::Integer(std::string_view key, std::int64_t min,
                                                std::int64_t max, bool required) {
    const toml::node* found = Node(key, required);
    if (!found) return std::nullopt;
    // TOML keeps floats apart from integers, so 3.0 is refused here as well. Both limits of the
    // range are allowed values.
    if (!found->is_integer()) {
        Error(*found, "\"" + std::string(key) + "\" must be a whole number");
        return std::nullopt;
    }
    const std::int64_t value = found->as_integer()->get();
    if (value < min || value > max) {
        Error(*found, "\"" + std::string(key) + "\" is " + std::to_string(value) + "; it must be " +
                          std::to_string(min) + " to " + std::to_string(max));
        return std::nullopt;
    }
    return value;
}

std::optional<std::uint8_t> TomlFields::Colour(std::string_view key, bool required) {
    const toml::node* found = Node(key, required);
    if (!found) return std::nullopt;
    // Stays -1 for a wrong type or an unreadable string, so the one range check below catches
    // these along with numbers that are too large.
    std::int64_t value = -1;
    if (found->is_integer()) {
        value = found->as_integer()->get();
    } else if (found->is_string()) {
        const std::string& text = found->as_string()->get();
        // The prefix is required and skipped by hand, as from_chars does not accept it; "1F" alone
        // is refused.
        if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
            int parsed = 0;
            const auto [end, problem] =
                std::from_chars(text.data() + 2, text.data() + text.size(), parsed, 16);
            // from_chars stops at the first character that is no hex digit, so without the end
            // check "0x1G" would pass as 1. "0x1F" gives 31; "0x1FF" gives 511 and fails the range
            // check.
            if (problem == std::errc{} && end == text.data() + text.size()) value = parsed;
        }
    }
    if (value < 0 || value > 255) {
        Error(*found,
              "\"" + std::string(key) + "\" must be a colour attribute from \"0x00\" to \"0xFF\"");
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(value);
}

std::optional<std::vector<LineText>> TomlFields::TextArray(std::string_view key,
                                                           std::size_t capacity, bool required) {
    const toml::node* found = Node(key, required);
    if (!found) return std::nullopt;
    const toml::array* items = found->as_array();
    if (!items) {
        Error(*found, "\"" + std::string(key) + "\" must be an array of strings");
        return std::nullopt;
    }
    std::vector<LineText> texts;
    // A bad item does not end the loop, so one run reports them all; the array is then refused
    // whole rather than returned with gaps.
    bool good = true;
    for (std::size_t i = 0; i < items->size(); ++i) {
        const toml::node& item = *items->get(i);
        if (!item.is_string()) {
            Error(item, "\"" + std::string(key) + "\" must be an array of strings");
            good = false;
            continue;
        }
        // Items are numbered from 1 in messages.
        auto text = CatalogTextAt(item.as_string()->get(), capacity,
                                  context_ + ": " + std::string(key) + " " + std::to_string(i + 1),
                                  LineOf(item), diagnostics_);
        if (!text) {
            good = false;
            continue;
        }
        texts.push_back({LineOf(item), std::move(*text)});
    }
    if (!good) return std::nullopt;
    // An empty array gives an empty vector, which is not the same as nullopt.
    return texts;
}

// The result points into the table and lives only as long as it does. What the items are is not
// checked here.
const toml::array* TomlFields::Array(std::string_view key, bool required) {
    const toml::node* found = Node(key, required);
    if (!found) return nullptr;
    const toml::array* items = found->as_array();
    if (!items) Error(*found, "\"" + std::string(key) + "\" must be an array");
    return items;
}

void TomlFields::Finish() {
    // Covers this table's own keys only; the keys inside a nested table need a TomlFields of their
    // own.
    for (const auto& [key, value] : table_) {
        if (!used_.contains(key.str())) {
            diagnostics_.ErrorAtLine(LineOf(value),
                                     context_ + ": unknown key \"" + std::string(key.str()) + "\"");
        }
    }
}

}  // namespace kestravon::sources

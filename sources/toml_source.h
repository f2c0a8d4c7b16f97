#pragma once
// Reading the TOML sources: typed keys with messages that name the file, the line and
// the key, and a refusal of keys that are not known (a misspelt key is an error, not a
// silently missing value).

#include <toml++/toml.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "sources/diagnostics.h"

namespace kestravon::sources {

// The parsed file; a syntax error is reported at its line.
std::optional<toml::table> ParseTomlFile(const std::filesystem::path& path,
                                         FileDiagnostics& diagnostics);

int LineOf(const toml::node& node);

// A text with its line, from an array of strings.
struct LineText {
    int line;
    std::string text;  // code page 437
};

class TomlFields {
  public:
    // context names the table in messages ("menu 3"); line is where it starts.
    TomlFields(const toml::table& table, FileDiagnostics& diagnostics, std::string context);

    bool Has(std::string_view key) const { return table_.contains(key); }
    // A string converted to code page 437 and at most capacity characters long.
    std::optional<std::string> Text(std::string_view key, std::size_t capacity, bool required);
    // A string as written (UTF-8), for numbers with units.
    std::optional<std::string> Utf8(std::string_view key, bool required);
    std::optional<std::int64_t> Integer(std::string_view key, std::int64_t min, std::int64_t max,
                                        bool required);
    // A colour: a DOS attribute byte as a string "0x1F" or as a number.
    std::optional<std::uint8_t> Colour(std::string_view key, bool required);
    // An array of strings, each converted and checked against capacity.
    std::optional<std::vector<LineText>> TextArray(std::string_view key, std::size_t capacity,
                                                   bool required);
    // An array of tables.
    const toml::array* Array(std::string_view key, bool required);

    // Reports every key that was not asked for.
    void Finish();

    int Line() const { return LineOf(table_); }
    void Error(const toml::node& at, const std::string& message);

  private:
    const toml::node* Node(std::string_view key, bool required);

    const toml::table& table_;
    FileDiagnostics& diagnostics_;
    std::string context_;
    std::set<std::string, std::less<>> used_;
};

// Converts UTF-8 to catalog text for a message-bearing caller: nullopt after reporting.
std::optional<std::string> CatalogTextAt(std::string_view utf8, std::size_t capacity,
                                         std::string_view what, int line,
                                         FileDiagnostics& diagnostics);

}  // namespace kestravon::sources

#pragma once
// The look-up browser on the headless back-end over fixture index files.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "lookup/browser_page.h"
#include "lookup/lookup_browser.h"
#include "lookup/lookup_kind.h"
#include "lookup/lookup_records.h"
#include "tests/shell/shell_harness.h"

namespace kestravon::testing {

inline constexpr std::uint8_t kCellNormal = 0x0E;
inline constexpr std::uint8_t kCellHighlight = 0x0F;
inline constexpr std::uint8_t kMonoCellHighlight = 0x70;

// Part numbers "P001@" .. with their series and family 1.
inline std::vector<lookup::PartRefRecord> PartNumbers(int count) {
    std::vector<lookup::PartRefRecord> records;
    for (int i = 1; i <= count; ++i) {
        char text[16];
        std::snprintf(text, sizeof text, "P%03d@", i);
        records.push_back({text, 1, 1});
    }
    return records;
}

inline std::vector<lookup::ZipIndexRecord> ZipPrefixes(int count) {
    std::vector<lookup::ZipIndexRecord> records;
    for (int i = 0; i < count; ++i) records.push_back({i, 1});
    return records;
}

// The search notice as the sample catalog words it: line 3 holds the typed character.
inline shell::HelpPage SearchNoticePage() {
    return HelpPage("Searching", {"Looking for the first entry", "with the character you typed:",
                                  " Typed key: \xAE?\xAF", "", "One moment, please ..."});
}

struct LookupHarness : ShellHarness {
    explicit LookupHarness(bool mono = false) : ShellHarness(mono) {
        for (int k = 1; k <= 24; ++k) {
            program.HelpPages.Set(
                k, HelpPage("Page " + std::to_string(k), {"Help " + std::to_string(k)}));
        }
        program.HelpPages.Set(lookup::kSearchNoticePage, SearchNoticePage());
    }

    console::ScreenModel& Screen() { return console.Screen(); }

    // Runs the browser until the script is used up and leaves the screen as it stood when
    // the next key was awaited. True when the browser was still waiting for one.
    bool Browse(std::uint8_t kind, std::string_view script) {
        backend.Type(script);
        try {
            lookup::RunLookup(program, kind);
        } catch (const console::ProgramExit&) {
            return true;
        }
        return false;
    }

    // The cell of record position i (0-based on the page).
    std::string CellText(lookup::LookupKind kind, int i) {
        const int column = 3 + (i / lookup::kPageRows) * lookup::ColumnWidth(kind);
        const std::string text = Row(3 + i % lookup::kPageRows);
        return text.substr(static_cast<std::size_t>(column - 1), lookup::CellWidth(kind));
    }
    std::uint8_t CellAttr(lookup::LookupKind kind, int i) {
        return Attr(3 + (i / lookup::kPageRows) * lookup::ColumnWidth(kind),
                    3 + i % lookup::kPageRows);
    }

    // The text of the one highlighted cell, trailing spaces removed; "" when there is not
    // exactly one.
    std::string Highlighted(lookup::LookupKind kind, std::uint8_t highlight = kCellHighlight) {
        std::string found;
        int cells = 0;
        for (int i = 0; i < lookup::PageSize(kind); ++i) {
            if (CellAttr(kind, i) != highlight) continue;
            ++cells;
            found = CellText(kind, i);
        }
        if (cells != 1) return "";
        return found.substr(0, found.find_last_not_of(' ') + 1);
    }
};

}  // namespace kestravon::testing

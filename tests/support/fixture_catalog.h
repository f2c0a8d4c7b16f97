/*
 * Builds menu and help records in memory and puts them on disk as catalog files that a test can
 * point the program at. Panel and HelpPage fill single records from short argument lists. The
 * fixture's writers serialise such records, and every write ends in WriteBytes, which places the
 * file under the fixture's own directory.
 */
#pragma once
// Small catalogs for screen tests, written into a fresh temporary directory with the
// program's own record writers.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/help_page.h"
#include "shell/panel_record.h"
#include "tests/support/temp_dir.h"

namespace kestravon::testing {

// The directory lives exactly as long as this object, so keep the fixture alive while a program
// under test still uses Dir().
class FixtureCatalog {
  public:
    FixtureCatalog() = default;
    FixtureCatalog(const FixtureCatalog&) = delete;
    FixtureCatalog& operator=(const FixtureCatalog&) = delete;

    const std::filesystem::path& Dir() const { return dir_.Path(); }

    // Truncates first, so writing a name again replaces the old file instead of adding to it.
    void WriteBytes(std::string_view name, std::span<const std::uint8_t> bytes) const {
        std::ofstream out(Dir() / std::string(name), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    void WriteText(std::string_view name, std::string_view text) const {
        WriteBytes(name,
                   std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    }
    // A name that does not exist is no error here.
    void Remove(std::string_view name) const { std::filesystem::remove(Dir() / std::string(name)); }

    // Records of any type with a Serialise(), one after the other.
    template <typename Record>
    void WriteRecords(std::string_view name, const std::vector<Record>& records) const {
        // Gathered into one buffer because each WriteBytes call starts the file afresh; an empty
        // vector gives an empty file.
        std::vector<std::uint8_t> bytes;
        for (const auto& record : records) {
            const auto raw = record.Serialise();
            bytes.insert(bytes.end(), raw.begin(), raw.end());
        }
        WriteBytes(name, bytes);
    }

    void WriteMenus(const std::vector<shell::PanelRecord>& menus) const {
        WriteRecords("ts.mnu", menus);
    }
    void WriteHelp(const std::vector<shell::HelpPage>& pages) const {
        WriteRecords("ts.hlp", pages);
    }

  private:
    TempDir dir_;
};

inline shell::PanelRecord Panel(std::string title, int left, int top,
                                const std::vector<std::pair<std::string, std::uint8_t>>& items,
                                std::vector<std::string> info = {}, std::uint8_t helpPage = 1) {
    shell::PanelRecord p;
    p.Title = std::move(title);
    // Narrowed to a byte, so 300 would become 44.
    p.Left = static_cast<std::uint8_t>(left);
    p.Top = static_cast<std::uint8_t>(top);
    p.FrameColor = 0x1F;
    p.ItemColor = 0x1E;
    p.HighlightColor = 0x4F;
    p.HelpPageNo = helpPage;
    p.ItemCount = static_cast<std::uint8_t>(items.size());
    int i = 0;
    for (const auto& [text, action] : items) {
        // Counted up before use, so items start at slot 1: two items fill slots 1 and 2, and slot
        // 0 keeps its default.
        ++i;
        p.Items[i] = text;
        p.Actions[i] = action;
    }
    p.InfoCount = static_cast<std::uint8_t>(info.size());
    // Unlike the items, these start at the first slot; info must fit in InfoLines, as the copy
    // does not check.
    std::copy(info.begin(), info.end(), p.InfoLines.begin());
    return p;
}

inline shell::HelpPage HelpPage(std::string title, std::vector<std::string> lines) {
    shell::HelpPage page;
    page.Title = std::move(title);
    page.LineCount = static_cast<std::uint8_t>(lines.size());
    // The same holds here: lines must fit in page.Lines.
    std::copy(lines.begin(), lines.end(), page.Lines.begin());
    return page;
}

}  // namespace kestravon::testing

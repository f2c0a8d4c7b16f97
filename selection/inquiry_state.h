#pragma once
// InquiryForm and InquiryState: what one electrical inquiry keeps, shared by the form, the
// search, the results list and the sort.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "selection/part_record.h"
#include "selection/real6.h"
#include "selection/series_header.h"
#include "shell/palette.h"
#include "shell/panel_record.h"

namespace kestravon::selection {

inline constexpr int kFormRows = 3;  // 1 resistance, 2 tolerance, 3 temperature coefficient

struct InquiryForm {
    std::string Title;
    std::array<std::string, 10> Lines{};  // Lines[i - 1] is line i
    // As a series opens the form: the colour set's.
    std::uint8_t ChangedColor = shell::kColourPalette.inquiryForm.changed;
    std::uint8_t CellColor = shell::kColourPalette.inquiryForm.cell;
    std::uint8_t CursorColor = shell::kColourPalette.inquiryForm.cursor;
    std::uint8_t FrameColor = shell::kColourPalette.inquiryForm.frame;
    std::uint8_t Left = 2;
    std::uint8_t Top = 15;
    std::uint8_t CursorRow = 1;  // 1..3 a parameter row, 4 the INQUIRY line
    bool CursorInMin = true;
    std::array<Real6, kFormRows> CatalogMin{};  // [k - 1] is row k
    std::array<Real6, kFormRows> CatalogMax{};
    std::array<Real6, kFormRows> InquiryMin{};
    std::array<Real6, kFormRows> InquiryMax{};
    std::array<std::uint8_t, kFormRows> Decimals{};

    // Row k, counted from 1.
    Real6& catalogMin(int k) { return CatalogMin[static_cast<std::size_t>(k - 1)]; }
    Real6& catalogMax(int k) { return CatalogMax[static_cast<std::size_t>(k - 1)]; }
    Real6& inquiryMin(int k) { return InquiryMin[static_cast<std::size_t>(k - 1)]; }
    Real6& inquiryMax(int k) { return InquiryMax[static_cast<std::size_t>(k - 1)]; }
    const Real6& catalogMin(int k) const { return CatalogMin[static_cast<std::size_t>(k - 1)]; }
    const Real6& catalogMax(int k) const { return CatalogMax[static_cast<std::size_t>(k - 1)]; }
    const Real6& inquiryMin(int k) const { return InquiryMin[static_cast<std::size_t>(k - 1)]; }
    const Real6& inquiryMax(int k) const { return InquiryMax[static_cast<std::size_t>(k - 1)]; }
    std::uint8_t decimals(int k) const { return Decimals[static_cast<std::size_t>(k - 1)]; }
};

struct InquiryState {
    std::string SelectedSeries;
    SeriesHeader Header;
    InquiryForm Form;
    std::uint8_t lastKey = 0;
    bool leave = false;
    bool search = false;

    // The found parts in list order; FoundParts[n - 1] is part n. Sized to what the search
    // finds. Each entry stands for one 77-byte block of the console's heap budget, taken
    // by addFoundPart and given back by releaseFoundParts.
    std::vector<PartRecord> FoundParts;
    int FoundCount() const { return static_cast<int>(FoundParts.size()); }
    PartRecord& foundPart(int n) { return FoundParts[static_cast<std::size_t>(n - 1)]; }
    const PartRecord& foundPart(int n) const { return FoundParts[static_cast<std::size_t>(n - 1)]; }

    PartRecord ReadBuffer;
    bool RecordMatches = false;
    Real6 RecordDeviation;
    Real6 NearestDeviation;
    shell::PanelRecord ResultsPanel;
};

}  // namespace kestravon::selection

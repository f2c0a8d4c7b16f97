#pragma once
// InquiryForm and InquiryState: what one electrical inquiry keeps, shared by the form, the
// search, the results list and the sort.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "console/one_based.h"
#include "selection/form_rows.h"
#include "selection/part_record.h"
#include "selection/real6.h"
#include "selection/series_header.h"
#include "shell/cut_short_files.h"
#include "shell/palette.h"
#include "shell/panel_record.h"

namespace kestravon::selection {

struct InquiryForm {
    std::string Title;
    console::OneBasedArray<std::string, 10> Lines{};
    // As a series opens the form: the colour set's.
    std::uint8_t ChangedColor = shell::kColourPalette.inquiryForm.changed;
    std::uint8_t CellColor = shell::kColourPalette.inquiryForm.cell;
    std::uint8_t CursorColor = shell::kColourPalette.inquiryForm.cursor;
    std::uint8_t FrameColor = shell::kColourPalette.inquiryForm.frame;
    std::uint8_t Left = 2;
    std::uint8_t Top = 15;
    std::uint8_t CursorRow = 1;  // 1..3 a parameter row, 4 the INQUIRY line
    bool CursorInMin = true;
    // Row k of the form (selection/form_rows.h).
    console::OneBasedArray<Real6, kFormRowCount> CatalogMin{};
    console::OneBasedArray<Real6, kFormRowCount> CatalogMax{};
    console::OneBasedArray<Real6, kFormRowCount> InquiryMin{};
    console::OneBasedArray<Real6, kFormRowCount> InquiryMax{};
    console::OneBasedArray<std::uint8_t, kFormRowCount> Decimals{};
};

struct InquiryState {
    std::string SelectedSeries;
    SeriesHeader Header;
    InquiryForm Form;
    std::uint8_t lastKey = 0;
    bool leave = false;
    bool search = false;
    // The series data files this inquiry has said are cut short.
    shell::CutShortFiles cutShortSaid;

    // The found parts in list order, FoundParts[n] part n, sized to what the search finds. Each
    // entry stands for one 77-byte block of the console's heap budget, taken by AddFoundPart and
    // given back by ReleaseFoundParts.
    console::OneBasedVector<PartRecord> FoundParts;
    int FoundCount() const { return static_cast<int>(FoundParts.size()); }
    PartRecord& FoundPart(int n) { return FoundParts[n]; }
    const PartRecord& FoundPart(int n) const { return FoundParts[n]; }

    PartRecord ReadBuffer;
    bool RecordMatches = false;
    Real6 RecordDeviation;
    Real6 NearestDeviation;
    shell::PanelRecord ResultsPanel;
};

}  // namespace kestravon::selection

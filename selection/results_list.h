#pragma once
// The results list: the found parts of a search in a boxed, scrollable table, the model
// number first and then as many value columns as fit, paged one column at a time.

#include <array>
#include <cstdint>
#include <string>

#include "selection/inquiry_state.h"
#include "shell/program.h"

namespace kestravon::selection {

inline constexpr int kResultsMenuSlot = shell::kFirstScratchMenu;
// F1 in the list shows this help page.
inline constexpr int kResultsHelpPage = 9;
inline constexpr int kMaxResultsLines = 16;  // N: two heading lines and up to 14 parts
inline constexpr int kResultsTableWidth = 70;

// What the list keeps for one run of BrowseResults, and its drawing.
class ResultsList {
  public:
    ResultsList(shell::Program& program, InquiryState& state) : program_(program), state_(state) {}

    // Widths, frame and first view (part 1, value column 1). False, with nothing drawn,
    // when the heap cannot give the frame's drawing copy.
    bool BuildResultsPanel();
    // Shows the parts again from part 1 and value column 1 inside the frame that stands.
    void RestartView();
    void DrawResultHeadings();
    void DrawResultRows();
    // The line of part n, and the attribute of its band: parts 1-3 in the first, 4-6 in
    // the second, 7-9 in the first again, ...
    std::string FormatResultRow(int n) const;
    std::uint8_t ResultBandColor(int n) const;

    // The key loop; returns on Esc.
    void Run();

    // The view, as the user moves it.
    std::array<int, kTextColumns + 1> ColumnWidth{};  // [0] the model, [c] value column c
    int FirstShown = 1;
    int LastShown = 0;
    int FirstColumn = 1;
    int ColumnLimit = 1;

  private:
    int LineCount() const { return state_.ResultsPanel.ItemCount; }  // N
    void ComputeColumnWidths();
    void FillPanel();
    void SetTableWindow();
    void DrawPartLine(int line, int n);
    void WriteRangeIndicator();
    bool AllPartsFit() const;
    void StepDown();
    void StepUp();
    void RedrawColumns();
    void ShowHelp();
    void SortOnRequest();
    std::uint8_t FrameItemColor() const;

    shell::Program& program_;
    InquiryState& state_;
};

// Column c of a part as the list shows it, without the column's padding: the value at
// the series' decimals, "----" for a zero value, or the text of a text column.
std::string ResultCellText(const SeriesHeader& header, const PartRecord& part, int c);

// Shows FoundParts until Esc, then puts the screen back and releases every found part.
void BrowseResults(shell::Program& program, InquiryState& state);

}  // namespace kestravon::selection

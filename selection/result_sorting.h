#pragma once
// Sorting the found parts by one or two of the series' five numeric parameters, chosen in
// two small menus, with a wait notice that shows how far the sort has come.

#include <functional>
#include <vector>

#include "selection/inquiry_state.h"
#include "shell/program.h"

namespace kestravon::selection {

inline constexpr int kSortMenuSlot = shell::kSecondScratchMenu;
// F1 in the two menus shows this help page; the wait notice is another.
inline constexpr int kSortMenuHelpPage = 8;
inline constexpr int kSortWaitNoticePage = 19;
// Where the sort writes its progress over the wait notice: the figure ("100.0%") and the
// bar of ten cells, each on one row.
inline constexpr int kProgressFigureColumn = 33;
inline constexpr int kProgressFigureRow = 14;
inline constexpr int kProgressFigureWidth = 6;
inline constexpr int kProgressBarColumn = 35;
inline constexpr int kProgressBarRow = 16;
inline constexpr int kProgressBarCells = 10;
// The second menu's last position: NONE, the first parameter alone.
inline constexpr int kSortNonePosition = kNumericColumns;

enum class SortOutcome {
    kUnchanged,  // Esc in either menu: the screen is as it was
    kSorted,     // the list must be shown again from the top
    kNoMemory,   // the heap cannot give a menu its drawing copy; nothing was drawn
};

// Asks for the first and second sort parameter and sorts.
SortOutcome ChooseSortKeys(shell::Program& program, InquiryState& state);

// Orders FoundParts ascending by ColumnValue[first], ties by ColumnValue[second] (each
// 1..5), parts equal in both keeping their order, writing the progress figures as it goes.
void SortResults(shell::Program& program, InquiryState& state, int first, int second);

// The order SortResults makes, without a screen: progress(percent) is told how far the
// sort has come as it goes. Whoever must match the screen's order sorts here.
void SortFoundParts(InquiryState& state, int first, int second,
                    const std::function<void(double percent)>& progress = nullptr);

// A part's two sort keys and its place (from 0) in the list before the sort.
struct SortKey {
    double first;
    double second;
    int part;
};
// Puts keys in the order SortFoundParts makes: ascending by first, ties by second, keys
// equal in both keeping their order; progress as for SortFoundParts. For lists that are
// not one series' FoundParts (the parts of several series at once).
void SortKeysInListOrder(std::vector<SortKey>& keys,
                         const std::function<void(double percent)>& progress = nullptr);

// The sort parameter for position p of the second menu, whose items are the parameters
// other than first, then NONE; 0 for Esc.
int SecondSortKey(int first, int p);

}  // namespace kestravon::selection

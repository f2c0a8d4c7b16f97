#include "selection/result_sorting.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "selection/number_display.h"
#include "shell/help.h"
#include "shell/menus.h"
#include "shell/screen_slots.h"

namespace kestravon::selection {

namespace {

constexpr std::uint8_t kFirstAction = 151;
constexpr int kProgressSteps = 100;
constexpr char kNoneItem[] = "\xFA\xFA\xFANONE\xFA\xFA\xFA";

shell::PanelRecord FirstParameterMenu(const shell::Program& program, const SeriesHeader& header) {
    const shell::PanelColours& colours = shell::PaletteOf(program).sortMenu;
    shell::PanelRecord menu;
    menu.Title = "First SORT Parameter";
    menu.Left = 10;
    menu.Top = 5;
    menu.FrameColor = colours.frame;
    menu.ItemColor = colours.item;
    menu.HighlightColor = colours.highlight;
    menu.ItemCount = kNumericColumns;
    menu.InfoCount = 1;
    menu.HelpPageNo = kSortMenuHelpPage;
    for (int i = 1; i <= kNumericColumns; ++i) {
        menu.Items[i] = header.Heading1(i);
        menu.Actions[i] = static_cast<std::uint8_t>(kFirstAction + i - 1);
    }
    menu.InfoLines[1] = "ESC to Exit, F1 for Helper";
    return menu;
}

// The first choice taken out, the others closing up behind it, NONE last.
shell::PanelRecord SecondParameterMenu(const shell::Program& program, const SeriesHeader& header,
                                       int first) {
    shell::PanelRecord menu = FirstParameterMenu(program, header);
    menu.Title = "Second SORT Parameter";
    menu.Left = 20;
    menu.Top = 7;
    for (int i = first; i <= kNumericColumns - 1; ++i) menu.Items[i] = menu.Items[i + 1];
    menu.Items[kSortNonePosition] = kNoneItem;
    return menu;
}

// Runs the menu from the scratch slot with its own drawing copy: the position chosen, 0
// for Esc; nullopt when the heap has no room for the copy and the screen the menu saves.
std::optional<int> RunParameterMenu(shell::Program& program, const shell::PanelRecord& menu) {
    console::HeapBudget& heap = program.console.Heap();
    if (!heap.Allocate(shell::PanelRecord::kSize)) return std::nullopt;
    if (heap.LargestFreeBlock() < console::kScreenBytes) {
        heap.Release(shell::PanelRecord::kSize);
        return std::nullopt;
    }
    program.Menus.Set(kSortMenuSlot, menu);
    shell::RunMenu(program, kSortMenuSlot);
    program.Menus.Clear(kSortMenuSlot);
    heap.Release(shell::PanelRecord::kSize);
    return program.MenuJump;
}

// The share of the sort done, as a figure with one decimal and a bar of ten cells.
void ShowProgress(shell::Program& program, double percent) {
    auto& screen = program.Screen();
    screen.GotoXy(kProgressFigureColumn, kProgressFigureRow);
    screen.Write(FixedPointText(percent, kProgressFigureWidth - 1, 1) + "%");
    const int filled = static_cast<int>(std::lround(percent)) / 10 + 1;
    std::string bar;
    for (int cell = 1; cell <= kProgressBarCells; ++cell) bar += cell <= filled ? '\xB1' : '\xB0';
    screen.GotoXy(kProgressBarColumn, kProgressBarRow);
    screen.Write(bar);
    program.console.PresentIfDue();
}

// Real6 decodes exactly, so the doubles order as the values do.
bool SortsBefore(const SortKey& a, const SortKey& b) {
    return a.first < b.first || (a.first == b.first && a.second < b.second);
}

// Puts the part at place order[k] into place k, following each cycle of the permutation
// once, so no second list of parts is needed.
void ApplyOrder(std::vector<PartRecord>& parts, std::vector<SortKey>& order) {
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (order[i].part == static_cast<int>(i)) continue;
        PartRecord held = std::move(parts[i]);
        std::size_t k = i;
        for (;;) {
            const auto from = static_cast<std::size_t>(order[k].part);
            order[k].part = static_cast<int>(k);
            if (from == i) {
                parts[k] = std::move(held);
                break;
            }
            parts[k] = std::move(parts[from]);
            k = from;
        }
    }
}

}  // namespace

int SecondSortKey(int first, int p) {
    if (p == 0) return 0;
    if (p == kSortNonePosition) return first;
    return p >= first ? p + 1 : p;
}

SortOutcome ChooseSortKeys(shell::Program& program, InquiryState& state) {
    const auto first = RunParameterMenu(program, FirstParameterMenu(program, state.Header));
    if (!first) return SortOutcome::kNoMemory;
    if (*first == 0) return SortOutcome::kUnchanged;
    const auto p = RunParameterMenu(program, SecondParameterMenu(program, state.Header, *first));
    if (!p) return SortOutcome::kNoMemory;
    const int second = SecondSortKey(*first, *p);
    if (second == 0) return SortOutcome::kUnchanged;

    program.Screen().SetAttribute(shell::PaletteOf(program).sortWaitNotice);
    const std::uint8_t slot = shell::SaveScreen(program);
    shell::ShowHelp(program, kSortWaitNoticePage);
    SortResults(program, state, *first, second);
    shell::RestoreScreen(program, slot);
    return SortOutcome::kSorted;
}

void SortResults(shell::Program& program, InquiryState& state, int first, int second) {
    program.Screen().SetForeground(shell::PaletteOf(program).sortProgressForeground);
    SortFoundParts(state, first, second,
                   [&program](double percent) { ShowProgress(program, percent); });
    // The full bar is on the terminal before the list comes back.
    program.console.Present();
}

// A merge sort of the keys, runs of 1, 2, 4 ... merged level by level: parts whose keys
// differ come out as an exchange sort would order them, and parts whose keys are equal
// keep the order the search found them in. The figures give the share of the merging
// done, at most kProgressSteps times and not more often than half the parts (so two
// parts show 100 % once, four show 50 % and 100 %).
void SortKeysInListOrder(std::vector<SortKey>& keys,
                         const std::function<void(double percent)>& progress) {
    const int count = static_cast<int>(keys.size());
    std::vector<SortKey> merged(keys.size());
    int levels = 0;
    for (int width = 1; width < count; width *= 2) ++levels;
    const double total = static_cast<double>(levels) * count;
    const int steps = std::min(count / 2, kProgressSteps);
    int step = 1;
    double done = 0;
    for (int width = 1; width < count; width *= 2) {
        for (int lo = 0; lo < count; lo += 2 * width) {
            const int mid = std::min(lo + width, count);
            const int hi = std::min(lo + 2 * width, count);
            std::merge(keys.begin() + lo, keys.begin() + mid, keys.begin() + mid, keys.begin() + hi,
                       merged.begin() + lo, SortsBefore);
            done += hi - lo;
            if (done * steps >= total * step) {
                if (progress) progress(done / total * 100.0);
                while (done * steps >= total * step) ++step;
            }
        }
        keys.swap(merged);
    }
}

void SortFoundParts(InquiryState& state, int first, int second,
                    const std::function<void(double percent)>& progress) {
    std::vector<SortKey> keys;
    keys.reserve(state.FoundParts.size());
    for (int n = 1; n <= state.FoundCount(); ++n) {
        const PartRecord& part = state.FoundPart(n);
        keys.push_back({part.Value(first).ToDouble(), part.Value(second).ToDouble(), n - 1});
    }
    SortKeysInListOrder(keys, progress);
    ApplyOrder(state.FoundParts, keys);
}

}  // namespace kestravon::selection

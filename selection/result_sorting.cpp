#include "selection/result_sorting.h"

#include <optional>
#include <string>
#include <utility>

#include "selection/number_display.h"
#include "shell/help.h"
#include "shell/menus.h"
#include "shell/screen_services.h"

namespace kestravon::selection {

namespace {

constexpr int kMenuHelpPage = 8;
constexpr int kWaitNoticePage = 19;
constexpr std::uint8_t kFirstAction = 151;
constexpr int kBarCells = 10;
constexpr char kNoneItem[] = "\xFA\xFA\xFANONE\xFA\xFA\xFA";

shell::PanelRecord firstParameterMenu(const SeriesHeader& header) {
    shell::PanelRecord menu;
    menu.Title = "First SORT Parameter";
    menu.Left = 10;
    menu.Top = 5;
    menu.FrameColor = 0x4A;
    menu.ItemColor = 0x1B;
    menu.HighlightColor = 0x5E;
    menu.ItemCount = kNumericColumns;
    menu.InfoCount = 1;
    menu.HelpPageNo = kMenuHelpPage;
    for (int i = 1; i <= kNumericColumns; ++i) {
        menu.Items[static_cast<std::size_t>(i - 1)] = header.heading1(i);
        menu.Actions[static_cast<std::size_t>(i - 1)] =
            static_cast<std::uint8_t>(kFirstAction + i - 1);
    }
    menu.InfoLines[0] = "ESC to Exit, F1 for Helper";
    return menu;
}

// The first choice taken out, the others closing up behind it, NONE last.
shell::PanelRecord secondParameterMenu(const SeriesHeader& header, int first) {
    shell::PanelRecord menu = firstParameterMenu(header);
    menu.Title = "Second SORT Parameter";
    menu.Left = 20;
    menu.Top = 7;
    for (int i = first; i <= kNumericColumns - 1; ++i) {
        menu.Items[static_cast<std::size_t>(i - 1)] = menu.Items[static_cast<std::size_t>(i)];
    }
    menu.Items[kNumericColumns - 1] = kNoneItem;
    return menu;
}

// Runs the menu from the scratch slot with its own drawing copy: the position chosen, 0
// for Esc; nullopt when the heap has no room for the copy and the screen the menu saves.
std::optional<int> runParameterMenu(shell::Shell& shell, const shell::PanelRecord& menu) {
    console::HeapBudget& heap = shell.console.heap();
    if (!heap.allocate(shell::PanelRecord::kSize)) return std::nullopt;
    if (heap.largestFreeBlock() < console::kScreenBytes) {
        heap.release(shell::PanelRecord::kSize);
        return std::nullopt;
    }
    shell.Menus.set(kSortMenuSlot, menu);
    shell::RunMenu(shell, kSortMenuSlot);
    shell.Menus.clear(kSortMenuSlot);
    heap.release(shell::PanelRecord::kSize);
    return shell.MenuJump;
}

void showProgress(shell::Shell& shell, int gap, int count) {
    auto& screen = shell.screen();
    const double percent = (1.0 - gap / (count / 2.0)) * 100.0;
    screen.gotoXY(33, 14);
    screen.write(fixedPointText(percent, 5, 1) + "%");
    const int filled = static_cast<int>(percent + 0.5) / 10 + 1;
    std::string bar;
    for (int cell = 1; cell <= kBarCells; ++cell) bar += cell <= filled ? '\xB1' : '\xB0';
    screen.gotoXY(35, 16);
    screen.write(bar);
    shell.console.presentIfDue();
}

}  // namespace

int secondSortKey(int first, int p) {
    if (p == 0) return 0;
    if (p == kNumericColumns) return first;
    return p >= first ? p + 1 : p;
}

SortOutcome ChooseSortKeys(shell::Shell& shell, InquiryState& state) {
    const auto first = runParameterMenu(shell, firstParameterMenu(state.Header));
    if (!first) return SortOutcome::kNoMemory;
    if (*first == 0) return SortOutcome::kUnchanged;
    const auto p = runParameterMenu(shell, secondParameterMenu(state.Header, *first));
    if (!p) return SortOutcome::kNoMemory;
    const int second = secondSortKey(*first, *p);
    if (second == 0) return SortOutcome::kUnchanged;

    shell.screen().setAttribute(0x4A);
    const std::uint8_t slot = shell::SaveScreen(shell);
    shell::ShowHelp(shell, kWaitNoticePage);
    SortResults(shell, state, *first, second);
    shell::RestoreScreen(shell, slot);
    return SortOutcome::kSorted;
}

// Exchange passes at a gap that shrinks by one, not by half, down to neighbours.
void SortResults(shell::Shell& shell, InquiryState& state, int first, int second) {
    const int count = state.FoundCount();
    shell.screen().setForeground(15);
    for (int gap = count / 2; gap > 0;) {
        bool exchanged = true;
        while (exchanged) {
            exchanged = false;
            for (int i = 1; i <= count - gap; ++i) {
                PartRecord& a = state.foundPart(i);
                PartRecord& b = state.foundPart(i + gap);
                const auto order = a.value(first) <=> b.value(first);
                if (order > 0 || (order == 0 && a.value(second) > b.value(second))) {
                    std::swap(a, b);  // the records change places, their slots stay
                    exchanged = true;
                }
            }
        }
        --gap;
        showProgress(shell, gap, count);
    }
    // The full bar is on the terminal before the list comes back.
    shell.console.present();
}

}  // namespace kestravon::selection

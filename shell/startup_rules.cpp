/*
 * Checks the tables read from the start-up files against the program's limits and against one
 * another. CheckStartupTables makes one Reporter per file and runs the checks in a fixed order;
 * each check sends its findings through its Reporter to the caller's callback and changes nothing
 * in the tables. The order matters to a caller that acts on the first error alone. Checks do not
 * stop at an error, so later ones must cope with tables already found wrong.
 */
#include "shell/startup_rules.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "shell/catalog_files.h"
#include "shell/help.h"
#include "shell/message_text.h"
#include "shell/panels.h"
#include "shell/program.h"
#include "shell/quit.h"
#include "shell/screen_layout.h"
#include "shell/startup.h"

namespace kestravon::shell {

namespace {

// The pages the shell shows itself.
constexpr FixedHelpPage kShellPages[] = {
    {kFarewellHelpPage, "the farewell page of the quit path"},
    {kWelcomeHelpPage, "the welcome page at start-up"},
};

std::string ItemPlace(int m, int i) { return RecordPlace(m) + ": item " + std::to_string(i); }

// Files reported through one sink, each with its name bound.
class Reporter {
  public:
    // Keeps a reference to the callback, not a copy, so the callback must outlive the Reporter.
    // CheckStartupTables meets this by holding its reporters as locals beside its own parameter.
    Reporter(const std::function<void(StartupProblem)>& report, std::string_view file)
        : report_(report), file_(file) {}
    void Error(std::string place, std::string text) const {
        // The leading true fills StartupProblem::error; Warning passes false and is otherwise the
        // same.
        report_({true, file_, std::move(place), std::move(text)});
    }
    void Warning(std::string place, std::string text) const {
        report_({false, file_, std::move(place), std::move(text)});
    }
    // Reports at most one warning per text, and never an error, so control bytes alone do not keep
    // the program from starting.
    void WarnControlBytes(const std::string& place, std::string_view what,
                          std::string_view text) const {
        if (auto problem = ControlByteProblem(what, text)) Warning(place, std::move(*problem));
    }

  private:
    const std::function<void(StartupProblem)>& report_;
    std::string_view file_;
};

// The checks are independent, and one file can break two of them: a file shorter than one record
// is cut short and also holds no page. The cut is reported first, as it explains the other.
void CheckHelpCount(const StartupTables& t, const Reporter& d) {
    const int count = static_cast<int>(t.helpPages.size());
    // A damaged start-up file stops the start, as a missing one does.
    if (t.helpCutShort) d.Error("", *t.helpCutShort);
    if (count == 0) d.Error("", "holds no help page");
    if (count > kHelpPageCount) {
        d.Error("", "holds " + std::to_string(count) + " pages; the program has room for " +
                        std::to_string(kHelpPageCount));
    }
}

// Too many lines is the one error here. Missing, overlong or empty names are warnings, so the
// program can start without its documents.
void CheckDocumentNames(const StartupTables& t, const console::CatalogDir& dir, const Reporter& d) {
    const auto& lines = t.documentNames;
    if (static_cast<int>(lines.size()) > kDocumentCount) {
        d.Error("", "names " + std::to_string(lines.size()) +
                        " documents; the program has room for " + std::to_string(kDocumentCount));
    }
    // Runs over every line read, even those past kDocumentCount, so the lines beyond the limit get
    // their warnings too.
    for (int k = 1; k <= static_cast<int>(lines.size()); ++k) {
        // A copy, because the name may be shortened below while the table stays as read.
        std::string name = lines[k];
        const std::string place = LinePlace(k);
        if (name.size() > kDocumentNameCapacity) {
            d.Warning(place, "only the first " + std::to_string(kDocumentNameCapacity) +
                                 " characters of " + QuotedForMessage(name) + " are read");
            // Shortened before the search, so that the directory is asked for the name
            // FillDocumentNames will store. The warning above has already quoted the full name.
            name.resize(kDocumentNameCapacity);
        }
        // Tested before the search, so an empty name is told as having no name rather than as a
        // missing document.
        if (name.empty()) {
            d.Warning(place, "document " + std::to_string(k) + " has no name");
        } else if (!dir.Find(name)) {
            d.Warning(place, "document " + std::to_string(k) + ", " + QuotedForMessage(name) +
                                 ", is missing: its menu items show nothing");
        }
    }
}

void CheckMenuCount(const StartupTables& t, const Reporter& d) {
    if (t.menusCutShort) d.Error("", *t.menusCutShort);
    if (t.menus.empty()) d.Error("", "holds no menu");
    // A record past the limit is refused here. FillMenus would skip it without a word.
    if (static_cast<int>(t.menus.size()) > kLoadedMenuLimit) {
        d.Error("", "holds " + std::to_string(t.menus.size()) +
                        " menus; the program has room for " + std::to_string(kLoadedMenuLimit) +
                        " (" + std::to_string(kFirstScratchMenu) + " and " +
                        std::to_string(kSecondScratchMenu) + " are its own panels)");
    }
}

// Checks that what an item's action points at was really read. Targets are compared with the sizes
// of the tables, not with the program's limits: with 5 menus read, submenu 5 passes and submenu 6
// is an error. Action kinds without a case of their own pass unchecked.
void CheckAction(const StartupTables& t, const StartupNeeds& needs, const Reporter& d, int m, int i,
                 std::uint8_t code) {
    const Action action = DecodeAction(code);
    const std::string place = ItemPlace(m, i);
    const int menus = static_cast<int>(t.menus.size());
    const int pages = static_cast<int>(t.helpPages.size());
    const int documents = static_cast<int>(t.documentNames.size());
    switch (action.kind) {
        case ActionKind::kSubmenu:
            if (action.target > menus) {
                d.Error(place, "submenu " + std::to_string(action.target) + " does not exist (" +
                                   Counted(menus, "menu") + ")");
            }
            break;
        case ActionKind::kDocument:
            if (action.target > documents) {
                d.Error(place, "document " + std::to_string(action.target) +
                                   " does not exist (ts.scr names " + std::to_string(documents) +
                                   ")");
            }
            break;
        case ActionKind::kHelp:
            if (action.target > pages) {
                d.Error(place, "help page " + std::to_string(action.target) + " does not exist (" +
                                   Counted(pages, "page") + ")");
            }
            break;
        case ActionKind::kLookup:
            // A null opensLookup means that every kind opens something, so it is tested before the
            // call. Leaving here means the action is fine; only a kind that opens nothing goes on
            // to the warning below.
            if (!needs.opensLookup || needs.opensLookup(action.target)) break;
            [[fallthrough]];  // the browser opens nothing for the other kinds
        case ActionKind::kNone:
            // Code 0 is the ordinary way to give an item no action and passes silently. Any other
            // code that ends up here was probably meant to do something.
            if (code != 0)
                d.Warning(place, "action code " + std::to_string(code) + " does nothing");
            break;
        default:
            break;
    }
}

// Tests where the menu will be drawn, using the box that PanelBoxOf works out. CheckMenu calls it
// only when both counts are within kPanelLines. The checks of a box do not exclude one another, so
// one menu can give an error for its start, its right edge and its bottom.
void CheckMenuGeometry(const PanelRecord& menu, int m, const Reporter& d) {
    const std::string place = RecordPlace(m);
    const int n = ItemCount(menu);
    const int k = InfoCount(menu);
    const PanelBox box = PanelBoxOf(menu);
    const int w = box.width;
    // Menu 1 is the bar across the top, so only its total width is tested and its Left and Top are
    // ignored. By the sum in the message, 6 items 14 wide take 6 x 14 = 84 columns.
    if (m == 1) {
        if (MenuBarColumns(menu) > console::kColumns) {
            d.Error(place, "the top bar's " + std::to_string(n) + " items take " +
                               std::to_string(n) + " x " + std::to_string(w) + " = " +
                               std::to_string(n * w) + " columns; " +
                               std::to_string(console::kColumns) + " fit");
        }
        return;
    }
    if (menu.Left < 1 || menu.Top < 1) {
        d.Error(place, "the box starts at column " + std::to_string(menu.Left) + ", row " +
                           std::to_string(menu.Top) + "; both count from 1");
    }
    if (box.right > console::kColumns) {
        // The message gives the width as w + 2, so a box.width of 20 is reported as 22.
        d.Error(place, "the box with its shadow reaches column " + std::to_string(box.right) +
                           " (left " + std::to_string(menu.Left) + ", width " +
                           std::to_string(w + 2) + "); the screen has " +
                           std::to_string(console::kColumns));
    }
    // The limit is the last row of the working area rather than of the screen, and the shadow
    // counts towards it.
    if (box.bottom > kWorkingAreaLastRow) {
        d.Error(place, "the box with its shadow reaches row " + std::to_string(box.bottom) +
                           " (top " + std::to_string(menu.Top) + ", " + Counted(n, "item") + ", " +
                           Counted(k, "information line") + "); menus keep to rows 1-" +
                           std::to_string(kWorkingAreaLastRow));
    }
}

// Checks one menu by itself and its links to help pages, documents and other menus. It needs the
// complete tables, since an item may point at a menu with a higher number than its own.
void CheckMenu(const StartupTables& t, const StartupNeeds& needs, const Reporter& d, int m) {
    const PanelRecord& menu = t.menus[m];
    const std::string place = RecordPlace(m);
    const int pages = static_cast<int>(t.helpPages.size());
    // The raw fields of the record are tested here; the loops further down take their bounds from
    // the ItemCount and InfoCount functions instead.
    if (menu.ItemCount > kPanelLines) {
        d.Error(place, std::to_string(menu.ItemCount) + " items; a menu has at most " +
                           std::to_string(kPanelLines));
    }
    if (menu.InfoCount > kPanelLines) {
        d.Error(place, std::to_string(menu.InfoCount) + " information lines; a menu has at most " +
                           std::to_string(kPanelLines));
    }
    const int n = ItemCount(menu);
    const int k = InfoCount(menu);
    if (n == 0) d.Warning(place, "the menu has no items");
    // Pages count from 1, so 0 names no page and is an error as well. Every menu must therefore
    // have a help page, while an item may go without an action.
    if (menu.HelpPageNo == 0 || menu.HelpPageNo > pages) {
        d.Error(place, "its help page " + std::to_string(menu.HelpPageNo) +
                           " (for F1) does not exist (" + Counted(pages, "page") + ")");
    }
    d.WarnControlBytes(place, "the title", menu.Title);
    for (int i = 1; i <= n; ++i) {
        const std::string& text = menu.Items[i];
        d.WarnControlBytes(ItemPlace(m, i), "the item", text);
        // The cast is needed because islower is undefined for negative values, and a catalog byte
        // above 127 is negative where char is signed. The empty test guards text[0].
        if (!text.empty() && std::islower(static_cast<unsigned char>(text[0]))) {
            d.Warning(ItemPlace(m, i),
                      "the item begins with a lower-case letter, which cannot be typed to "
                      "choose it");
        }
        CheckAction(t, needs, d, m, i, menu.Actions[i]);
    }
    for (int i = 1; i <= k; ++i) {
        d.WarnControlBytes(place, "information line " + std::to_string(i), menu.InfoLines[i]);
    }
    // Counts past 23 are errors of their own; the box is measured as it is drawn.
    if (menu.ItemCount > kPanelLines || menu.InfoCount > kPanelLines) return;
    CheckMenuGeometry(menu, m, d);
}

// The kind is compared as well as the number, since another kind of action can carry the same
// target.
bool HasChoice(const PanelRecord& menu, int choice) {
    for (int i = 1; i <= ItemCount(menu); ++i) {
        const Action action = DecodeAction(menu.Actions[i]);
        if (action.kind == ActionKind::kChoice && action.target == choice) return true;
    }
    return false;
}

// Works in two passes: the first collects the action kinds used anywhere in the menus, the second
// checks the needs those kinds bring. The set has to be complete first, because the item that
// starts a screen may stand in any menu.
void CheckRequiredMenus(const StartupTables& t, const StartupNeeds& needs, const Reporter& d) {
    std::set<ActionKind> used;
    for (const auto& menu : t.menus) {
        for (int i = 1; i <= ItemCount(menu); ++i) used.insert(DecodeAction(menu.Actions[i]).kind);
    }
    for (const auto& required : needs.menus) {
        // A screen that no item starts needs no menu, so a catalog that does not use it may leave
        // the menu out.
        if (!used.contains(required.usedBy)) continue;
        const std::string number = std::to_string(required.menu);
        // If menu 7 is needed and 5 were read, this is one error for the whole file. The choices
        // are then skipped, because indexing menu 7 would run past the table.
        if (required.menu > static_cast<int>(t.menus.size())) {
            d.Error("", "menu " + number + ", which " + std::string(required.use) + ", is missing");
            continue;
        }
        const auto& menu = t.menus[required.menu];
        for (const auto& choice : required.choices) {
            if (HasChoice(menu, choice.choice)) continue;
            const std::string text = "no item of menu " + number + " has the action \"choice " +
                                     std::to_string(choice.choice) +
                                     "\": " + std::string(choice.without);
            // Each need says how serious its absence is: a missing choice stops the start only
            // where its error flag is set.
            if (choice.error) {
                d.Error(RecordPlace(required.menu), text);
            } else {
                d.Warning(RecordPlace(required.menu), text);
            }
        }
    }
}

// First checks each page that was read, then the pages the program shows by a fixed number. The
// second part finds pages that are absent, which a walk over the table could not notice.
void CheckHelpPages(const StartupTables& t, const StartupNeeds& needs, const Reporter& d) {
    for (int number = 1; number <= static_cast<int>(t.helpPages.size()); ++number) {
        const auto& page = t.helpPages[number];
        const std::string place = RecordPlace(number);
        if (page.LineCount > kHelpLines) {
            d.Error(place, "page " + std::to_string(number) + " has " +
                               std::to_string(page.LineCount) + " lines; a page has at most " +
                               std::to_string(kHelpLines));
        }
        d.WarnControlBytes(place, "the title", page.Title);
        const HelpBox box = HelpBoxOf(page);
        // The loop is bounded by the box's line count, not by the raw LineCount, which may just
        // have been reported as too large.
        for (int i = 1; i <= box.lines; ++i) {
            d.WarnControlBytes(place, LinePlace(i), page.Line(i));
        }
        if (box.textWidth > kHelpBoxTextWidth) {
            d.Error(place, "page " + std::to_string(number) + " is " +
                               std::to_string(box.textWidth) + " characters wide; at most " +
                               std::to_string(kHelpBoxTextWidth) +
                               " fit on the screen with the box "
                               "and its shadow");
        }
    }
    // The shell's own pages and those of the other screens are merged, so that one loop treats
    // them alike.
    std::vector<FixedHelpPage> fixed(std::begin(kShellPages), std::end(kShellPages));
    fixed.insert(fixed.end(), needs.helpPages.begin(), needs.helpPages.end());
    // Sorting makes the reports follow page numbers rather than the order of the needs: a needed
    // page 2 is reported before welcome page 13. The stable sort keeps the shell's entry ahead of
    // others for the same page.
    std::stable_sort(fixed.begin(), fixed.end(),
                     [](const auto& a, const auto& b) { return a.page < b.page; });
    const int count = static_cast<int>(t.helpPages.size());
    for (const auto& page : fixed) {
        const std::string number = std::to_string(page.page);
        // With 10 pages read, page 13 is reported missing as the welcome page. The place is empty
        // because there is no record to point at, and the continue keeps the index below within
        // the table.
        if (page.page > count) {
            d.Error("", "page " + number + " is missing: the program shows it as " +
                            std::string(page.use));
            continue;
        }
        const auto& shown = t.helpPages[page.page];
        // A page counts as empty only with neither title nor lines. It can still be drawn, so this
        // is a warning.
        if (shown.Title.empty() && shown.LineCount == 0) {
            d.Warning(
                RecordPlace(page.page),
                "page " + number + " is empty: the program shows it as " + std::string(page.use));
        }
    }
}

}  // namespace

// Entries are joined in the order of the parts and duplicates are kept, so a page needed by two
// parts is reported once for each use.
StartupNeeds CombinedNeeds(std::initializer_list<StartupNeeds> parts) {
    StartupNeeds combined;
    for (const StartupNeeds& part : parts) {
        combined.helpPages.insert(combined.helpPages.end(), part.helpPages.begin(),
                                  part.helpPages.end());
        combined.menus.insert(combined.menus.end(), part.menus.begin(), part.menus.end());
        // A part without a rule leaves an earlier one in place. If several parts have one, the
        // last wins.
        if (part.opensLookup) combined.opensLookup = part.opensLookup;
    }
    return combined;
}

// The callback runs during this call, once per problem, and nothing is collected or returned.
// LoadStartupFiles keeps the first error it is given, so moving a check changes which message a
// user sees.
void CheckStartupTables(const StartupTables& tables, const StartupNeeds& needs,
                        const console::CatalogDir& dir,
                        const std::function<void(StartupProblem)>& report) {
    const Reporter help(report, kHelpFileName);
    const Reporter documents(report, kDocumentNamesFileName);
    const Reporter menus(report, kMenuFileName);
    CheckHelpCount(tables, help);
    CheckDocumentNames(tables, dir, documents);
    // The help file's own problems before the menus' use of it, so that a help file cut
    // short is named as such rather than through the first menu that misses a page.
    CheckHelpPages(tables, needs, help);
    CheckMenuCount(tables, menus);
    // Goes through all the menus read, including any beyond the limit that CheckMenuCount has just
    // reported.
    for (int m = 1; m <= static_cast<int>(tables.menus.size()); ++m) {
        CheckMenu(tables, needs, menus, m);
    }
    // Comes last, so a menu's own faults are told before what other screens miss in it.
    CheckRequiredMenus(tables, needs, menus);
}

}  // namespace kestravon::shell

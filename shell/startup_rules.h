#pragma once
// The rules the start-up files keep: ts.hlp, ts.scr and ts.mnu, each on its own and as the
// menus use the documents, the help pages and one another. An error is what the program
// refuses to start with; a warning is what it tolerates but is likely a mistake. The
// program applies these rules at start-up and kestravon-data check reports them, so the
// two never disagree.

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/files.h"
#include "console/one_based.h"
#include "shell/action_codes.h"
#include "shell/help_page.h"
#include "shell/panel_record.h"

namespace kestravon::shell {

// A help page that a screen shows by its number, and how it is used.
struct FixedHelpPage {
    int page;
    std::string_view use;  // "F1 in the look-up browser"
};
// A choice that an item of a menu a screen runs must carry.
struct RequiredChoice {
    int choice;
    bool error;                // false: only a warning
    std::string_view without;  // what happens without it
};
// A menu that a screen runs by its number once an item of the menus starts that screen.
struct RequiredMenu {
    ActionKind usedBy;
    int menu;
    std::string_view use;  // "the information form shows after editing"
    std::vector<RequiredChoice> choices;
};
// What the screens above the shell need of the start-up files.
struct StartupNeeds {
    std::vector<FixedHelpPage> helpPages;
    std::vector<RequiredMenu> menus;
    // Whether a look-up kind opens anything; nullptr: every kind does.
    bool (*opensLookup)(int kind) = nullptr;
};

// The needs of several subsystems as one: their help pages and menus together, and the
// look-up rule of the one that has it.
StartupNeeds CombinedNeeds(std::initializer_list<StartupNeeds> parts);

// The start-up files as read: every whole record and every line, nothing cut.
struct StartupTables {
    // What is said of a file cut short (console/cut_short.h); nullopt for a whole one.
    console::OneBasedVector<HelpPage> helpPages;  // record k is help page k
    std::optional<std::string> helpCutShort;
    console::OneBasedVector<std::string> documentNames;  // line k names document k
    console::OneBasedVector<PanelRecord> menus;          // record m is menu m
    std::optional<std::string> menusCutShort;
};

struct StartupProblem {
    bool error;
    std::string_view file;  // kHelpFileName, kDocumentNamesFileName or kMenuFileName
    std::string place;      // "record 3", "record 3: item 1", "line 2"; empty: the whole file
    std::string text;
};

// Reports every problem of the tables: ts.hlp, ts.scr, then ts.mnu. `dir` is where the
// named documents are looked for.
void CheckStartupTables(const StartupTables& tables, const StartupNeeds& needs,
                        const console::CatalogDir& dir,
                        const std::function<void(StartupProblem)>& report);

}  // namespace kestravon::shell

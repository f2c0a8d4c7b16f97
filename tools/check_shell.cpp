#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>

#include "lookup/lookup_kind.h"
#include "mailform/mail_form.h"
#include "shell/help.h"
#include "shell/panels.h"
#include "shell/picture_file.h"
#include "shell/shell.h"
#include "tools/catalog_text.h"
#include "tools/check_context.h"
#include "tools/source_files.h"

namespace kestravon::tools::check {

namespace {

// The picture's displayed scan lines end at image offset 16191, behind the 7-byte header.
constexpr std::size_t kPictureDisplayedBytes = shell::PictureFile::kHeaderSize + 8192 + 8000;

struct FixedPage {
    int page;
    const char* use;
};
constexpr FixedPage kFixedPages[] = {
    {lookup::kBrowserHelpPage, "F1 in the look-up browser"},
    {8, "F1 in the sort-parameter menus"},
    {9, "F1 in the results list"},
    {mailform::kFormHelpPage, "F1 in the information form"},
    {shell::kFarewellHelpPage, "the farewell page of the quit path"},
    {shell::kWelcomeHelpPage, "the welcome page at start-up"},
    {mailform::kPrintingHelpPage, "the printing notice"},
    {16, "F1 in the mechanical inquiry"},
    {17, "F1 in the electrical inquiry"},
    {18, "the notice that a search found nothing"},
    {19, "the wait notice of the result sort"},
    {lookup::kSearchNoticePage, "the notice of the look-up search"},
    {21, "the notice that memory was too short for all results"},
    {mailform::kFieldFullHelpPage, "the notice that a form field is full"},
};

std::string menuPlace(int m) { return recordPlace(m); }
std::string itemPlace(int m, int i) { return recordPlace(m) + ": item " + std::to_string(i); }

void loadHelp(CheckContext& c) {
    const LoadedFile& file = c.file(binary::kHelp);
    auto d = c.report(file);
    if (!file.bytes) {
        d.error("", "missing: the program cannot start without its help pages");
        return;
    }
    if (file.bytes->size() % shell::HelpPage::kSize != 0) {
        d.warning(recordPlace(static_cast<long>(file.bytes->size() / shell::HelpPage::kSize + 1)),
                  "a partial record at the end is ignored");
    }
    c.helpPages = parseRecords<shell::HelpPage>(*file.bytes);
    const int count = static_cast<int>(c.helpPages.size());
    if (count == 0) d.error("", "holds no help page");
    if (count > shell::kHelpPageCount) {
        d.error("", "holds " + std::to_string(count) + " pages; the program has room for 25");
    }
}

void checkHelp(CheckContext& c) {
    const LoadedFile& file = c.file(binary::kHelp);
    if (!file.bytes) return;
    auto d = c.report(file);
    for (std::size_t p = 0; p < c.helpPages.size(); ++p) {
        const auto& page = c.helpPages[p];
        const int number = static_cast<int>(p + 1);
        const std::string place = recordPlace(number);
        if (page.LineCount > shell::kHelpLines) {
            d.error(place, "page " + std::to_string(number) + " has " +
                               std::to_string(page.LineCount) + " lines; a page has at most 12");
        }
        warnControlBytes(d, place, "the title", page.Title);
        const shell::HelpBox box = shell::helpBox(page);
        for (int i = 1; i <= box.lines; ++i) {
            warnControlBytes(d, place, "line " + std::to_string(i), page.line(i));
        }
        if (box.textWidth > shell::kHelpBoxTextWidth) {
            d.error(place, "page " + std::to_string(number) + " is " +
                               std::to_string(box.textWidth) +
                               " characters wide; at most 74 fit on the screen with the box "
                               "and its shadow");
        }
    }
    const int count = static_cast<int>(c.helpPages.size());
    for (const auto& fixed : kFixedPages) {
        if (fixed.page > count) {
            d.error("", "page " + std::to_string(fixed.page) +
                            " is missing: the program shows it as " + fixed.use);
            continue;
        }
        const auto& page = c.helpPages[static_cast<std::size_t>(fixed.page - 1)];
        if (page.Title.empty() && page.LineCount == 0) {
            d.warning(recordPlace(fixed.page), "page " + std::to_string(fixed.page) +
                                                   " is empty: the program shows it as " +
                                                   fixed.use);
        }
    }
    if (count >= lookup::kSearchNoticePage) {
        const auto& page = c.helpPages[lookup::kSearchNoticePage - 1];
        if (page.LineCount < lookup::kSearchNoticeLine ||
            page.line(lookup::kSearchNoticeLine).size() < lookup::kSearchNoticeColumn) {
            d.warning(recordPlace(lookup::kSearchNoticePage),
                      "the look-up search writes the typed character as character "
                      "14 of line 3 of page 20, which this page does not have");
        }
    }
    if (count >= 19) {
        // The sort writes its progress figures over page 19 at row 14, columns 33-38, and
        // row 16, columns 35-44.
        const auto& page = c.helpPages[18];
        const shell::HelpBox box = shell::helpBox(page);
        const int lines = box.lines;
        const int x = box.left;
        const int y = box.top;
        for (const auto& [row, first, last] : {std::array{14, 33, 38}, std::array{16, 35, 44}}) {
            const int line = row - y;
            if (line < 1 || line > lines) {
                d.warning(recordPlace(19), "row " + std::to_string(row) +
                                               ", where the sort writes its progress, is not "
                                               "inside the box of page 19");
                continue;
            }
            const std::string& text = page.line(line);
            for (int column = first; column <= last; ++column) {
                const int index = column - (x + 2);
                if (index >= 0 && index < static_cast<int>(text.size()) &&
                    text[static_cast<std::size_t>(index)] != ' ') {
                    d.warning(recordPlace(19),
                              "line " + std::to_string(line) + " covers row " +
                                  std::to_string(row) + ", columns " + std::to_string(first) + "-" +
                                  std::to_string(last) + ", where the sort writes its progress");
                    break;
                }
            }
        }
    }
}

void loadDocumentNames(CheckContext& c) {
    const LoadedFile& file = c.file(binary::kDocumentNames);
    auto d = c.report(file);
    if (!file.bytes) {
        d.error("", "missing: the program cannot start without its document names");
        return;
    }
    const auto lines = splitTextFileLines(*file.bytes);
    if (static_cast<int>(lines.size()) > shell::kDocumentCount) {
        d.error("", "names " + std::to_string(lines.size()) +
                        " documents; the program has room for 25");
    }
    for (std::size_t k = 0; k < lines.size(); ++k) {
        std::string name = lines[k];
        const std::string place = linePlace(static_cast<int>(k + 1));
        if (name.size() > shell::kDocumentNameCapacity) {
            d.warning(place, "only the first 12 characters of " + shownText(name) + " are read");
            name.resize(shell::kDocumentNameCapacity);
        }
        c.documentNames.push_back(name);
        if (name.empty()) {
            d.warning(place, "document " + std::to_string(k + 1) + " has no name");
        } else if (!c.dir().find(name)) {
            d.warning(place, "document " + std::to_string(k + 1) + ", " + shownText(name) +
                                 ", is missing: its menu items show nothing");
        }
    }
}

void loadMenus(CheckContext& c) {
    const LoadedFile& file = c.file(binary::kMenus);
    auto d = c.report(file);
    if (!file.bytes) {
        d.error("", "missing: the program cannot start without its menus");
        return;
    }
    if (file.bytes->size() % shell::PanelRecord::kSize != 0) {
        d.warning(
            recordPlace(static_cast<long>(file.bytes->size() / shell::PanelRecord::kSize + 1)),
            "a partial record at the end is ignored");
    }
    c.menus = parseRecords<shell::PanelRecord>(*file.bytes);
    if (c.menus.empty()) d.error("", "holds no menu");
    if (static_cast<int>(c.menus.size()) > shell::kLoadedMenuLimit) {
        d.error("", "holds " + std::to_string(c.menus.size()) +
                        " menus; the program has room for 23 (24 and 25 are its own panels)");
    }
}

void checkAction(CheckContext& c, FileDiagnostics& d, int m, int i, std::uint8_t code) {
    const Action action = decodeAction(code);
    c.actionsUsed.insert(action.kind);
    const std::string place = itemPlace(m, i);
    const int menus = static_cast<int>(c.menus.size());
    const int pages = static_cast<int>(c.helpPages.size());
    const int documents = static_cast<int>(c.documentNames.size());
    switch (action.kind) {
        case ActionKind::kSubmenu:
            if (action.target > menus) {
                d.error(place, "submenu " + std::to_string(action.target) + " does not exist (" +
                                   std::to_string(menus) + " menus)");
            }
            break;
        case ActionKind::kDocument:
            if (action.target > documents) {
                d.error(place, "document " + std::to_string(action.target) +
                                   " does not exist (ts.scr names " + std::to_string(documents) +
                                   ")");
            }
            break;
        case ActionKind::kHelp:
            if (action.target > pages) {
                d.error(place, "help page " + std::to_string(action.target) + " does not exist (" +
                                   std::to_string(pages) + " pages)");
            }
            break;
        case ActionKind::kLookup:
            if (lookup::lookupKindFromByte(action.target)) {
                c.lookupsUsed.insert(action.target);
                break;
            }
            [[fallthrough]];  // the browser opens nothing for kinds past 3
        case ActionKind::kNone:
            if (code != 0) {
                d.warning(place, "action code " + std::to_string(code) + " does nothing");
            }
            break;
        default:
            break;
    }
}

void checkMenus(CheckContext& c) {
    const LoadedFile& file = c.file(binary::kMenus);
    if (!file.bytes) return;
    auto d = c.report(file);
    const int pages = static_cast<int>(c.helpPages.size());
    for (std::size_t index = 0; index < c.menus.size(); ++index) {
        const auto& menu = c.menus[index];
        const int m = static_cast<int>(index + 1);
        const std::string place = menuPlace(m);
        if (menu.ItemCount > shell::kPanelLines) {
            d.error(place, std::to_string(menu.ItemCount) + " items; a menu has at most 23");
        }
        if (menu.InfoCount > shell::kPanelLines) {
            d.error(place,
                    std::to_string(menu.InfoCount) + " information lines; a menu has at most 23");
        }
        const int n = shell::itemCount(menu);
        const int k = shell::infoCount(menu);
        if (n == 0) d.warning(place, "the menu has no items");
        if (menu.HelpPageNo == 0 || menu.HelpPageNo > pages) {
            d.error(place, "its help page " + std::to_string(menu.HelpPageNo) +
                               " (for F1) does not exist (" + std::to_string(pages) + " pages)");
        }
        warnControlBytes(d, place, "the title", menu.Title);
        for (int i = 1; i <= n; ++i) {
            const std::string& text = menu.item(i);
            warnControlBytes(d, itemPlace(m, i), "the item", text);
            if (!text.empty() && std::islower(static_cast<unsigned char>(text[0]))) {
                d.warning(itemPlace(m, i),
                          "the item begins with a lower-case letter, which "
                          "cannot be typed to choose it");
            }
            checkAction(c, d, m, i, menu.action(i));
        }
        for (int i = 1; i <= k; ++i) {
            warnControlBytes(d, place, "information line " + std::to_string(i), menu.infoLine(i));
        }
        // Counts past 23 are errors of their own; the box is measured as it is drawn.
        if (menu.ItemCount > shell::kPanelLines || menu.InfoCount > shell::kPanelLines) continue;
        const shell::PanelBox box = shell::panelBox(menu);
        const int w = box.width;
        if (m == 1) {
            if (shell::menuBarColumns(menu) > console::kColumns) {
                d.error(place, "the top bar's " + std::to_string(n) + " items take " +
                                   std::to_string(n) + " x " + std::to_string(w) + " = " +
                                   std::to_string(n * w) + " columns; 80 fit");
            }
            continue;
        }
        if (menu.Left < 1 || menu.Top < 1) {
            d.error(place, "the box starts at column " + std::to_string(menu.Left) + ", row " +
                               std::to_string(menu.Top) + "; both count from 1");
        }
        if (box.right > console::kColumns) {
            d.error(place, "the box with its shadow reaches column " + std::to_string(box.right) +
                               " (left " + std::to_string(menu.Left) + ", width " +
                               std::to_string(w + 2) + "); the screen has 80");
        }
        if (box.bottom > shell::kPanelLastRow) {
            d.error(place, "the box with its shadow reaches row " + std::to_string(box.bottom) +
                               " (top " + std::to_string(menu.Top) + ", " + std::to_string(n) +
                               " items, " + std::to_string(k) +
                               " information lines); menus keep to rows 1-24");
        }
    }
    // The information form runs menu 7 after editing and menu 8 when the printer fails.
    if (c.uses(ActionKind::kForm)) {
        auto hasChoice = [&](int m, int choice) {
            if (m > static_cast<int>(c.menus.size())) return false;
            const auto& menu = c.menus[static_cast<std::size_t>(m - 1)];
            for (int i = 1; i <= shell::itemCount(menu); ++i) {
                if (menu.action(i) == 150 + choice) return true;
            }
            return false;
        };
        if (c.menus.size() < 7) {
            d.error("", "menu 7, which the information form shows after editing, is missing");
        } else if (!hasChoice(7, 3)) {
            d.error(menuPlace(7),
                    "no item of menu 7 has the action \"choice 3\": the information "
                    "form could never be left");
        } else if (!hasChoice(7, 1)) {
            d.warning(menuPlace(7),
                      "no item of menu 7 has the action \"choice 1\": the "
                      "information form cannot be printed");
        }
        if (c.menus.size() < 8) {
            d.error("",
                    "menu 8, which the information form shows when the printer is not "
                    "ready, is missing");
        }
    }
}

void checkDocuments(CheckContext& c) {
    const LoadedFile& notice = c.file(binary::kNotice);
    if (!notice.bytes) {
        c.report(notice).error("", "missing: the notice shown at start-up with the terms prompt");
    }
}

void checkPictures(CheckContext& c) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(c.dir().root(), error)) {
        const std::string name = entry.path().filename().string();
        const std::size_t extension = binary::kPictureExtension.size();
        if (name.size() <= extension || !sameNameIgnoringCase(name.substr(name.size() - extension),
                                                              binary::kPictureExtension)) {
            continue;
        }
        std::error_code sizeError;
        const auto size = std::filesystem::file_size(entry.path(), sizeError);
        if (sizeError) continue;
        if (size < kPictureDisplayedBytes) {
            Diagnostics& d = c.diagnostics();
            d.error(name, "",
                    "the picture file is " + std::to_string(size) + " bytes; the picture needs " +
                        std::to_string(kPictureDisplayedBytes) +
                        " (7 header bytes and the displayed screen image)");
        }
    }
    const std::string vorlan =
        std::string(binary::kManufacturerPicture) + std::string(binary::kPictureExtension);
    if (!c.dir().find(vorlan)) {
        c.diagnostics().warning(vorlan, "", "missing: the start-up shows no manufacturer picture");
    }
    const std::string logo =
        std::string(binary::kLogoPicture) + std::string(binary::kPictureExtension);
    if (c.uses(ActionKind::kLogo) && !c.dir().find(logo)) {
        c.diagnostics().warning(logo, "", "missing: the logo item of the menus shows no picture");
    }
}

}  // namespace

void checkShellFiles(CheckContext& c) {
    loadHelp(c);
    loadDocumentNames(c);
    loadMenus(c);
    checkMenus(c);
    checkHelp(c);
    checkDocuments(c);
    checkPictures(c);
}

}  // namespace kestravon::tools::check

// The results list on the real terminal back-end, for the end-to-end test (and for a look
// by hand): the help pages of a catalog, one of its series, and parts made from its
// families the way a search makes them (one per standard value a family is made in), shown
// by BrowseResults. After Esc the screen says "list closed" and q ends with code 0.
//
//   results_driver CATALOG-DIR SERIES-CODE [m]

#include <string>

#include "app/catalog_actions.h"
#include "console/console.h"
#include "console/terminal_backend.h"
#include "selection/found_parts.h"
#include "selection/results_list.h"
#include "selection/series_files.h"
#include "selection/standard_values.h"
#include "shell/cursor_shape.h"
#include "shell/help.h"
#include "shell/screen_writing.h"

using namespace kestravon;

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    console::TerminalBackend backend;
    console::Console console(backend, console::CatalogDir(argv[1]));
    app::CatalogActions actions;
    shell::Program program(console, actions);
    program.display.MonoDisplay = console.StartupVideoMode() == console::VideoMode::kMonoText;
    program.display.ForceMono = argc > 3 && argv[3][0] == 'm';
    shell::CursorOff(program);
    shell::LoadHelpPages(program);

    selection::InquiryState state;
    const auto header = selection::FindSeriesHeader(console.Catalog(), argv[2]);
    const auto families = selection::ReadPartRecords(console.Catalog(), argv[2]);
    if (!header || !families) console.EndProgram(2, "no such series");
    state.Header = *header;
    for (const selection::PartRecord& family : *families) {
        const auto mask = selection::MaskFromReal6(family.Value(4));
        for (int j = 1; j <= selection::kStandardValueCount; ++j) {
            if (!selection::MaskHas(mask, j)) continue;
            selection::PartRecord part = family;
            part.Value(4) = selection::Real6::FromDouble(selection::StandardOhms(j));
            const auto at = part.ModelNumber.find('@');
            if (at != std::string::npos) {
                part.ModelNumber.replace(at, 1, selection::StandardCode(j));
            }
            selection::AddFoundPart(console.Heap(), state, part);
        }
    }
    // Something beneath the list that differs from row to row, as the inquiry's screens do.
    auto& screen = console.Screen();
    for (int row = 1; row <= 24; ++row) {
        shell::WriteAt(program, 75, row, 0x1E, "row" + std::to_string(row));
    }

    selection::BrowseResults(program, state);
    shell::WriteAt(program, 1, 24, 0x0F, "list closed");
    while (console.ReadKey() != 'q') {
    }
    screen.SetAttribute(0x07);
    console.EndProgram(0);
}

#include "bench/screen_tour.h"

#include <vector>

namespace kestravon::bench {

namespace {

// One round, from the bar's first item back to it. Each part starts with Esc (a help page
// takes any key, a document and a menu close; the bar stays) and Home, so a key that does
// less than expected cannot carry the tour to the Quit item.
const std::vector<const char*>& round() {
    static const std::vector<const char*> kRound{
        // Parts Selection: two help pages, the overview document scrolled, the menu's help.
        "<Enter>", "<Down>", "<Enter>", "<Esc>", "<Down>", "<Enter>", "<Esc>", "<Down>", "<Enter>",
        "<Down>", "<Down>", "<PgDn>", "<Up>", "<Esc>", "<F1>", "<Esc>", "<Esc>", "<Esc>", "<Esc>",
        "<Home>",
        // Documents: the first two, paged, and the technical notes menu.
        "<Right>", "<Right>", "<Enter>", "<Enter>", "<PgDn>", "<PgDn>", "<Down>", "<Esc>", "<Down>",
        "<Enter>", "<Down>", "<Esc>", "<Down>", "<Down>", "<Enter>", "<Esc>", "<Esc>", "<Esc>",
        "<Esc>", "<Home>",
        // Help: its two pages, then the bar's own help.
        "<Right>", "<Right>", "<Right>", "<Right>", "<Enter>", "<Enter>", "<Esc>", "<Down>",
        "<Enter>", "<Esc>", "<Esc>", "<Esc>", "<Esc>", "<Home>", "<F1>", "<Esc>"};
    return kRound;
}

}  // namespace

std::string pastTheTerms(bool monochrome) { return monochrome ? "y<F7>" : "xy<F7>"; }

std::string screenTour(bool monochrome, std::size_t keys) {
    std::string script = pastTheTerms(monochrome);
    for (std::size_t i = 0; i < keys; ++i) script += round()[i % round().size()];
    return script;
}

}  // namespace kestravon::bench

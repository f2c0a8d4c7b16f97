#include "bench/screen_tour.h"

#include <vector>

namespace kestravon::bench {

namespace {

// One round, from the bar's first item back to it. Each part starts with Esc (a help page
// takes any key, a document and a menu close; the bar stays) and Home, so a key that does
// less than expected cannot carry the tour to the Quit item.
const std::vector<const char*>& Round() {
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
        "<Enter>", "<Esc>", "<Esc>", "<Esc>", "<Esc>", "<Home>", "<F1>", "<Esc>",
        // The inquiry: three mechanical picks, the electrical form and its help, a search
        // over the series' whole ranges, the results scrolled and paged across, then sorted
        // by the first two parameters; Esc back through the form and the picks.
        "<Esc>", "<Home>", "<Enter>", "<Enter>", "<Left>", "<Right>", "<Left>", "<Down>", "<Down>",
        "<Up>", "<F1>", "<Esc>", "<F10>", "<Down>", "<PgDn>", "<Right>", "<Left>", "<PgUp>", "<F5>",
        "<Enter>", "<Enter>", "<Esc>", "<Esc>", "<Esc>", "<Esc>", "<Home>",
        // The three look-ups: each browsed, a letter or digit jumped to, one record's panel.
        "<Esc>", "<Home>", "<Right>", "<Enter>", "<Enter>", "<Down>", "<PgDn>", "<Right>", "K",
        "<End>", "<Home>", "<PgDn>", "<Enter>", "<Esc>", "<Esc>", "<Down>", "<Enter>", "<Down>",
        "<PgDn>", "S", "<Enter>", "<Esc>", "<Esc>", "<Down>", "<Enter>", "<Down>", "<PgDn>", "1",
        "<Enter>", "<Esc>", "<Esc>", "<Esc>", "<Home>",
        // The information form: two fields typed (over what the last round typed) and the
        // last one, then left through its menu.
        "<Esc>", "<Home>", "<Right>", "<Right>", "<Right>", "<Enter>", "<Enter>", "<Down>", "A",
        "n", "n", " ", "E", "x", "a", "m", "p", "l", "e", "<Down>", "V", "e", "s", "k", "<Up>",
        "<End>", "0", "1", "8", "9", "0", "<Home>", "<Esc>", "<End>", "<Enter>", "<Esc>", "<Home>"};
    return kRound;
}

}  // namespace

std::string PastTheTerms(bool monochrome) { return monochrome ? "y<F7>" : "xy<F7>"; }

std::string ScreenTour(bool monochrome, std::size_t keys) {
    std::string script = PastTheTerms(monochrome);
    for (std::size_t i = 0; i < keys; ++i) script += Round()[i % Round().size()];
    return script;
}

}  // namespace kestravon::bench

/*
 * Builds the script a visitor follows, as a flat list of steps that each pair one key with the
 * screen change that proves it took effect. Every step relies on the screen the steps before it
 * left, so a step can't be moved, added or dropped without checking its neighbours. A change must
 * also not hold yet when its key is sent, because VisitorSession fails the tour otherwise. The
 * fixed steps come from two lists, with the typing of the form's fields put between them one
 * character at a time.
 */
#include "tests/load/tour.h"

namespace kestravon::load {

namespace {

// Leaves the step's three flags false; CatalogTour sets them afterwards on the few steps that need
// them.
TourStep Press(std::string what, TourKey key, ScreenChange change) {
    return TourStep{std::move(what), key, std::move(change)};
}

// With both texts given, the first must be on the screen and the second off it, for a new page
// that could otherwise be taken as complete while the old one is partly there.
ScreenChange Shows(std::string text, std::string gone = {}) {
    return ScreenChange{std::move(text), std::move(gone)};
}
ScreenChange GoneAway(std::string text) { return ScreenChange{{}, std::move(text)}; }
// For keys after which the script names no text to look for, such as a move within a menu. The
// first output after the key completes it.
ScreenChange AnyChange() { return ScreenChange{{}, {}, true}; }

// Each character of text typed into a field that shows after `label`.
void TypeInto(std::vector<TourStep>& tour, const std::string& label, const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Waits for the label and everything typed so far: the second key of the date waits for
        // "Date: 12". As the new character is part of the text, the step can't be complete before
        // its key. The cast keeps a byte above 127 from turning negative and then into a huge
        // char32_t.
        tour.push_back(Press("typing " + label, TourKey::Text(static_cast<unsigned char>(text[i])),
                             Shows(label + text.substr(0, i + 1))));
    }
}

}  // namespace

std::vector<TourStep> CatalogTour(const std::string& name) {
    using K = TourKey;
    // The picks wait for the chosen word together with the arrow and double line drawn from it to
    // the frame, which is more than the word alone. Scrolling moves the range shown from 1-14 to
    // 2-15, and the sort is complete once the list is back at 1-14 with the sort boxes gone.
    std::vector<TourStep> tour{
        // The picture, the notice and the terms.
        Press("leave the picture", K::Text('x'), Shows("NOTICE")),
        Press("leave the notice", K::Text(' '), Shows("Press [F7]")),
        Press("accept the terms", K::F(7), Shows("Spring 1990", "Press [F7]")),
        // A menu and its help.
        Press("open Selection", K::Named(VTERM_KEY_ENTER), Shows("Parts Selection")),
        Press("its help", K::F(1), Shows("Parametric Selection finds")),
        Press("close the help", K::Named(VTERM_KEY_ESCAPE), GoneAway("Parametric Selection finds")),
        // The inquiry: three picks, the search over the series' whole ranges, a sort.
        Press("mechanical inquiry", K::Named(VTERM_KEY_ENTER),
              Shows("Parameter INQUIRY: Mechanical")),
        Press("pick commercial", K::Named(VTERM_KEY_LEFT),
              Shows("Commercial\u25c4\u2550\u2550\u2550\u2550\u2550\u2550\u2563")),
        Press("pick wirewound", K::Named(VTERM_KEY_RIGHT),
              Shows("Sealed\u25c4\u2550\u2550\u2550\u2550\u2550\u2550\u2563")),
        Press("pick single-turn", K::Named(VTERM_KEY_LEFT), Shows("Parameter INQUIRY: Electrical")),
        Press("search", K::F(10), Shows("Results of INQUIRY - ")),
        Press("scroll the results", K::Named(VTERM_KEY_DOWN), Shows("  2- 15")),
        Press("sort", K::F(5), Shows("First SORT Parameter")),
        Press("first parameter", K::Named(VTERM_KEY_ENTER), Shows("Second SORT Parameter")),
        Press("second parameter", K::Named(VTERM_KEY_ENTER), Shows("  1- 14", "SORT Parameter")),
        Press("leave the results", K::Named(VTERM_KEY_ESCAPE), GoneAway("Results of INQUIRY")),
        Press("leave the form", K::Named(VTERM_KEY_ESCAPE),
              Shows("Parameter INQUIRY: Mechanical", "Parameter INQUIRY: Electrical")),
        Press("leave the inquiry", K::Named(VTERM_KEY_ESCAPE), GoneAway("Parameter INQUIRY")),
        Press("close Selection", K::Named(VTERM_KEY_ESCAPE), GoneAway("Parts Selection")),
        // A part number look-up: a jump, the panel.
        Press("to Look-ups", K::Text('l'), AnyChange()),
        Press("open Look-ups", K::Named(VTERM_KEY_ENTER), Shows("Cross Reference Look-up")),
        Press("part numbers", K::Named(VTERM_KEY_ENTER), Shows("INQUIRY by Part Number")),
        Press("jump to K", K::Text('k'), AnyChange()),
        Press("the part's panel", K::Named(VTERM_KEY_ENTER), Shows("Construction:")),
        Press("close the panel", K::Text('x'), GoneAway("Construction:")),
        Press("close the browser", K::Named(VTERM_KEY_ESCAPE), GoneAway("INQUIRY by Part Number")),
        Press("close Look-ups", K::Named(VTERM_KEY_ESCAPE), GoneAway("Cross Reference Look-up")),
        // The information form.
        Press("to Mail/Fax", K::Text('m'), AnyChange()),
        Press("open Mail/Fax", K::Named(VTERM_KEY_ENTER), Shows("Fill in the Form")),
        Press("the form", K::Named(VTERM_KEY_ENTER), Shows("Mail/Fax Information Form")),
    };
    TypeInto(tour, "Date: ", "12/22/26");  // the date fills its field: on to the name
    TypeInto(tour, "Name: ", name);
    // Eight Enter keys take the cursor from the name to the ZIP code, past the fields between,
    // which stay as they are.
    for (int field = 2; field < 10; ++field) {
        tour.push_back(Press("next field", K::Named(VTERM_KEY_ENTER), AnyChange()));
    }
    TypeInto(tour, "ZIP Code: ", "01890");
    // Before the print key the menu is already showing and the notice is not, so the first two
    // conditions hold too early. Only the last flag, which asks for the notice to have been
    // written after the key, makes the step wait for the printing.
    const std::vector<TourStep> end{
        Press("the form's menu", K::Named(VTERM_KEY_ESCAPE), Shows("Print the Form")),
        Press("print", K::Named(VTERM_KEY_ENTER),
              ScreenChange{"Print the Form", "Please wait", false, true}),
        Press("to Leave the Form", K::Named(VTERM_KEY_END), AnyChange()),
        Press("leave the form", K::Named(VTERM_KEY_ENTER), GoneAway("Mail/Fax Information Form")),
        Press("close Mail/Fax", K::Named(VTERM_KEY_ESCAPE), GoneAway("Fill in the Form")),
        Press("to Quit", K::Text('q'), AnyChange()),
        Press("quit", K::Named(VTERM_KEY_ENTER), Shows("Thank you")),
    };
    tour.insert(tour.end(), end.begin(), end.end());
    // Has to come before the last key is added, while the quit step is still at the back.
    tour.back().pacedByTheProgram = true;  // the working area scrolls out line by line
    // Names no change, since the connection closes instead. The far end is measured before this
    // key because the program is still there to be read.
    TourStep last = Press("the last key", K::Text('x'), ScreenChange{});
    last.sampleHere = true;
    last.quits = true;
    tour.push_back(last);
    return tour;
}

// Searched for instead of fixed, because the index moves with the length of the name: with
// "Visitor 0000" it is 64. A tour without a print step gives its size, an index no step has.
std::size_t PrintStep(const std::vector<TourStep>& tour) {
    for (std::size_t i = 0; i < tour.size(); ++i) {
        if (tour[i].change.printed) return i;
    }
    return tour.size();
}

}  // namespace kestravon::load

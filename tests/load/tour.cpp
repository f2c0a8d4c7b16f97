#include "tests/load/tour.h"

namespace kestravon::load {

namespace {

TourStep press(std::string what, TourKey key, ScreenChange change) {
    return TourStep{std::move(what), key, std::move(change)};
}

ScreenChange shows(std::string text, std::string gone = {}) {
    return ScreenChange{std::move(text), std::move(gone)};
}
ScreenChange goneAway(std::string text) { return ScreenChange{{}, std::move(text)}; }
ScreenChange anyChange() { return ScreenChange{{}, {}, true}; }

// Each character of text typed into a field that shows after `label`.
void typeInto(std::vector<TourStep>& tour, const std::string& label, const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        tour.push_back(press("typing " + label, TourKey::text(static_cast<unsigned char>(text[i])),
                             shows(label + text.substr(0, i + 1))));
    }
}

}  // namespace

std::vector<TourStep> catalogTour(const std::string& name) {
    using K = TourKey;
    std::vector<TourStep> tour{
        // The picture, the notice and the terms.
        press("leave the picture", K::text('x'), shows("NOTICE")),
        press("leave the notice", K::text(' '), shows("Press [F7]")),
        press("accept the terms", K::f(7), shows("Spring 1990", "Press [F7]")),
        // A menu and its help.
        press("open Selection", K::named(VTERM_KEY_ENTER), shows("Parts Selection")),
        press("its help", K::f(1), shows("Parametric Selection finds")),
        press("close the help", K::named(VTERM_KEY_ESCAPE), goneAway("Parametric Selection finds")),
        // The inquiry: three picks, the search over the series' whole ranges, a sort.
        press("mechanical inquiry", K::named(VTERM_KEY_ENTER), shows("Parameter INQUIRY: Mechanical")),
        press("pick commercial", K::named(VTERM_KEY_LEFT), shows("Commercial\u25c4\u2550\u2550\u2550\u2550\u2550\u2550\u2563")),
        press("pick wirewound", K::named(VTERM_KEY_RIGHT), shows("Sealed\u25c4\u2550\u2550\u2550\u2550\u2550\u2550\u2563")),
        press("pick single-turn", K::named(VTERM_KEY_LEFT), shows("Parameter INQUIRY: Electrical")),
        press("search", K::f(10), shows("Results of INQUIRY - ")),
        press("scroll the results", K::named(VTERM_KEY_DOWN), shows("  2- 15")),
        press("sort", K::f(5), shows("First SORT Parameter")),
        press("first parameter", K::named(VTERM_KEY_ENTER), shows("Second SORT Parameter")),
        press("second parameter", K::named(VTERM_KEY_ENTER), shows("  1- 14", "SORT Parameter")),
        press("leave the results", K::named(VTERM_KEY_ESCAPE), goneAway("Results of INQUIRY")),
        press("leave the form", K::named(VTERM_KEY_ESCAPE),
              shows("Parameter INQUIRY: Mechanical", "Parameter INQUIRY: Electrical")),
        press("leave the inquiry", K::named(VTERM_KEY_ESCAPE), goneAway("Parameter INQUIRY")),
        press("close Selection", K::named(VTERM_KEY_ESCAPE), goneAway("Parts Selection")),
        // A part number look-up: a jump, the panel.
        press("to Look-ups", K::text('l'), anyChange()),
        press("open Look-ups", K::named(VTERM_KEY_ENTER), shows("Cross Reference Look-up")),
        press("part numbers", K::named(VTERM_KEY_ENTER), shows("INQUIRY by Part Number")),
        press("jump to K", K::text('k'), anyChange()),
        press("the part's panel", K::named(VTERM_KEY_ENTER), shows("Construction:")),
        press("close the panel", K::text('x'), goneAway("Construction:")),
        press("close the browser", K::named(VTERM_KEY_ESCAPE), goneAway("INQUIRY by Part Number")),
        press("close Look-ups", K::named(VTERM_KEY_ESCAPE), goneAway("Cross Reference Look-up")),
        // The information form.
        press("to Mail/Fax", K::text('m'), anyChange()),
        press("open Mail/Fax", K::named(VTERM_KEY_ENTER), shows("Fill in the Form")),
        press("the form", K::named(VTERM_KEY_ENTER), shows("Mail/Fax Information Form")),
    };
    typeInto(tour, "Date: ", "12/22/26");  // the date fills its field: on to the name
    typeInto(tour, "Name: ", name);
    for (int field = 2; field < 10; ++field) {
        tour.push_back(press("next field", K::named(VTERM_KEY_ENTER), anyChange()));
    }
    typeInto(tour, "ZIP Code: ", "01890");
    const std::vector<TourStep> end{
        press("the form's menu", K::named(VTERM_KEY_ESCAPE), shows("Print the Form")),
        press("print", K::named(VTERM_KEY_ENTER), ScreenChange{"Print the Form", "Please wait", false, true}),
        press("to Leave the Form", K::named(VTERM_KEY_END), anyChange()),
        press("leave the form", K::named(VTERM_KEY_ENTER), goneAway("Mail/Fax Information Form")),
        press("close Mail/Fax", K::named(VTERM_KEY_ESCAPE), goneAway("Fill in the Form")),
        press("to Quit", K::text('q'), anyChange()),
        press("quit", K::named(VTERM_KEY_ENTER), shows("Thank you")),
    };
    tour.insert(tour.end(), end.begin(), end.end());
    tour.back().pacedByTheProgram = true;  // the working area scrolls out line by line
    TourStep last = press("the last key", K::text('x'), ScreenChange{});
    last.sampleHere = true;
    last.quits = true;
    tour.push_back(last);
    return tour;
}

std::size_t printStep(const std::vector<TourStep>& tour) {
    for (std::size_t i = 0; i < tour.size(); ++i) {
        if (tour[i].change.printed) return i;
    }
    return tour.size();
}

}  // namespace kestravon::load

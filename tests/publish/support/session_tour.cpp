/*
 * Lays out a session's key strokes as three lists of steps, each step pairing keys with what the
 * screen must then show for a given release. The lists are meant to be played in the order
 * opening, tour, closing, and the tour can be played several times because it starts and ends at
 * the menu bar. A step's keys act on the screen that the step before it left, so a changed or
 * dropped step shifts those that follow. What a step expects is a function of the release number,
 * so the same lists serve sessions on different releases.
 */
#include "tests/publish/support/session_tour.h"

#include <utility>

#include "tests/publish/support/marked_release.h"

namespace kestravon::publish {

namespace {

using Texts = std::vector<std::string>;

TourStep Step(std::string what, std::string keys, std::function<Texts(int)> shows) {
    return TourStep{std::move(what), std::move(keys), std::move(shows), false};
}

// The empty list of texts gives a caller nothing to compare, so the picture flag is what tells it
// to check the image instead.
TourStep Picture(std::string what, std::string keys) {
    return TourStep{std::move(what), std::move(keys), [](int) { return Texts{}; }, true};
}

// For screens whose text does not change with the release: the number is ignored, so such a step
// shows where the session is but not which release it reads. The text is moved into the returned
// function, which outlives this call.
std::function<Texts(int)> Fixed(std::string text) {
    return [text = std::move(text)](int) { return Texts{text}; };
}

}  // namespace

std::vector<TourStep> OpeningSteps() {
    return {
        Picture("the manufacturer's picture", ""),
        Step("the notice", "x", [](int n) { return Texts{NoticeMark(n)}; }),
        Step("the terms", " ", Fixed("Press [F7]")),
        Step("the menu bar", "<F7>", Fixed("Look-ups")),
    };
}

std::vector<TourStep> TourSteps() {
    return {
        Step("the Selection menu", "<Home><Enter>", [](int n) { return Texts{MenuMark(n)}; }),
        Step("its help page", "<F1>", [](int n) { return Texts{HelpMark(n)}; }),
        Step("back to the menu", "<Esc>", [](int n) { return Texts{MenuMark(n)}; }),
        // The overview is read page by page, as the keys come: six pages, then a key.
        Step("the product overview", "<Home><Down><Down><Down><Enter>",
             [](int n) { return Texts{DocumentMark(n)}; }),
        Step("its last page", "     ", [](int n) { return Texts{DocumentMark(n)}; }),
        Step("back to the menu", " ", [](int n) { return Texts{MenuMark(n)}; }),
        Step("the mechanical inquiry to a series", "<Home><Enter><Left><Right><Left>",
             Fixed("Parameter INQUIRY: Electrical")),
        Step("the search and its results", "<F10>",
             [](int n) {
                 return Texts{"Results of INQUIRY", SeriesIndexMark(n), "W55P-100"};
             }),
        Step("the results' text columns", "<Right><Right>",
             [](int n) { return Texts{SeriesDataMark(n)}; }),
        Step("back to the bar", "<Esc><Esc><Esc><Esc>", Fixed("Look-ups")),
        Step("the Look-ups menu", "l<Enter>", [](int n) { return Texts{MenuMark(n)}; }),
        Step("the part numbers", "<Home><Enter>", [](int n) { return Texts{PartRefMark(n)}; }),
        Step("a part's panel", "k<Enter>",
             [](int n) {
                 // The panel draws on two files, the heading from ts.hdr and the adjuster from the
                 // series' data, so a panel mixed from two releases fails on one of the marks.
                 return Texts{"Construction:", SeriesIndexMark(n), SeriesDataMark(n)};
             }),
        Step("back to the menu", "x<Esc>", [](int n) { return Texts{MenuMark(n)}; }),
        Step("the cross reference", "<Home><Down><Enter>",
             [](int n) { return Texts{CrossRefMark(n)}; }),
        Step("its panel", "<Enter>",
             [](int n) {
                 // The mark is in the list of the step before as well; the word Competitor: is
                 // what shows that the panel has opened.
                 return Texts{"Competitor:", CrossRefMark(n)};
             }),
        Step("back to the menu", "x<Esc>", [](int n) { return Texts{MenuMark(n)}; }),
        Step("the ZIP codes", "<Home><Down><Down><Enter>", Fixed("ZIP Code Locator")),
        Step("the sales office", "<Enter>",
             [](int n) { return Texts{OfficeHeading(OfficeOfZip000(n), n)}; }),
        Step("back to the bar", "x<Esc><Esc>", Fixed("Look-ups")),
        Step("the Mail/Fax menu", "m<Enter>", [](int n) { return Texts{MenuMark(n)}; }),
        Step("the information form", "<Home><Enter>", [](int n) { return Texts{FormMark(n)}; }),
        Step("the form's menu", "<Esc>", Fixed("Print the Form")),
        Step("leaving the form", "<End><Enter>", [](int n) { return Texts{MenuMark(n)}; }),
        Step("back to the bar", "<Esc>", Fixed("Look-ups")),
        Step("the About menu", "h<Enter><Home><Down><Down><Enter>",
             [](int n) { return Texts{MenuMark(n)}; }),
        Picture("the logo", "<Home><Enter>"),
        Step("the notice after it", "x", [](int n) { return Texts{NoticeMark(n)}; }),
        Step("back to the bar", " <Esc><Esc>", Fixed("Look-ups")),
    };
}

std::vector<TourStep> ClosingSteps() {
    return {
        Step("quit", "q<Enter>", Fixed("Thank you")),
        Step("the last key", "x", Fixed("")),
    };
}

}  // namespace kestravon::publish

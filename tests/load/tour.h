#pragma once
// The scripted tour each visitor of the load test takes through the sample catalog: the
// terms, the menus and a help page, an inquiry to a sorted results list, a part number
// look-up with its panel, the information form filled in and printed, and quit. Each step
// is one key and what its screen change must show.

#include <vterm.h>

#include <optional>
#include <string>
#include <vector>

namespace kestravon::load {

struct TourKey {
    enum class Kind { kCharacter, kKey, kFunction };
    Kind kind = Kind::kCharacter;
    char32_t character = 0;
    VTermKey key = VTERM_KEY_NONE;
    int function = 0;

    static TourKey Text(char32_t ch) { return {Kind::kCharacter, ch, VTERM_KEY_NONE, 0}; }
    static TourKey Named(VTermKey key) { return {Kind::kKey, 0, key, 0}; }
    static TourKey F(int number) { return {Kind::kFunction, 0, VTERM_KEY_NONE, number}; }
};

// The step is done once everything it names holds; before its key, at least one must not.
struct ScreenChange {
    std::string shows;       // this text is on the screen
    std::string gone;        // this text is not
    bool anyOutput = false;  // the program wrote something after the key
    bool printed = false;    // the printing notice was drawn after the key, and has gone
};

struct TourStep {
    std::string what;
    TourKey key;
    ScreenChange change;
    // The program paces this change itself (an animation): its time is to the first of it
    // arriving, not to its end.
    bool pacedByTheProgram = false;
    bool sampleHere = false;  // the far end is measured before this key (the farewell page)
    bool quits = false;       // after this key the program ends and the connection closes
};

// The tour for the visitor of that name (typed into the form's name field).
std::vector<TourStep> CatalogTour(const std::string& name);
// The step after which a visitor's printout is in the inbox.
std::size_t PrintStep(const std::vector<TourStep>& tour);

}  // namespace kestravon::load

#pragma once
// The tour a session of the publish test takes, again and again, through every kind of
// catalog file: the picture and the notice at the start; the Selection menu, its help page
// and the product overview; a parametric search over a series' data and its results list;
// the three look-ups with a result panel each; the information form; the logo and the
// notice after it. Each step is keys and what the screen must show after them, as the
// marks of the session's own release (tests/publish/support/marked_release.h).

#include <functional>
#include <string>
#include <vector>

namespace kestravon::publish {

struct TourStep {
    std::string what;
    std::string keys;  // a key script of the headless back-end
    // The texts the screen shows after the keys, for release n.
    std::function<std::vector<std::string>(int n)> shows;
    bool picture = false;  // the screen is a picture of release n instead
};

// From the start to the menu bar.
std::vector<TourStep> OpeningSteps();
// Once round every kind of file, from the menu bar back to it.
std::vector<TourStep> TourSteps();
// Quit, to the end of the program.
std::vector<TourStep> ClosingSteps();

}  // namespace kestravon::publish

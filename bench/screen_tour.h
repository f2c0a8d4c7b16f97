#pragma once
// A key script that goes through the screens of a catalog again and again: the menus,
// their help pages, the help menu's pages and the documents, scrolled; an inquiry through
// the mechanical and electrical screens to a sorted results list; the three look-up
// browsers with a jump and a result panel each; and the information form. It never
// chooses Quit, so the program is still running when the keys run out.

#include <cstddef>
#include <string>

namespace kestravon::bench {

// The keys that pass the picture, the notice and the terms prompt.
std::string PastTheTerms(bool monochrome);

// `keys` keys of the tour (named keys count one each), after PastTheTerms.
std::string ScreenTour(bool monochrome, std::size_t keys);

// The sample catalog the build compiles.
inline constexpr const char* kSampleCatalog = KESTRAVON_BINARY_DIR "/catalog";

}  // namespace kestravon::bench

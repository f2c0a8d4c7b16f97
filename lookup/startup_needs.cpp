/*
 * Declares the two help pages the look-up uses, no menus, and a test that accepts a kind number
 * only if LookupKindFromByte knows it.
 */
#include "lookup/startup_needs.h"

#include "lookup/lookup_browser.h"
#include "lookup/lookup_kind.h"

namespace kestravon::lookup {

shell::StartupNeeds LookupStartupNeeds() {
    return {.helpPages = {{kBrowserHelpPage, "F1 in the look-up browser"},
                          {kSearchNoticePage, "the notice of the look-up search"}},
            .menus = {},
            .opensLookup = [](int kind) { return LookupKindFromByte(kind).has_value(); }};
}

}  // namespace kestravon::lookup

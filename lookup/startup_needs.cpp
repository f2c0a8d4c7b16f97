#include "lookup/startup_needs.h"

#include "lookup/lookup_browser.h"
#include "lookup/lookup_kind.h"

namespace kestravon::lookup {

shell::StartupNeeds LookupStartupNeeds() {
    shell::StartupNeeds needs;
    needs.helpPages = {
        {kBrowserHelpPage, "F1 in the look-up browser"},
        {kSearchNoticePage, "the notice of the look-up search"},
    };
    needs.opensLookup = [](int kind) { return lookupKindFromByte(kind).has_value(); };
    return needs;
}

}  // namespace kestravon::lookup

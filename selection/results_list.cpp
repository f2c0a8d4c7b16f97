#include "selection/results_list.h"

#include "selection/found_parts.h"

namespace kestravon::selection {

// Placeholder until the table is built: the parts are released at once.
void BrowseResults(shell::Shell& shell, InquiryState& state) {
    releaseFoundParts(shell.console.heap(), state);
}

}  // namespace kestravon::selection

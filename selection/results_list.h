#pragma once
// The results list: the found parts of a search in a boxed, scrollable table.

#include "selection/inquiry_state.h"
#include "shell/shell.h"

namespace kestravon::selection {

// Shows FoundParts until Esc, then puts the screen back and releases every found part.
void BrowseResults(shell::Shell& shell, InquiryState& state);

}  // namespace kestravon::selection

#pragma once
// The found parts of an inquiry as heap blocks: each part takes one 77-byte block of the
// console's heap budget while it is held, so the low-memory rules see them.

#include "console/heap_budget.h"
#include "selection/inquiry_state.h"

namespace kestravon::selection {

// Appends a copy of part; false, and nothing added, when the budget has no block for it.
bool AddFoundPart(console::HeapBudget& heap, InquiryState& state, PartRecord part);
// Gives every found part back; FoundCount becomes 0.
void ReleaseFoundParts(console::HeapBudget& heap, InquiryState& state);

}  // namespace kestravon::selection

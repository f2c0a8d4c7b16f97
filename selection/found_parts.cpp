/*
 * Each held part is paid for with one heap block, taken before the append; release counts the list
 * before clearing it.
 */
#include "selection/found_parts.h"

namespace kestravon::selection {

bool AddFoundPart(console::HeapBudget& heap, InquiryState& state, PartRecord part) {
    if (!heap.Allocate(PartRecord::kSize)) return false;
    state.FoundParts.push_back(std::move(part));
    return true;
}

void ReleaseFoundParts(console::HeapBudget& heap, InquiryState& state) {
    heap.Release(state.FoundParts.size() * PartRecord::kSize);
    state.FoundParts.clear();
}

}  // namespace kestravon::selection

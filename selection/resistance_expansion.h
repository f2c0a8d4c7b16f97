#pragma once
// The families the search kept, turned into parts: one for each standard resistance value
// that row 1 of the form wants and that the family is made in.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "console/heap_budget.h"
#include "selection/family_search.h"
#include "selection/inquiry_state.h"
#include "selection/real6.h"
#include "selection/standard_values.h"

namespace kestravon::selection {

// Below this much free memory the expansion adds no more parts.
inline constexpr std::size_t kFreeMemoryFloor = 20000;

// The standard values wanted for a resistance range, given the values some family found
// is made in: each value in the range asks for the nearest made value at or below it;
// when that gives none, the first value above the range that has one asks for it.
AvailabilityMask WantedValues(AvailabilityMask made, const Real6& lo, const Real6& hi);

// A member's model number: the code in place of the first "@" (in front when there is
// none), at most 20 characters.
std::string MemberModelNumber(std::string_view model, ResistanceCode code);

// The values a family is made in, and those of them that row 1 of the form wants of the
// families a pass kept (WantedValues over the values they are made in together): each
// family gives one part for each wanted value it is made in. A caller that writes the
// parts as they come needs no more than these to give the expansion's parts in its order.
AvailabilityMask FamilyValues(const FamilyBytes& family);
AvailabilityMask WantedOfFamilies(const std::vector<FamilyBytes>& families,
                                  const InquiryForm& form);
// How many parts the families give for the wanted values: one for each wanted value
// that a family is made in.
std::size_t ExpandedPartCount(const std::vector<FamilyBytes>& families, AvailabilityMask wanted);
// The resistance that the part of standard value j carries.
Real6 MemberOhms(int j);

// Turns the families into FoundParts: one part per standard value that the family is made
// in and that row 1 of the form wants, families in order and values ascending. Returns
// true when free memory fell below the floor, which stops further parts.
bool ExpandResistances(const std::vector<FamilyBytes>& families, const InquiryForm& form,
                       console::HeapBudget& heap, InquiryState& state);

}  // namespace kestravon::selection

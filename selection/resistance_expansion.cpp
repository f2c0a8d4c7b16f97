/*
 * Turns product families into single parts, one for each standard resistance. The values that the
 * families are made in are read as bit masks and joined, WantedValues picks from the joint mask,
 * and the pick is then cut back to each family's own mask. The parts go into state.FoundParts,
 * whose earlier contents are given up first.
 */
#include "selection/resistance_expansion.h"

#include <bit>
#include <utility>

#include "selection/found_parts.h"

namespace kestravon::selection {

// Relies on StandardOhms rising with j, so lastMade is the nearest made position at or below j.
// With positions 2 and 6 made and a range covering 4 to 7, positions 4 and 5 mark 2, and 6 and 7
// mark 6.
AvailabilityMask WantedValues(AvailabilityMask made, const Real6& lo, const Real6& hi) {
    AvailabilityMask wanted = 0;
    int lastMade = 0;  // none yet
    for (int j = 1; j <= kStandardValueCount; ++j) {
        if (MaskHas(made, j)) lastMade = j;
        const Real6 ohms = Real6::FromDouble(StandardOhms(j));
        if (lastMade != 0 && lo <= ohms && ohms <= hi) wanted = MaskWith(wanted, lastMade);
        // If 5 is the first position made and the range covers 1 to 3, position 5 marks itself
        // here. A range above every standard value leaves the mask empty.
        if (lastMade != 0 && wanted == 0 && ohms > hi) wanted = MaskWith(wanted, lastMade);
    }
    return wanted;
}

std::string MemberModelNumber(std::string_view model, ResistanceCode code) {
    const std::size_t at = model.find(PartRecord::kCodePlaceholder);
    std::string text(model);
    text.insert(at == std::string_view::npos ? 0 : at, code);
    // The cut comes before the placeholder is taken out, so the placeholder still counts as one of
    // the characters here.
    if (text.size() > PartRecord::kModelCapacity) text.resize(PartRecord::kModelCapacity);
    if (at != std::string_view::npos) {
        if (const std::size_t left = text.find(PartRecord::kCodePlaceholder);
            left != std::string::npos) {
            text.erase(left, 1);
        }
    }
    return text;
}

AvailabilityMask FamilyValues(const FamilyBytes& family) {
    return MaskFromReal6(Real6::Read(
        family, PartRecord::kValuesOffset + Real6::kSize * (PartRecord::kAvailabilityColumn - 1)));
}

AvailabilityMask WantedOfFamilies(const std::vector<FamilyBytes>& families,
                                  const InquiryForm& form) {
    AvailabilityMask made = 0;
    for (const auto& family : families) made |= FamilyValues(family);
    return WantedValues(made, form.InquiryMin[kResistanceRow], form.InquiryMax[kResistanceRow]);
}

std::size_t ExpandedPartCount(const std::vector<FamilyBytes>& families, AvailabilityMask wanted) {
    std::size_t parts = 0;
    for (const auto& family : families) parts += std::popcount(FamilyValues(family) & wanted);
    return parts;
}

Real6 MemberOhms(int j) { return Real6::FromDouble(StandardOhms(j)); }

bool ExpandResistances(const std::vector<FamilyBytes>& families, const InquiryForm& form,
                       console::HeapBudget& heap, InquiryState& state) {
    const AvailabilityMask wanted = WantedOfFamilies(families, form);

    // The value of each standard value as it goes into a part, worked out once.
    console::OneBasedArray<Real6, kStandardValueCount> ohms{};
    for (int j = 1; j <= kStandardValueCount; ++j) ohms[j] = MemberOhms(j);

    ReleaseFoundParts(heap, state);
    state.FoundParts.reserve(ExpandedPartCount(families, wanted));
    bool lowMemory = false;
    for (const auto& bytes : families) {
        const AvailabilityMask mask = FamilyValues(bytes) & wanted;
        if (mask == 0) {
            // No part from this family; the floor is looked at all the same, as for every
            // value.
            if (heap.TotalFree() < kFreeMemoryFloor) lowMemory = true;
            continue;
        }
        const PartRecord family = PartRecord::Parse(bytes);
        for (int j = 1; j <= kStandardValueCount; ++j) {
            // Once set, lowMemory stays set: later families are still walked but add nothing, and
            // the parts already added stay.
            if (heap.TotalFree() < kFreeMemoryFloor) lowMemory = true;
            if (lowMemory || !MaskHas(mask, j)) continue;
            PartRecord part = family;
            part.Value(kResistanceColumn) = ohms[j];
            part.ModelNumber = MemberModelNumber(family.ModelNumber, StandardCode(j));
            if (!AddFoundPart(heap, state, std::move(part))) lowMemory = true;
        }
    }
    return lowMemory;
}

}  // namespace kestravon::selection

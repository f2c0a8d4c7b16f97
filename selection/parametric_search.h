#pragma once
// The parametric search: the part families of a series whose tolerance and temperature
// coefficient lie in the form's ranges, the ranges widened by the search itself while
// nothing does, then one part per wanted standard resistance value.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/heap_budget.h"
#include "selection/form_rows.h"
#include "selection/inquiry_state.h"
#include "selection/series_files.h"
#include "selection/standard_values.h"
#include "shell/program.h"

namespace kestravon::selection {

// The rows a family is tested against, which the search widens while no family lies
// within them; the resistance row picks the members of the families found.
inline constexpr std::array kWidenedRows{kToleranceRow, kTempCoefficientRow};
inline constexpr double kWideningFactor = 1.1;
// Below this much free memory the expansion adds no more parts.
inline constexpr std::size_t kFreeMemoryFloor = 20000;
// The notice that nothing matched and the limits are widened, with the widening in per
// cent written into it; and the notice that memory was too short for all results.
inline constexpr int kWideningHelpPage = 18;
inline constexpr int kWideningFigureColumn = 38;
inline constexpr int kWideningFigureRow = 15;
inline constexpr int kWideningNoticeMs = 2000;
inline constexpr int kLowMemoryHelpPage = 21;

// One family under test.
struct RecordTest {
    bool RecordMatches = true;
    double RecordDeviation = 0;  // the largest relative distance from a missed limit
};

// A row's range of the form, decoded once per pass (Real6 decodes exactly, so comparing
// the doubles is comparing the Real6 values).
struct LimitRange {
    double lo = 0;
    double hi = 0;
};
LimitRange LimitRangeOf(const InquiryForm& form, int k);

// Tests one value against a range, both ends inclusive. A miss clears RecordMatches and
// raises RecordDeviation to the distance from the limit missed, relative to that limit;
// a limit of 0 counts as 1 of the row's unit, so the widening can move it.
void TestColumn(double value, LimitRange range, RecordTest& test);

// The nothing-found step on the search's copy of the form: each limit of the tolerance
// and temperature coefficient rows moves outward by 1.1 * d of itself (of 1 unit when it
// is 0).
void WidenLimits(InquiryForm& form, double d);

enum class SearchProblem { kNone, kNoRecord, kUnreadable };
// What the message about the series data file says: "holds no part family", ...
std::string_view SearchProblemText(SearchProblem problem);

// A family kept by a pass, as the file holds it: only the families that give parts are
// parsed, by the expansion.
using FamilyBytes = std::array<std::uint8_t, PartRecord::kSize>;

struct FamilySearch {
    std::vector<FamilyBytes> families;  // in file order
    int passes = 0;
    SearchProblem problem = SearchProblem::kNone;
};

// The passes over the data file, each reading every record once, until one keeps a
// family; between passes, widening(d) is told the nearest deviation and the form is
// widened. A file without records, or one that fails to read, ends it with the problem.
FamilySearch FindFamilies(SeriesDataFile& file, InquiryForm& form,
                          const std::function<void(double)>& widening);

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

// The search without its screens, for callers that have a file at hand: families, then
// parts in state.FoundParts. True in lowMemory when the expansion was stopped.
struct SearchOutcome {
    SearchProblem problem = SearchProblem::kNone;
    int passes = 0;
    bool lowMemory = false;
};
SearchOutcome SearchParts(SeriesDataFile& file, InquiryForm form, console::HeapBudget& heap,
                          InquiryState& state, const std::function<void(double)>& widening);

// The whole search from the form: the notices, then the results list. Works on its own
// copies of the form and the header, so the form keeps the user's limits.
void SearchSeries(shell::Program& program, InquiryState& state, InquiryForm form,
                  SeriesHeader header);

}  // namespace kestravon::selection

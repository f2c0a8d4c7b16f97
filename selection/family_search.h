#pragma once
// The passes of the parametric search over a series data file: the part families whose
// tolerance and temperature coefficient lie in the form's ranges, the two ranges widened
// by the search itself while no family does.

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "selection/form_rows.h"
#include "selection/inquiry_state.h"
#include "selection/part_record.h"
#include "selection/series_files.h"

namespace kestravon::selection {

// The rows a family is tested against, which the search widens while no family lies
// within them; the resistance row picks the members of the families found.
inline constexpr std::array kWidenedRows{kToleranceRow, kTempCoefficientRow};
inline constexpr double kWideningFactor = 1.1;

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

}  // namespace kestravon::selection

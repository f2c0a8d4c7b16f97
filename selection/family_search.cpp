#include "selection/family_search.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "shell/file_problem_text.h"

namespace kestravon::selection {

namespace {

constexpr int kToleranceColumn = kFormRows[kToleranceRow].column;
constexpr int kTempCoefficientColumn = kFormRows[kTempCoefficientRow].column;

// What a limit's relative distances and widening are measured against. With negative
// limits the magnitude keeps the widening outward.
double ScaleOf(double limit) { return limit == 0 ? 1.0 : std::fabs(limit); }

double ValueAt(std::span<const std::uint8_t, PartRecord::kSize> record, int column) {
    return Real6::Decode(record.data() + PartRecord::kValuesOffset +
                         Real6::kSize * static_cast<std::size_t>(column - 1));
}

bool InRange(double value, LimitRange range) { return value >= range.lo && value <= range.hi; }

FamilyBytes FamilyBytesOf(std::span<const std::uint8_t, PartRecord::kSize> record) {
    FamilyBytes bytes;
    std::copy(record.begin(), record.end(), bytes.begin());
    return bytes;
}

// The rest of a pass once it has kept a family: no deviation is needed any more, only
// whether each family lies in both ranges, and the second value is read only when the
// first is in its range.
void KeepMatching(std::span<const std::uint8_t> records, LimitRange tolerance,
                  LimitRange tempCoefficient, std::vector<FamilyBytes>& families) {
    for (std::size_t at = 0; at < records.size(); at += PartRecord::kSize) {
        const auto record = records.subspan(at).first<PartRecord::kSize>();
        if (InRange(ValueAt(record, kToleranceColumn), tolerance) &&
            InRange(ValueAt(record, kTempCoefficientColumn), tempCoefficient)) {
            families.push_back(FamilyBytesOf(record));
        }
    }
}

}  // namespace

LimitRange LimitRangeOf(const InquiryForm& form, int k) {
    return {form.InquiryMin[k].ToDouble(), form.InquiryMax[k].ToDouble()};
}

void TestColumn(double value, LimitRange range, RecordTest& test) {
    double d = 0;
    if (value < range.lo) {
        d = (range.lo - value) / ScaleOf(range.lo);
    } else if (value > range.hi) {
        d = (value - range.hi) / ScaleOf(range.hi);
    } else {
        return;
    }
    test.RecordMatches = false;
    if (d > test.RecordDeviation) test.RecordDeviation = d;
}

void WidenLimits(InquiryForm& form, double d) {
    for (int k : kWidenedRows) {
        const double lo = form.InquiryMin[k].ToDouble();
        const double hi = form.InquiryMax[k].ToDouble();
        form.InquiryMin[k] = Real6::FromDouble(lo - ScaleOf(lo) * d * kWideningFactor);
        form.InquiryMax[k] = Real6::FromDouble(hi + ScaleOf(hi) * d * kWideningFactor);
    }
}

FamilySearch FindFamilies(SeriesDataFile& file, InquiryForm& form,
                          const std::function<void(double)>& widening) {
    FamilySearch search;
    if (file.RecordCount() == 0) {
        search.problem = SearchProblem::kNoRecord;
        return search;
    }
    for (;;) {
        ++search.passes;
        const LimitRange tolerance = LimitRangeOf(form, kToleranceRow);
        const LimitRange tempCoefficient = LimitRangeOf(form, kTempCoefficientRow);
        double nearest = -1;
        bool kept = false;  // a family of this pass
        file.Rewind();
        for (auto block = file.NextRecords(); !block.empty(); block = file.NextRecords()) {
            std::size_t at = 0;
            for (; !kept && at < block.size(); at += PartRecord::kSize) {
                const auto record = block.subspan(at).first<PartRecord::kSize>();
                RecordTest test;
                TestColumn(ValueAt(record, kToleranceColumn), tolerance, test);
                TestColumn(ValueAt(record, kTempCoefficientColumn), tempCoefficient, test);
                if (test.RecordMatches) {
                    search.families.push_back(FamilyBytesOf(record));
                    kept = true;
                } else if (test.RecordDeviation < nearest || nearest < 0) {
                    nearest = test.RecordDeviation;
                }
            }
            if (kept) KeepMatching(block.subspan(at), tolerance, tempCoefficient, search.families);
        }
        if (file.ReadFailed()) {
            search.families.clear();
            search.problem = SearchProblem::kUnreadable;
            return search;
        }
        if (!search.families.empty()) return search;
        // Every family failed and so lies a positive distance off; widening by 1.1 times
        // the nearest one's brings it in on the next pass.
        if (widening) widening(nearest);
        WidenLimits(form, nearest);
    }
}

std::string_view SearchProblemText(SearchProblem problem) {
    switch (problem) {
        case SearchProblem::kNoRecord:
            return kNoPartFamilyProblem;
        case SearchProblem::kUnreadable:
            return shell::kUnreadableProblem;
        case SearchProblem::kNone:
            break;
    }
    return {};
}

}  // namespace kestravon::selection

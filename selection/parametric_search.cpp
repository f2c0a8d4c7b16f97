#include "selection/parametric_search.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "selection/found_parts.h"
#include "selection/mechanical_code.h"
#include "selection/number_display.h"
#include "selection/results_list.h"
#include "shell/file_problem_text.h"
#include "shell/help.h"
#include "shell/screen_services.h"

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

void ShowWidening(shell::Program& program, double d) {
    const std::uint8_t slot = shell::SaveScreen(program);
    const shell::Palette& palette = shell::PaletteOf(program);
    program.Screen().SetAttribute(palette.wideningNotice);
    shell::ShowHelp(program, kWideningHelpPage);
    shell::WriteAt(program, kWideningFigureColumn, kWideningFigureRow, palette.wideningFigure,
                   FixedPointText(d * 100, 6, 1) + "%");
    program.console.Delay(kWideningNoticeMs);  // shows the notice first
    shell::RestoreScreen(program, slot);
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

AvailabilityMask WantedValues(AvailabilityMask made, const Real6& lo, const Real6& hi) {
    AvailabilityMask wanted = 0;
    int lastMade = 0;  // none yet
    for (int j = 1; j <= kStandardValueCount; ++j) {
        if (MaskHas(made, j)) lastMade = j;
        const Real6 ohms = Real6::FromDouble(StandardOhms(j));
        if (lastMade != 0 && lo <= ohms && ohms <= hi) wanted = MaskWith(wanted, lastMade);
        if (lastMade != 0 && wanted == 0 && ohms > hi) wanted = MaskWith(wanted, lastMade);
    }
    return wanted;
}

std::string MemberModelNumber(std::string_view model, ResistanceCode code) {
    const std::size_t at = model.find(PartRecord::kCodePlaceholder);
    std::string text(model);
    text.insert(at == std::string_view::npos ? 0 : at, code);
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

SearchOutcome SearchParts(SeriesDataFile& file, InquiryForm form, console::HeapBudget& heap,
                          InquiryState& state, const std::function<void(double)>& widening) {
    FamilySearch search = FindFamilies(file, form, widening);
    SearchOutcome outcome{search.problem, search.passes, false};
    if (search.problem == SearchProblem::kNone) {
        outcome.lowMemory = ExpandResistances(search.families, form, heap, state);
    }
    return outcome;
}

void SearchSeries(shell::Program& program, InquiryState& state, InquiryForm form,
                  SeriesHeader header) {
    const std::string fileName = SeriesDataFileName(header.MechanicalCode);
    auto file = SeriesDataFile::Open(program.console.Catalog(), header.MechanicalCode);
    if (!file) {
        shell::ShowFileProblem(program, fileName, shell::kNotFoundProblem);
        return;
    }
    const bool cutShort = state.cutShortSaid.Say(program, fileName, PartRecord::kSize);
    const SearchOutcome outcome = SearchParts(*file, form, program.console.Heap(), state,
                                              [&program](double d) { ShowWidening(program, d); });
    switch (outcome.problem) {
        case SearchProblem::kNoRecord:
            // Less than one record: the box that it is cut short has just said so.
            if (cutShort) return;
            [[fallthrough]];
        case SearchProblem::kUnreadable:
            shell::ShowFileProblem(program, fileName, SearchProblemText(outcome.problem));
            return;
        case SearchProblem::kNone:
            break;
    }
    file.reset();  // closed before the results list opens
    if (outcome.lowMemory)
        shell::ShowHelpUntilKey(program, kLowMemoryHelpPage,
                                shell::PaletteOf(program).lowMemoryNotice);
    BrowseResults(program, state);
}

}  // namespace kestravon::selection

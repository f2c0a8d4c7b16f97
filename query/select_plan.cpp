/*
 * Settles a select before any part is written: PlanSelect gathers the series, PlanSort gives each
 * its sort columns, OpenDataFiles opens their files, and RunSelect calls them in that order. One
 * plan is passed along and filled in, its list of columns growing as series join. A step that
 * fails gives a CommandResult; nullopt from the last two means success. A plan that PlanSelect
 * returns holds at least one series, which later code relies on when it takes the front one.
 */
#include "query/select_plan.h"

#include <algorithm>

#include "query/series_choice.h"
#include "selection/family_search.h"
#include "selection/inquiry_form.h"
#include "selection/mechanical_code.h"
#include "shell/file_problem_text.h"

namespace kestravon::query {

namespace {

using selection::SeriesHeader;

// The series with its form as the form opens, before the ranges go in.
PlannedSeries Planned(SeriesHeader header) {
    PlannedSeries series;
    series.header = std::move(header);
    // Read from series.header, as the parameter has been moved from by now. This form is for
    // showing; the data file is found by the raw MechanicalCode.
    series.code = Cp437Glyphs(series.header.MechanicalCode);
    series.form = selection::OpenInquiryForm(series.header);
    return series;
}

std::variant<SelectPlan, CommandResult> PlanOneSeries(const console::CatalogDir& catalog,
                                                      const Request& request,
                                                      const InquiryRanges& ranges) {
    auto found = SeriesOfCode(catalog, request.code);
    if (auto* failure = std::get_if<CommandResult>(&found)) return std::move(*failure);
    PlannedSeries series = Planned(std::move(std::get<SeriesHeader>(found)));
    // Ranges that the one series cannot take end the command, whereas PlanAcrossSeries just passes
    // over a series that FitForm turns down.
    if (std::string error = FillForm(series.form, series.header, ranges); !error.empty()) {
        return UsageFailure(error);
    }
    SelectPlan plan;
    plan.oneSeries = true;
    plan.sortable = NumericHeadings(series.header);
    series.place = plan.columns.Place(series.header);
    plan.series.push_back(std::move(series));
    return plan;
}

// The headings of the numeric columns that every series has, in the first one's order.
SortHeadings SharedHeadings(const std::vector<PlannedSeries>& series) {
    auto shared = NumericHeadings(series.front().header);
    // A heading that some series lacks is blanked, not removed, so that the others keep their
    // column numbers: A, B, C in the first series and C, A, D in another leave A, none, C.
    for (auto& heading : shared) {
        for (const auto& other : series) {
            const auto theirs = NumericHeadings(other.header);
            if (std::find(theirs.begin(), theirs.end(), heading) == theirs.end()) heading.reset();
        }
    }
    return shared;
}

std::variant<SelectPlan, CommandResult> PlanAcrossSeries(const console::CatalogDir& catalog,
                                                         const Request& request,
                                                         const InquiryRanges& ranges) {
    auto fitting = FittingSeries(catalog, request.mechanical);
    if (auto* failure = std::get_if<CommandResult>(&fitting)) return std::move(*failure);
    SelectPlan plan;
    for (auto& header : std::get<std::vector<SeriesHeader>>(fitting)) {
        PlannedSeries series = Planned(std::move(header));
        if (!FitForm(series.form, ranges)) continue;
        // Placed only once the ranges fit, so that a series passed over adds no columns to the
        // list.
        series.place = plan.columns.Place(series.header);
        plan.series.push_back(std::move(series));
    }
    // Tested before SharedHeadings, which reads the front series.
    if (plan.series.empty()) {
        const std::string given = CharacteristicsText(request.mechanical);
        return NothingFound("the ranges lie outside the limits of every series" +
                            (given.empty() ? std::string() : " that is " + given));
    }
    plan.sortable = SharedHeadings(plan.series);
    return plan;
}

// The first numeric column of a series with the heading.
int ColumnWithHeading(const SeriesHeader& header, const std::optional<std::string>& heading) {
    const auto headings = NumericHeadings(header);
    const auto at = std::find(headings.begin(), headings.end(), heading);
    // Columns count from 1, as 0 stands for no sort: a heading at offset 2 is column 3. It must be
    // one that SharedHeadings kept, since one not found would give a number past the last column.
    return static_cast<int>(at - headings.begin()) + 1;
}

// Why a name is not a column of the plan's sort, with those it may name.
std::string SortRefused(const SelectPlan& plan, const std::string& name) {
    std::string list;
    if (plan.oneSeries) {
        // Numbers are listed for one series only; across several, the same number can mean
        // different headings, so the list below has headings alone and skips the blanked ones.
        for (int c = 1; c <= selection::kNumericColumns; ++c) {
            list += (c == 1 ? "" : ", ") + std::to_string(c) + " " + *plan.sortable[c];
        }
        return "--sort=" + name + " does not name one numeric column of " +
               plan.series.front().code + " (" + list + ")";
    }
    for (const auto& heading : plan.sortable) {
        if (heading) list += (list.empty() ? "" : ", ") + *heading;
    }
    return "--sort=" + name + " is not a heading that every series searched has (" +
           (list.empty() ? std::string("they share none") : list) + ")";
}

}  // namespace

std::variant<SelectPlan, CommandResult> PlanSelect(const console::CatalogDir& catalog,
                                                   const Request& request,
                                                   const InquiryRanges& ranges) {
    if (!request.code.empty()) return PlanOneSeries(catalog, request, ranges);
    return PlanAcrossSeries(catalog, request, ranges);
}

std::optional<CommandResult> PlanSort(SelectPlan& plan, const std::vector<std::string>& sort) {
    auto sorting = SortParameters(plan.sortable, sort,
                                  [&](const std::string& name) { return SortRefused(plan, name); });
    if (auto* failure = std::get_if<CommandResult>(&sorting)) return std::move(*failure);
    const auto sortBy = std::get<std::array<int, 2>>(sorting);
    // With no sort, sortColumns stay 0, and WriteList then writes the parts as each search gives
    // them, holding none.
    if (sortBy[0] == 0) return std::nullopt;
    for (auto& series : plan.series) {
        // One series sorts by the columns named, even where two have one heading.
        for (std::size_t k = 0; k < 2; ++k) {
            // sortBy counts in the first series' order, so another series needs its own number:
            // the heading in column 3 of the first may be column 1 here.
            series.sortColumns[k] =
                plan.oneSeries ? sortBy[k]
                               : ColumnWithHeading(series.header, plan.sortable[sortBy[k]]);
        }
    }
    return std::nullopt;
}

std::optional<CommandResult> OpenDataFiles(const console::CatalogDir& catalog, SelectPlan& plan) {
    for (auto& series : plan.series) {
        const std::string& code = series.header.MechanicalCode;
        // The file stays open in the plan until Search has used it and resets it.
        series.file = selection::SeriesDataFile::Open(catalog, code);
        if (!series.file) {
            return CatalogFailure(catalog, selection::SeriesDataFileName(code),
                                  shell::kNotFoundProblem);
        }
        if (series.file->RecordCount() == 0) {
            return CatalogFailure(
                catalog, selection::SeriesDataFileName(code),
                selection::SearchProblemText(selection::SearchProblem::kNoRecord));
        }
    }
    return std::nullopt;
}

}  // namespace kestravon::query

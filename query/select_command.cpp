// select: the ranges put into the electrical form of each series searched as the user
// types them, and the screens' search and sort, in three steps: the plan (the series, the
// list's columns, the sort, the files: select_plan.h), each series' search, and the
// list's lines (series_lines.h) through the writer. With --code, the one series as its
// screen lists it; with characteristics (some or none), every series that fits them in
// one list.

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "console/heap_budget.h"
#include "query/commands.h"
#include "query/inquiry_ranges.h"
#include "query/select_plan.h"
#include "query/series_lines.h"
#include "selection/family_search.h"
#include "selection/found_parts.h"
#include "selection/mechanical_code.h"
#include "selection/resistance_expansion.h"
#include "selection/result_sorting.h"
#include "selection/series_files.h"

namespace kestravon::query {

namespace {

using selection::InquiryForm;

constexpr std::string_view kLowMemoryText = "memory ran short: not every part is listed";

// One series' search as the screens run it: the families it keeps, and their parts when
// they are held for a sort, until released.
struct SeriesSearch {
    InquiryForm form;  // as the search left it: widened, when it was
    bool wasWidened = false;
    std::vector<selection::FamilyBytes> families;
    bool lowMemory = false;
    console::HeapBudget heap;
    selection::InquiryState state;

    ~SeriesSearch() { selection::ReleaseFoundParts(heap, state); }
};

// What a series gave: its parts, and the ranges its search widened to.
struct SeriesOutcome {
    long long parts = 0;
    std::optional<WidenedRanges> widened;
};

// "nothing lay within the ranges: widened to tolerance 9.5..20.5 %, tempco 126.7..273.3
// ppm/°C".
std::string WidenedText(const WidenedRanges& widened) {
    std::string text = "nothing lay within the ranges: widened to";
    for (std::size_t k = 0; k < widened.size(); ++k) {
        const auto& range = widened[k];
        text += std::string(k == 0 ? " " : ", ") + std::string(range.option) + " " +
                range.min.ToDecimalText() + ".." + range.max.ToDecimalText() +
                (range.unit.empty() ? "" : " " + range.unit);
    }
    return text;
}

Record SeriesRecordOf(const PlannedSeries& series, const SeriesOutcome& outcome) {
    Record record{TextField("code", series.code), CountField("parts", outcome.parts)};
    if (outcome.widened) {
        for (const auto& range : *outcome.widened) {
            const std::string name = "widened." + std::string(range.option);
            record.push_back(NumberField(name + ".min", range.min));
            record.push_back(NumberField(name + ".max", range.max));
        }
    }
    return record;
}

// The series' search as the screens run it, from the form of the plan; the failure when
// its data file cannot be read.
std::optional<CommandResult> Search(const console::CatalogDir& catalog, PlannedSeries& series,
                                    SeriesSearch& run) {
    run.form = series.form;
    auto found =
        selection::FindFamilies(*series.file, run.form, [&](double) { run.wasWidened = true; });
    series.file.reset();
    if (found.problem != selection::SearchProblem::kNone) {
        return CatalogFailure(catalog, selection::SeriesDataFileName(series.header.MechanicalCode),
                              selection::SearchProblemText(found.problem));
    }
    run.families = std::move(found.families);
    return std::nullopt;
}

// A part held for a sort, with the series (its place in the plan) it is of.
using HeldPart = std::pair<std::size_t, selection::PartRecord>;

// F5 on the list: the screen's own order, ties and all, over every part held, each by
// the columns of its series.
void WriteSorted(const std::vector<HeldPart>& held, const SelectPlan& plan, SelectLines& lines) {
    std::vector<selection::SortKey> keys;
    keys.reserve(held.size());
    for (std::size_t n = 0; n < held.size(); ++n) {
        const auto& [s, part] = held[n];
        const auto& columns = plan.series[s].sortColumns;
        keys.push_back({part.Value(columns[0]).ToDouble(), part.Value(columns[1]).ToDouble(),
                        static_cast<int>(n)});
    }
    selection::SortKeysInListOrder(keys);
    const HeldPart* before = nullptr;
    for (const auto& key : keys) {
        const HeldPart& part = held[static_cast<std::size_t>(key.part)];
        lines.Of(part.first)
            .WritePart(part.second,
                       before && before->first == part.first ? &before->second : nullptr);
        before = &part;
    }
}

// The parts of every series of the plan through the writer, and what each series gave.
// Without a sort, each series' parts are written as its search gives them, none held; a
// sort needs every part at once.
std::variant<std::vector<SeriesOutcome>, CommandResult> WriteList(
    SelectPlan& plan, const console::CatalogDir& catalog, ResultWriter& writer) {
    SelectLines lines(writer, plan);
    const bool sorted = plan.series.front().sortColumns[0] != 0;
    std::vector<SeriesOutcome> outcomes(plan.series.size());
    std::vector<HeldPart> held;
    for (std::size_t s = 0; s < plan.series.size(); ++s) {
        PlannedSeries& series = plan.series[s];
        SeriesSearch run;
        if (auto failure = Search(catalog, series, run)) return std::move(*failure);
        // A notice is the series' own when the list has several.
        const std::string from = plan.oneSeries ? "" : series.code + ": ";
        if (run.wasWidened) {
            outcomes[s].widened = WidenedRangesOf(run.form, series.header);
            writer.Notice(from + WidenedText(*outcomes[s].widened));
        }
        if (!sorted) {
            outcomes[s].parts = lines.Of(s).WriteFamilies(run.families, run.form);
            continue;
        }
        run.lowMemory = selection::ExpandResistances(run.families, run.form, run.heap, run.state);
        if (run.lowMemory) writer.Notice(from + std::string(kLowMemoryText));
        outcomes[s].parts = static_cast<long long>(run.state.FoundParts.size());
        for (auto& part : run.state.FoundParts) held.emplace_back(s, std::move(part));
    }
    if (sorted) WriteSorted(held, plan, lines);
    return outcomes;
}

}  // namespace

CommandResult RunSelect(const console::CatalogDir& catalog, const Request& request,
                        ResultWriter& writer) {
    auto ranges = ReadRanges(request);
    if (auto* error = std::get_if<std::string>(&ranges)) return UsageFailure(std::move(*error));
    auto planned = PlanSelect(catalog, request, std::get<InquiryRanges>(ranges));
    NoticeCutShort(catalog, selection::kSeriesIndexName, selection::SeriesHeader::kSize, writer);
    // Every document of select has its series, none when nothing fits.
    std::vector<Record> seriesRecords;
    const auto finish = [&](CommandResult result) {
        writer.AddSection("series", std::move(seriesRecords));
        return result;
    };
    if (auto* failure = std::get_if<CommandResult>(&planned)) return finish(std::move(*failure));
    SelectPlan& plan = std::get<SelectPlan>(planned);
    if (auto failure = PlanSort(plan, request.sort)) return finish(std::move(*failure));
    if (auto failure = OpenDataFiles(catalog, plan)) return finish(std::move(*failure));
    for (const auto& series : plan.series) {
        NoticeCutShort(catalog, selection::SeriesDataFileName(series.header.MechanicalCode),
                       selection::PartRecord::kSize, writer);
    }
    auto written = WriteList(plan, catalog, writer);
    if (auto* failure = std::get_if<CommandResult>(&written)) return finish(std::move(*failure));
    const auto& outcomes = std::get<std::vector<SeriesOutcome>>(written);
    for (std::size_t s = 0; s < plan.series.size(); ++s) {
        seriesRecords.push_back(SeriesRecordOf(plan.series[s], outcomes[s]));
    }
    if (writer.RecordCount() == 0) {
        return finish(NothingFound(plan.oneSeries ? "no part of " + plan.series.front().code +
                                                        " lies within the ranges"
                                                  : std::string("no part lies within the ranges")));
    }
    return finish({});
}

}  // namespace kestravon::query

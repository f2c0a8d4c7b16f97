// select: the series picked from the mechanical inquiry's own table of codes, the ranges
// put into the electrical form as the user types them, and the screens' search and sort.

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <variant>
#include <vector>

#include "console/cp437.h"
#include "console/heap_budget.h"
#include "query/commands.h"
#include "selection/found_parts.h"
#include "selection/inquiry_form.h"
#include "selection/mechanical_code.h"
#include "selection/mechanical_inquiry.h"
#include "selection/parametric_search.h"
#include "selection/result_sorting.h"
#include "selection/results_list.h"
#include "selection/series_files.h"
#include "shell/startup_files.h"
#include "tools/quantity.h"

namespace kestravon::query {

namespace {

using selection::InquiryForm;
using selection::kMechanicalCodeLength;
using selection::SeriesHeader;

// The form's rows and the result columns they stand for.
struct FormRow {
    int row;
    int column;
    std::string_view option;
    std::optional<RangeText> Request::*range;
};
constexpr std::array kFormRows{
    FormRow{1, 4, "resistance", &Request::resistance},
    FormRow{2, 5, "tolerance", &Request::tolerance},
    FormRow{3, 3, "tempco", &Request::tempco},
};

CommandResult usage(std::string message) {
    return CommandResult{kExitUsage, {}, "kestravon-query: " + std::move(message)};
}
CommandResult nothing(std::string message) {
    return CommandResult{kExitNothing, {}, "kestravon-query: " + std::move(message)};
}

std::string utf8(std::string_view cp437) { return console::cp437ToUtf8(cp437); }

std::string givenText(const Request& request) {
    std::string text;
    for (int position = 1; position <= kMechanicalCodeLength; ++position) {
        const char letter = request.mechanical[static_cast<std::size_t>(position - 1)];
        if (letter == 0) continue;
        text += (text.empty() ? "" : ", ") +
                std::string(selection::mechanicalCharacteristic(position).name) + " " +
                utf8(selection::mechanicalLetterMeaning(position, letter));
    }
    return text;
}

bool agrees(std::string_view code, const Request& request) {
    for (std::size_t i = 0; i < request.mechanical.size(); ++i) {
        const char letter = request.mechanical[i];
        if (letter != 0 && (i >= code.size() || code[i] != letter)) return false;
    }
    return true;
}

// The series the characteristics leave among those the mechanical inquiry offers; the
// whole --code is taken as given, as the form opens any code.
std::variant<std::string, CommandResult> chooseSeries(const console::CatalogDir& catalog,
                                                      const Request& request) {
    if (!request.code.empty()) return request.code;
    selection::MechanicalState state;
    if (const std::string problem = selection::LoadMechanicalCodes(catalog, state);
        !problem.empty()) {
        return catalogFailure(catalog, selection::kSeriesIndexName, problem);
    }
    std::vector<std::string> fitting;
    for (const auto& code : state.MechanicalCodes) {
        // A code with an upper-case X is never the inquiry's result.
        if (!selection::hasUpperX(code) && agrees(code, request)) fitting.push_back(code);
    }
    const std::string given = givenText(request);
    if (fitting.empty()) return nothing("no series is " + given);
    if (fitting.size() == 1) return fitting.front();
    std::string list;
    for (const auto& code : fitting) list += (list.empty() ? "" : " ") + utf8(code);
    return usage((given.empty() ? "every series" : given) + " fits " +
                 std::to_string(fitting.size()) + " series (" + list +
                 "): give more characteristics or --code");
}

std::string limitsText(const InquiryForm& form, int row, bool ohms, const std::string& unit) {
    return tools::formatQuantity(form.catalogMin(row), ohms) + ".." +
           tools::formatQuantity(form.catalogMax(row), ohms) +
           (ohms || unit.empty() ? "" : " " + unit);
}

// One row of the form from a range as written, as the form takes typed values: an end
// left out keeps the series' limit, a value outside the limits is refused (with the
// limits, where the form drops it silently), a minimum above the maximum is exchanged.
std::string fillRow(InquiryForm& form, const SeriesHeader& header, const FormRow& row,
                    const RangeText& range) {
    const bool ohms = row.column == 4;
    const std::string unit = utf8(header.heading2(row.column));
    std::array<selection::Real6, 2> ends{form.catalogMin(row.row), form.catalogMax(row.row)};
    const std::array<const std::string*, 2> texts{&range.min, &range.max};
    for (std::size_t e = 0; e < 2; ++e) {
        if (texts[e]->empty()) continue;
        const auto value = tools::parseQuantity(*texts[e], ohms ? "ohms" : unit);
        const std::string option = "--" + std::string(row.option) + "=" + *texts[e];
        if (!value.value) return option + ": " + value.error;
        if (*value.value < form.catalogMin(row.row) || *value.value > form.catalogMax(row.row)) {
            return option + " is outside the series' " + limitsText(form, row.row, ohms, unit);
        }
        ends[e] = *value.value;
    }
    if (ends[0] > ends[1]) std::swap(ends[0], ends[1]);
    form.inquiryMin(row.row) = ends[0];
    form.inquiryMax(row.row) = ends[1];
    return {};
}

// A sort parameter: one of the five numeric columns, by number or by the start of its
// heading.
std::optional<int> sortColumn(const SeriesHeader& header, std::string_view name) {
    if (name.size() == 1 && name[0] >= '1' && name[0] <= '5') return name[0] - '0';
    std::optional<int> found;
    for (int c = 1; c <= selection::kNumericColumns; ++c) {
        std::string heading = utf8(header.heading1(c));
        if (heading.size() < name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i) {
            same = std::tolower(static_cast<unsigned char>(heading[i])) ==
                   std::tolower(static_cast<unsigned char>(name[i]));
        }
        if (!same) continue;
        if (heading.size() == name.size()) return c;
        if (found) return std::nullopt;
        found = c;
    }
    return found;
}

std::string numericHeadings(const SeriesHeader& header) {
    std::string text;
    for (int c = 1; c <= selection::kNumericColumns; ++c)
        text += (c == 1 ? "" : ", ") + std::to_string(c) + " " + utf8(header.heading1(c));
    return text;
}

bool isNone(std::string_view name) {
    constexpr std::string_view kNone = "none";
    return std::equal(name.begin(), name.end(), kNone.begin(), kNone.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

// --sort as the two menus take it: the first parameter, then one of the others or NONE
// (left out, or named), which sorts by the first alone. {0, 0}: no sort.
std::variant<std::array<int, 2>, CommandResult> sortKeys(const SeriesHeader& header,
                                                         const std::string& code,
                                                         const std::vector<std::string>& sort) {
    std::array<int, 2> keys{0, 0};
    if (sort.empty()) return keys;
    const auto column = [&](const std::string& name) -> std::variant<int, CommandResult> {
        if (const auto c = sortColumn(header, name)) return *c;
        return usage("--sort=" + name + " does not name one numeric column of " + code + " (" +
                     numericHeadings(header) + ")");
    };
    auto first = column(sort[0]);
    if (auto* failure = std::get_if<CommandResult>(&first)) return std::move(*failure);
    keys[0] = std::get<int>(first);
    if (sort.size() < 2 || isNone(sort[1])) {
        keys[1] = selection::secondSortKey(keys[0], selection::kSortNonePosition);
        return keys;
    }
    auto second = column(sort[1]);
    if (auto* failure = std::get_if<CommandResult>(&second)) return std::move(*failure);
    keys[1] = std::get<int>(second);
    if (keys[1] == keys[0]) {
        return usage("--sort=" + sort[0] + "," + sort[1] +
                     ": the second parameter is another column, or NONE");
    }
    return keys;
}

std::string widenedText(const InquiryForm& form, const SeriesHeader& header) {
    std::string text = "nothing lay within the ranges: widened to";
    for (const auto& row : {kFormRows[1], kFormRows[2]}) {
        text += " " + std::string(row.option) + " " + form.inquiryMin(row.row).toDecimalText() +
                ".." + form.inquiryMax(row.row).toDecimalText();
        const std::string unit = utf8(header.heading2(row.column));
        if (!unit.empty()) text += " " + unit;
        if (row.row == 2) text += ",";
    }
    return text;
}

}  // namespace

CommandResult runSelect(const console::CatalogDir& catalog, const Request& request) {
    auto choice = chooseSeries(catalog, request);
    if (auto* failure = std::get_if<CommandResult>(&choice)) return std::move(*failure);
    const std::string code = std::get<std::string>(choice);

    const auto header = selection::findSeriesHeader(catalog, code);
    if (!header)
        return catalogFailure(catalog, selection::kSeriesIndexName, selection::kNoSeriesProblem);
    if (header->MechanicalCode != code) return nothing("no series " + code);
    InquiryForm form = selection::openInquiryForm(*header);
    for (const auto& row : kFormRows) {
        if (const auto& range = request.*row.range) {
            if (std::string error = fillRow(form, *header, row, *range); !error.empty())
                return usage(error);
        }
    }
    auto sorting = sortKeys(*header, code, request.sort);
    if (auto* failure = std::get_if<CommandResult>(&sorting)) return std::move(*failure);
    const auto sortBy = std::get<std::array<int, 2>>(sorting);

    auto file = selection::SeriesDataFile::open(catalog, code);
    const std::string fileName = selection::seriesDataFileName(code);
    if (!file) return catalogFailure(catalog, fileName, shell::kNotFoundProblem);
    console::HeapBudget heap;
    selection::InquiryState state;
    InquiryForm widened = form;
    bool wasWidened = false;
    const auto outcome = selection::searchParts(*file, form, heap, state, [&](double d) {
        selection::WidenLimits(widened, d);
        wasWidened = true;
    });
    if (outcome.problem != selection::SearchProblem::kNone) {
        return catalogFailure(catalog, fileName, selection::searchProblemText(outcome.problem));
    }
    // F5 on the list: the screen's own order, ties and all.
    if (sortBy[0] != 0) selection::sortFoundParts(state, sortBy[0], sortBy[1]);

    CommandResult result;
    auto& table = result.table;
    table.columns = {"part_number"};
    for (int c = 1; c <= selection::kTextColumns; ++c) {
        const std::string unit = utf8(header->heading2(c));
        table.columns.push_back(utf8(header->heading1(c)) +
                                (unit.empty() ? "" : " (" + unit + ")"));
    }
    if (wasWidened) table.notices.push_back(widenedText(widened, *header));
    if (outcome.lowMemory) table.notices.push_back("memory ran short: not every part is listed");
    for (const auto& part : state.FoundParts) {
        std::vector<std::string> row{utf8(part.ModelNumber)};
        for (int c = 1; c <= selection::kTextColumns; ++c)
            row.push_back(utf8(selection::resultCellText(*header, part, c)));
        table.rows.push_back(std::move(row));
    }
    selection::releaseFoundParts(heap, state);
    if (table.rows.empty()) return nothing("no part of " + code + " lies within the ranges");
    return result;
}

}  // namespace kestravon::query

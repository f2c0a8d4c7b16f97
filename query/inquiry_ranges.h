#pragma once
// The ranges of select as the electrical form's three rows take them: each end read once
// as engineers write it, then put into one series' form, either as the form takes a typed
// value (refused outside the series' limits) or, searching several series, cut to the
// limits of each (a series whose limits the range misses holds no part within it).

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "console/one_based.h"
#include "query/command_line.h"
#include "selection/family_search.h"
#include "selection/form_rows.h"
#include "selection/inquiry_state.h"
#include "selection/real6.h"

namespace kestravon::query {

struct RangeEnd {
    std::string text;  // as given
    selection::Real6 value;
};
// The ends given for each row; an end left out is nullopt (the series' own limit).
struct InquiryRanges {
    console::OneBasedArray<std::optional<RangeEnd>, selection::kFormRowCount> min;  // by row
    console::OneBasedArray<std::optional<RangeEnd>, selection::kFormRowCount> max;
};

// Every end read; the message names the option, the text and what was expected. A range
// whose low end lies above its high end is refused.
std::variant<InquiryRanges, std::string> ReadRanges(const Request& request);

// Into the form of one series as the form takes typed values: an end left out keeps the
// series' limit, a value outside the limits is refused (with the limits, where the form
// drops it silently). The message when refused.
std::string FillForm(selection::InquiryForm& form, const selection::SeriesHeader& header,
                     const InquiryRanges& ranges);

// The same, each row cut to the series' limits; false when a row's range and the
// series' limits have no value in common.
bool FitForm(selection::InquiryForm& form, const InquiryRanges& ranges);

// The tolerance and temperature coefficient ranges that a search widened to, as they are
// told: each end at one decimal more than the series shows, rounded inward, so that the
// values of the catalog's precision within are those searched, and a tolerance from 0 at
// least (the widening takes its lower end below 0, where no tolerance lies).
struct ReportedRange {
    std::string_view option;  // tolerance, tempco
    selection::Real6 min;
    selection::Real6 max;
    std::string unit;  // the series' unit
};
using WidenedRanges = std::array<ReportedRange, selection::kWidenedRows.size()>;
WidenedRanges WidenedRangesOf(const selection::InquiryForm& form,
                              const selection::SeriesHeader& header);

// "10..2M" (ohms), "5..20 %": a row's limits as the ranges are written.
std::string LimitsText(const selection::Real6& min, const selection::Real6& max, bool ohms,
                       const std::string& unit);

}  // namespace kestravon::query

/*
 * Turns the range texts of a request into numbers and puts them into the inquiry form of a series.
 * Reading comes first and happens once; the result can then be applied to many forms, strictly by
 * FillForm or by trimming with FitForm. Both leave a row with no range untouched, and both may
 * already have written earlier rows when they report failure.
 */
#include "query/inquiry_ranges.h"

#include <algorithm>

#include "query/commands.h"
#include "selection/part_record.h"
#include "sources/quantity.h"

namespace kestravon::query {

namespace {

using selection::Real6;

constexpr std::size_t kMinEnd = 0;
constexpr std::size_t kMaxEnd = 1;

bool Given(const InquiryRanges& ranges, const FormRow& row) {
    return ranges.min[row.row] || ranges.max[row.row];
}

}  // namespace

std::string LimitsText(const Real6& min, const Real6& max, bool ohms, const std::string& unit) {
    return sources::FormatQuantity(min, ohms) + ".." + sources::FormatQuantity(max, ohms) +
           (ohms || unit.empty() ? "" : " " + unit);
}

std::variant<InquiryRanges, std::string> ReadRanges(const Request& request) {
    InquiryRanges ranges;
    for (const auto& row : kFormRows) {
        const auto& range = request.*row.range;
        if (!range) continue;
        const std::array<const std::string*, 2> texts{&range->min, &range->max};
        for (std::size_t e : {kMinEnd, kMaxEnd}) {
            if (texts[e]->empty()) continue;
            const auto value = sources::ParseQuantity(*texts[e], row.unit);
            // The first end that cannot be read stops the work, and its message takes the place of
            // the ranges.
            if (!value.value) {
                return "--" + std::string(row.option) + "=" + *texts[e] + ": " + value.error;
            }
            (e == kMinEnd ? ranges.min : ranges.max)[row.row] = RangeEnd{*texts[e], *value.value};
        }
    }
    return ranges;
}

std::string FillForm(selection::InquiryForm& form, const selection::SeriesHeader& header,
                     const InquiryRanges& ranges) {
    for (const auto& row : kFormRows) {
        if (!Given(ranges, row)) continue;
        const int k = row.row;
        // Starting from the limits lets an end left out keep its limit.
        std::array<Real6, 2> ends{form.CatalogMin[k], form.CatalogMax[k]};
        for (std::size_t e : {kMinEnd, kMaxEnd}) {
            const auto& end = (e == kMinEnd ? ranges.min : ranges.max)[row.row];
            if (!end) continue;
            if (end->value < form.CatalogMin[k] || end->value > form.CatalogMax[k]) {
                const bool ohms = row.column == selection::PartRecord::kAvailabilityColumn;
                return "--" + std::string(row.option) + "=" + end->text +
                       " is outside the series' " +
                       LimitsText(form.CatalogMin[k], form.CatalogMax[k], ohms,
                                  ShownText(header.Heading2(row.column)));
            }
            ends[e] = end->value;
        }
        // Only two given ends can be crossed here, since a single one has passed the limit check:
        // "100K..10K" becomes 10K to 100K.
        if (ends[0] > ends[1]) std::swap(ends[0], ends[1]);
        form.InquiryMin[k] = ends[0];
        form.InquiryMax[k] = ends[1];
    }
    return {};
}

bool FitForm(selection::InquiryForm& form, const InquiryRanges& ranges) {
    for (const auto& row : kFormRows) {
        if (!Given(ranges, row)) continue;
        const int k = row.row;
        const auto& min = ranges.min[row.row];
        const auto& max = ranges.max[row.row];
        Real6 lo = min ? min->value : form.CatalogMin[k];
        Real6 hi = max ? max->value : form.CatalogMax[k];
        // Two ends given the wrong way round are exchanged, as the form does; an end left
        // out is the series' limit, which the other end may lie beyond.
        if (min && max && lo > hi) std::swap(lo, hi);
        // With limits 10 to 1M, "2M.." gives lo 2M and hi 1M and is rejected here. Exchanging
        // those ends would make it 1M to 2M, which wrongly touches the limit.
        if (hi < form.CatalogMin[k] || lo > form.CatalogMax[k]) return false;
        // The overlap is what remains: "1..47K" against 10 to 1M becomes 10 to 47K.
        form.InquiryMin[k] = std::max(lo, form.CatalogMin[k]);
        form.InquiryMax[k] = std::min(hi, form.CatalogMax[k]);
    }
    return true;
}

}  // namespace kestravon::query

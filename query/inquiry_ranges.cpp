/*
 * Turns the range texts of a request into the ends of a series' inquiry form. ReadRanges parses
 * them once into InquiryRanges, without a series; FillForm or FitForm then puts that result into a
 * form whose catalog limits are already set, the first refusing an end outside them and the second
 * cutting it to them. WidenedRangesOf goes the other way and reads the form's inquiry ends back
 * for reporting. Rows without a given end are left alone by both filling functions.
 */
#include "query/inquiry_ranges.h"

#include <algorithm>
#include <cmath>

#include "query/commands.h"
#include "sources/quantity.h"

namespace kestravon::query {

namespace {

using selection::FormRow;
using selection::kFormRows;
using selection::Real6;

constexpr std::size_t kMinEnd = 0;
constexpr std::size_t kMaxEnd = 1;

bool Given(const InquiryRanges& ranges, const FormRow& row) {
    return ranges.min[row.row] || ranges.max[row.row];
}

// An end at so many decimals, up (toward the range's inside from below) or down.
double Rounded(double value, int decimals, bool up) {
    // The slack absorbs binary rounding in the product: 4.95 at two decimals may scale to a hair
    // above 495, and a bare ceil would then report 4.96. Taking 1e-7 off first keeps it at 495, so
    // the end stays 4.95.
    const double scale = std::pow(10.0, decimals);
    // A hair of slack, so that an end already at those decimals stays where it is.
    const double scaled = value * scale;
    return (up ? std::ceil(scaled - 1e-7) : std::floor(scaled + 1e-7)) / scale;
}

}  // namespace

std::string LimitsText(const Real6& min, const Real6& max, bool ohms, const std::string& unit) {
    // Resistances carry no unit here even when one is passed, as the ohms form of FormatQuantity
    // stands by itself.
    return sources::FormatQuantity(min, ohms) + ".." + sources::FormatQuantity(max, ohms) +
           (ohms || unit.empty() ? "" : " " + unit);
}

std::variant<InquiryRanges, std::string> ReadRanges(const Request& request) {
    InquiryRanges ranges;
    for (const auto& row : kFormRows) {
        const auto& range = request.ranges[row.row];
        if (!range) continue;
        const std::array<const std::string*, 2> texts{&range->min, &range->max};
        for (std::size_t e : {kMinEnd, kMaxEnd}) {
            // An empty text is an end left open, as in a range with only its upper end; it stays
            // nullopt, and the series' limit takes its place later.
            if (texts[e]->empty()) continue;
            const auto value = sources::ParseQuantity(*texts[e], Cp437Glyphs(row.unit));
            if (!value.value) {
                return "--" + std::string(row.option) + "=" + *texts[e] + ": " + value.error;
            }
            (e == kMinEnd ? ranges.min : ranges.max)[row.row] = RangeEnd{*texts[e], *value.value};
        }
        // Ends the wrong way round are a slip a script should hear of, not an answer to a
        // question it did not ask.
        const auto& min = ranges.min[row.row];
        const auto& max = ranges.max[row.row];
        // Compared as parsed values, not as texts, and only when both ends were given. Equal ends
        // pass, so a range may be a single value.
        if (min && max && min->value > max->value) {
            return "--" + std::string(row.option) + "=" + range->text +
                   " runs from high to low: write " + max->text + ".." + min->text;
        }
    }
    return ranges;
}

std::string FillForm(selection::InquiryForm& form, const selection::SeriesHeader& header,
                     const InquiryRanges& ranges) {
    for (const auto& row : kFormRows) {
        if (!Given(ranges, row)) continue;
        const int k = row.row;
        // Starting from the catalog limits means that an end not given keeps the series' own
        // limit.
        std::array<Real6, 2> ends{form.CatalogMin[k], form.CatalogMax[k]};
        for (std::size_t e : {kMinEnd, kMaxEnd}) {
            const auto& end = (e == kMinEnd ? ranges.min : ranges.max)[row.row];
            if (!end) continue;
            // The limits themselves are accepted. A refusal returns before this row is stored, but
            // rows handled earlier in the loop already hold their new ends.
            if (end->value < form.CatalogMin[k] || end->value > form.CatalogMax[k]) {
                const bool ohms = row.row == selection::kResistanceRow;
                return "--" + std::string(row.option) + "=" + end->text +
                       " is outside the series' " +
                       LimitsText(form.CatalogMin[k], form.CatalogMax[k], ohms,
                                  Cp437Glyphs(header.Heading2(row.column)));
            }
            ends[e] = end->value;
        }
        form.InquiryMin[k] = ends[0];
        form.InquiryMax[k] = ends[1];
    }
    return {};
}

WidenedRanges WidenedRangesOf(const selection::InquiryForm& form,
                              const selection::SeriesHeader& header) {
    WidenedRanges widened;
    for (std::size_t k = 0; k < widened.size(); ++k) {
        const FormRow& row = kFormRows[selection::kWidenedRows[k]];
        const Real6& min = form.InquiryMin[row.row];
        const Real6& max = form.InquiryMax[row.row];
        // One decimal more than the series shows, with the shown count capped at 10, so the scale
        // in Rounded never exceeds 10 to the 11th.
        const int decimals = std::min<int>(header.Decimals(row.column), 10) + 1;
        double lo = Rounded(min.ToDouble(), decimals, true);
        // Both ends move inward: at two decimals 1.234..5.678 becomes 1.24..5.67. A narrow range
        // can cross over that way, as 1.231..1.234 becomes 1.24..1.23, and is then reported with
        // its unrounded ends.
        double hi = Rounded(max.ToDouble(), decimals, false);
        if (row.row == selection::kToleranceRow) lo = std::max(lo, 0.0);
        // A range narrower than the decimals: its ends as they are.
        widened[k] =
            lo <= hi
                ? ReportedRange{row.option, Real6::FromDouble(lo), Real6::FromDouble(hi),
                                Cp437Glyphs(header.Heading2(row.column))}
                : ReportedRange{row.option, min, max, Cp437Glyphs(header.Heading2(row.column))};
    }
    return widened;
}

bool FitForm(selection::InquiryForm& form, const InquiryRanges& ranges) {
    for (const auto& row : kFormRows) {
        if (!Given(ranges, row)) continue;
        const int k = row.row;
        const auto& min = ranges.min[row.row];
        const auto& max = ranges.max[row.row];
        // An end left out is the series' limit, which the other end may lie beyond.
        const Real6 lo = min ? min->value : form.CatalogMin[k];
        const Real6 hi = max ? max->value : form.CatalogMax[k];
        // This must come before the cutting below, which would otherwise store an inverted range:
        // with limits 10..100 and only a low end of 200, lo is 200 and hi is 100. Touching a limit
        // counts as common ground, so a low end of exactly 100 passes and leaves 100..100.
        if (hi < form.CatalogMin[k] || lo > form.CatalogMax[k]) return false;
        form.InquiryMin[k] = std::max(lo, form.CatalogMin[k]);
        form.InquiryMax[k] = std::min(hi, form.CatalogMax[k]);
    }
    return true;
}

}  // namespace kestravon::query

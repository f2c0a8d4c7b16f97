/*
 * Converts between the numbers people write in the catalog sources and Real6 values, and between
 * lists of standard ohm values and masks. parseQuantity splits a text into number, K or M and
 * unit; parseAvailability uses it for each value or range end and marks the standard values found
 * in one mask. formatAvailability turns a mask back into such a list through formatQuantity. The
 * parsers return either a value with an empty error or no value with the reason.
 */
#include "tools/quantity.h"

#include <cctype>
#include <cmath>
#include <vector>

namespace kestravon::tools {

using selection::Real6;

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    // The cast is needed because tolower is undefined for a negative char, which a byte of UTF-8
    // text can be.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The unit may be any beginning of the column's unit, whatever the letter case: W and watt both
// fit Watts. An empty unit would fit too, so the caller tests for that first.
bool unitMatches(std::string_view unit, std::string_view columnUnit) {
    const std::string u = lower(unit);
    const std::string column = lower(trim(columnUnit));
    const bool ohmsColumn = column.rfind("ohm", 0) == 0 || column == "\xCE\xA9";  // "Ω"
    // The beginning rule alone would refuse Ω in a column named Ohms, and ohms in one named Ohm.
    if (ohmsColumn && (u == "\xCE\xA9" || u == "ohm" || u == "ohms")) return true;
    return !column.empty() && column.rfind(u, 0) == 0;
}

// Moves the decimal point of a plain number text by `places` to the right, as text.
std::string scaled(std::string_view number, int places) {
    // The exponent leaves the digits alone: 4.7 with 3 places becomes 4.7e3, with no
    // floating-point multiplication that could round.
    return std::string(number) + "e" + std::to_string(places);
}

}  // namespace

QuantityResult parseQuantity(std::string_view original, std::string_view columnUnit) {
    const std::string_view text = trim(original);
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    // One digit on either side of the point is enough, so 5. and .5 pass while a lone sign or
    // point does not.
    bool digits = false;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        ++i;
        digits = true;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            digits = true;
        }
    }
    if (!digits) return {std::nullopt, "\"" + std::string(text) + "\" is not a number"};
    const std::string_view number = text.substr(0, i);
    int places = 0;
    // The multiplier must follow the number directly; after a space, K is read as a unit. A small
    // m is no multiplier and also goes to the unit test.
    if (i < text.size() && (text[i] == 'K' || text[i] == 'k')) {
        places = 3;
        ++i;
    } else if (i < text.size() && text[i] == 'M') {
        places = 6;
        ++i;
    }
    const std::string_view unit = trim(text.substr(i));
    if (!unit.empty()) {
        if (trim(columnUnit).empty()) {
            return {std::nullopt, "\"" + std::string(text) + "\": the column has no unit"};
        }
        if (!unitMatches(unit, columnUnit)) {
            return {std::nullopt, "\"" + std::string(text) + "\": unit \"" + std::string(unit) +
                                      "\" is not the column's unit \"" +
                                      std::string(trim(columnUnit)) + "\""};
        }
    }
    const auto value = Real6::parseDecimal(places ? scaled(number, places) : std::string(number));
    // The scan above has already settled the form of the number, so a refusal here is put down to
    // its size.
    if (!value) return {std::nullopt, "\"" + std::string(text) + "\" is too large for the catalog"};
    return {value, {}};
}

std::string formatQuantity(const Real6& value, bool ohms) {
    std::string text = value.toDecimalText();
    // Fractions and negative numbers keep their plain form, since the steps below cut the text by
    // counting digits from the right.
    if (!ohms || text.find_first_of(".-") != std::string::npos) return text;
    // Whole numbers of ohms: 2000000 -> 2M, 4700 -> 4.7K.
    for (const auto& [zeros, suffix] : {std::pair{6, "M"}, std::pair{3, "K"}}) {
        if (text.size() <= static_cast<std::size_t>(zeros)) continue;
        std::string head = text.substr(0, text.size() - static_cast<std::size_t>(zeros));
        std::string tail = text.substr(text.size() - static_cast<std::size_t>(zeros));
        while (!tail.empty() && tail.back() == '0') tail.pop_back();
        // At most one digit may follow the point. 1250000 would need 1.25M, so M is passed over
        // and the K round gives 1250K.
        if (tail.size() > 1) continue;  // keep 1234567 as it is
        return head + (tail.empty() ? "" : "." + tail) + suffix;
    }
    return text;
}

std::string standardValueText(int j) {
    return formatQuantity(Real6::fromDouble(selection::standardOhms(j)), true);
}

AvailabilityResult parseAvailability(std::string_view original) {
    const std::string_view text = trim(original);
    if (text.empty()) return {Real6{}, {}};
    if (text.front() == '=') {
        const auto raw = Real6::parseDecimal(trim(text.substr(1)));
        if (!raw) return {std::nullopt, "\"" + std::string(text) + "\" is not a mask number"};
        return {raw, {}};
    }
    selection::AvailabilityMask mask = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t space = text.find_first_of(" \t", start);
        const std::string_view token = text.substr(
            start, space == std::string_view::npos ? std::string_view::npos : space - start);
        // Stepping past one separator leaves an empty token between two blanks, which the next
        // line skips.
        start = space == std::string_view::npos ? text.size() : space + 1;
        if (token.empty()) continue;
        // The search starts at the second character so that a leading minus stays a sign.
        const std::size_t dash = token.find('-', 1);
        if (dash != std::string_view::npos) {
            const auto lo = parseQuantity(token.substr(0, dash), "Ohms");
            const auto hi = parseQuantity(token.substr(dash + 1), "Ohms");
            if (!lo.value || !hi.value) {
                return {std::nullopt, "range \"" + std::string(token) +
                                          "\": " + (!lo.value ? lo.error : hi.error)};
            }
            if (*hi.value < *lo.value) {
                return {std::nullopt, "range \"" + std::string(token) + "\" runs backwards"};
            }
            bool any = false;
            for (int j = 1; j <= selection::kStandardValueCount; ++j) {
                const Real6 ohms = Real6::fromDouble(selection::standardOhms(j));
                // Both ends count and need not be standard values themselves: 15-60 takes 20 and
                // 50.
                if (!(ohms < *lo.value) && !(*hi.value < ohms)) {
                    mask = selection::maskWith(mask, j);
                    any = true;
                }
            }
            // A range such as 15-18, which falls between 10 and 20, is an error and not an empty
            // list.
            if (!any) {
                return {std::nullopt,
                        "range \"" + std::string(token) + "\" holds no standard value"};
            }
            continue;
        }
        const auto value = parseQuantity(token, "Ohms");
        if (!value.value) return {std::nullopt, value.error};
        const double ohms = value.value->toDouble();
        // Only a whole number within range can be cast; larger ones are no standard value.
        const bool whole = std::fabs(ohms) < 1e15 && ohms == std::trunc(ohms);
        const auto j =
            whole ? selection::standardIndexOfOhms(static_cast<std::int64_t>(ohms)) : std::nullopt;
        if (!j) {
            return {std::nullopt, "\"" + std::string(token) +
                                      "\" is not a standard value (10 20 50 100 200 500 1K 2K "
                                      "5K 10K 20K 25K 50K 100K 200K 250K 500K 1M 2M 5M)"};
        }
        mask = selection::maskWith(mask, *j);
    }
    return {selection::maskToReal6(mask), {}};
}

std::string formatAvailability(const Real6& maskValue) {
    if (!selection::isWholeMask(maskValue)) {
        return "=" + maskValue.toDecimalText();
    }
    const auto mask = selection::maskFromReal6(maskValue);
    std::vector<std::string> parts;
    int j = 1;
    // Walks the mask in runs: end stops at the last neighbour that is set, and the search goes on
    // after it. With nothing set, the text stays empty, which parseAvailability accepts.
    while (j <= selection::kStandardValueCount) {
        if (!selection::maskHas(mask, j)) {
            ++j;
            continue;
        }
        int end = j;
        while (end + 1 <= selection::kStandardValueCount && selection::maskHas(mask, end + 1))
            ++end;
        // Only three or more neighbours become a range: 100, 200 and 500 give 100-500, while 100
        // and 200 stay two entries.
        if (end - j >= 2) {
            parts.push_back(standardValueText(j) + "-" + standardValueText(end));
        } else {
            for (int k = j; k <= end; ++k) parts.push_back(standardValueText(k));
        }
        j = end + 1;
    }
    std::string text;
    for (const auto& part : parts) text += (text.empty() ? "" : " ") + part;
    return text;
}

}  // namespace kestravon::tools

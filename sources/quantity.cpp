/*
 * Reads quantities and availability lists from catalog text and writes them back in short form.
 * ParseQuantity splits a text into digits, prefix or exponent, and unit, and gathers the number as
 * decimal text with a power of ten, so that Real6 converts it once, at the end. The column's unit
 * decides which prefixes are allowed and how errors are worded. ParseAvailability uses it for
 * single values and range ends and builds a mask over the standard values, numbered from 1;
 * FormatAvailability goes the other way. Bad text gives a result with no value and a message.
 */
#include "sources/quantity.h"

#include <cctype>
#include <cmath>
#include <vector>

#include "console/text_helpers.h"

namespace kestravon::sources {

using selection::Real6;

namespace {

constexpr std::string_view kOmega = "\xCE\xA9";        // Greek capital omega
constexpr std::string_view kOhmSign = "\xE2\x84\xA6";  // the ohm sign
constexpr std::string_view kMicro = "\xC2\xB5";        // the micro sign
constexpr std::string_view kMu = "\xCE\xBC";           // Greek small mu

// What a column's unit allows in front of it.
enum class UnitKind {
    kOhms,   // k, K, M, and R as the decimal point of a letter code
    kRatio,  // % and ppm: no prefix at all
    kSi,     // watts, volts, amperes: k, K, M, m, u, micro
    kOther,  // any other unit, or none (counts, degrees): k, K, M
};

// Blanks around the column's unit and its case do not matter. Ohms and ppm are known by their
// beginning, so "ppm/K" is a ratio; the SI names must match whole, as a single "a" or "v" would
// begin many other units.
UnitKind UnitKindOf(std::string_view columnUnit) {
    const std::string unit = console::AsciiLower(console::TrimmedBlanks(columnUnit));
    if (unit.starts_with("ohm") || unit == kOmega || unit == kOhmSign) return UnitKind::kOhms;
    if (unit == "%" || unit.starts_with("ppm")) return UnitKind::kRatio;
    for (std::string_view si :
         {"w", "watt", "watts", "v", "volt", "volts", "a", "amp", "amps", "ampere", "amperes"}) {
        if (unit == si) return UnitKind::kSi;
    }
    return UnitKind::kOther;
}

bool UnitMatches(std::string_view unit, std::string_view columnUnit) {
    const std::string u = console::AsciiLower(unit);
    const std::string column = console::AsciiLower(console::TrimmedBlanks(columnUnit));
    // Either omega character or the word will do, however the column itself spells ohms; the
    // prefix match at the end could not pair "Ohms" with an omega.
    if (UnitKindOf(columnUnit) == UnitKind::kOhms &&
        (u == kOmega || u == kOhmSign || u == "ohm" || u == "ohms")) {
        return true;
    }
    // ppm per degree Celsius is ppm per kelvin.
    if (column.starts_with("ppm/") && (u == "ppm/k" || u == "ppm/c")) return true;
    // Any beginning of the column's unit is enough: "w" fits "Watts" and "deg" fits "degrees".
    return !column.empty() && column.rfind(u, 0) == 0;
}

// The power of ten of the SI prefix that text begins with, and its length in bytes, if
// the unit allows it.
struct Prefix {
    int power = 0;
    std::size_t length = 0;
};
// Case matters only for M and m: mega is taken for all kinds but ratios, milli for SI units alone.
// The length is in bytes because the two micro characters take two each in UTF-8.
std::optional<Prefix> PrefixAt(std::string_view text, UnitKind kind) {
    if (text.empty() || kind == UnitKind::kRatio) return std::nullopt;
    if (text[0] == 'k' || text[0] == 'K') return Prefix{3, 1};
    if (text[0] == 'M') return Prefix{6, 1};
    if (kind != UnitKind::kSi) return std::nullopt;
    if (text[0] == 'm') return Prefix{-3, 1};
    if (text[0] == 'u') return Prefix{-6, 1};
    for (std::string_view micro : {kMicro, kMu}) {
        if (text.starts_with(micro)) return Prefix{-6, micro.size()};
    }
    return std::nullopt;
}

// Gives 0 when i is at the end of the text or past it, so callers may look beyond the last
// character without a check.
std::size_t DigitsAt(std::string_view text, std::size_t i) {
    const std::size_t start = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    return i - start;
}

// What a number of the column is written like, for the message about one that is not.
std::string Expected(UnitKind kind, std::string_view columnUnit) {
    const std::string unit(console::TrimmedBlanks(columnUnit));
    switch (kind) {
        case UnitKind::kOhms:
            return "a resistance such as 4700, 4.7k, 4k7, 4.7e3, 4R7 or 4.7k" + std::string(kOmega);
        case UnitKind::kRatio:
            return "a number such as 10, 0.5 or 1e2, with or without \"" + unit + "\"";
        case UnitKind::kSi:
            return "a number such as 0.25, 250m or 2.5e-1, with or without \"" + unit + "\"";
        case UnitKind::kOther:
            break;
    }
    return "a number such as 10, 0.5, 1e2 or 4.7K" +
           (unit.empty() ? std::string() : ", with or without \"" + unit + "\"");
}

}  // namespace

QuantityResult ParseQuantity(std::string_view original, std::string_view columnUnit) {
    const std::string_view text = console::TrimmedBlanks(original);
    const UnitKind kind = UnitKindOf(columnUnit);
    const std::string quotedText = "\"" + std::string(text) + "\"";
    const auto notANumber = [&] {
        return QuantityResult{std::nullopt, quotedText + " is not " + Expected(kind, columnUnit)};
    };

    std::size_t i = 0;
    std::string mantissa;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) mantissa.push_back(text[i++]);
    const std::size_t whole = DigitsAt(text, i);
    mantissa.append(text.substr(i, whole));
    i += whole;
    std::size_t fraction = 0;
    int power = 0;
    bool letterCode = false;
    if (i < text.size() && text[i] == '.') {
        fraction = DigitsAt(text, i + 1);
        mantissa.append(text.substr(i, fraction + 1));
        i += fraction + 1;
    } else if (i < text.size()) {
        // A letter code: the prefix (or R, for ohms) in place of the decimal point.
        std::optional<Prefix> letter = PrefixAt(text.substr(i), kind);
        if (!letter && kind == UnitKind::kOhms && (text[i] == 'R' || text[i] == 'r')) {
            letter = Prefix{0, 1};
        }
        // A prefix stands for the decimal point only when digits follow it: "4k7" gives the
        // mantissa "4.7" and power 3, while the m of "250m" is left for the prefix step further
        // down. R, the one letter with power 0, may also close the number, as in "47R".
        if (letter && (letter->power == 0 || DigitsAt(text, i + letter->length) > 0)) {
            fraction = DigitsAt(text, i + letter->length);
            if (fraction > 0)
                mantissa += "." + std::string(text.substr(i + letter->length, fraction));
            i += letter->length + fraction;
            power = letter->power;
            letterCode = true;
        }
    }
    // A digit on either side of the point is enough: ".5" and "R47" pass, while a lone sign, "."
    // or "R" does not.
    if (whole + fraction == 0) return notANumber();
    // A letter code takes no exponent. An e with no digits after it is not consumed and is judged
    // as part of the unit below.
    if (!letterCode && i + 1 < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t at = i + 1;
        if (text[at] == '+' || text[at] == '-') ++at;
        const std::size_t exponent = DigitsAt(text, at);
        if (exponent > 0) {
            // Far beyond the Real6 range either way; the number is refused below.
            power = exponent > 6 ? 999999 : std::stoi(std::string(text.substr(at, exponent)));
            if (text[i + 1] == '-') power = -power;
            i = at + exponent;
        }
    }

    std::string_view rest = console::TrimmedBlanks(text.substr(i));
    // A number without a unit suits every column; a written unit needs a column that has one.
    const auto isUnit = [&](std::string_view unit) {
        return unit.empty() ||
               (!console::TrimmedBlanks(columnUnit).empty() && UnitMatches(unit, columnUnit));
    };
    // The rest is tried as a unit before a prefix is taken off, so "5 kg" in a "kg" column stays
    // 5. Otherwise one prefix is removed, provided the unit or nothing remains: "250m" in a "W"
    // column gets power -3. The prefix adds to an exponent, so "1e2k" in ohms has power 5.
    if (!letterCode && !isUnit(rest)) {
        const auto prefix = PrefixAt(rest, kind);
        if (prefix && isUnit(console::TrimmedBlanks(rest.substr(prefix->length)))) {
            power += prefix->power;
            rest = console::TrimmedBlanks(rest.substr(prefix->length));
        }
    }
    // The more telling messages come first: milli on ohms, then a malformed number, and only then
    // a unit that does not fit.
    if (!isUnit(rest)) {
        if (kind == UnitKind::kOhms && rest.starts_with('m')) {
            return {std::nullopt, quotedText + ": m (milli) is not taken for ohms; mega is M"};
        }
        // No unit holds a digit or a point: this is a number written wrongly.
        if (rest.find_first_of("0123456789.") != std::string_view::npos) return notANumber();
        if (console::TrimmedBlanks(columnUnit).empty()) {
            return {std::nullopt, quotedText + ": the column has no unit"};
        }
        return {std::nullopt, quotedText + ": unit \"" + std::string(rest) +
                                  "\" is not the column's unit \"" +
                                  std::string(console::TrimmedBlanks(columnUnit)) + "\""};
    }
    // "4k7" arrives here as "4.7e3", and "4R7" as plain "4.7".
    const auto value =
        Real6::ParseDecimal(power == 0 ? mantissa : mantissa + "e" + std::to_string(power));
    if (!value) return {std::nullopt, quotedText + " is too large for the catalog"};
    return {value, {}};
}

std::string FormatQuantity(const Real6& value, bool ohms) {
    std::string text = value.ToDecimalText();
    // The steps below count digits from the end of the text, which works only for a whole number
    // without a sign; other values are returned as they are.
    if (!ohms || text.find_first_of(".-") != std::string::npos) return text;
    // Whole numbers of ohms: 2000000 -> 2M, 4700 -> 4.7K.
    for (const auto& [zeros, suffix] : {std::pair{6, "M"}, std::pair{3, "K"}}) {
        // The text must be longer than the zeros it gives up, so the head is never empty: 500000
        // is too short for M and becomes "500K", and 500 stays "500".
        if (text.size() <= static_cast<std::size_t>(zeros)) continue;
        std::string head = text.substr(0, text.size() - static_cast<std::size_t>(zeros));
        std::string tail = text.substr(text.size() - static_cast<std::size_t>(zeros));
        while (!tail.empty() && tail.back() == '0') tail.pop_back();
        // At most one digit may follow the point. 1050000 would leave "05" for M, so it is passed
        // on to K and becomes "1050K".
        if (tail.size() > 1) continue;  // keep 1234567 as it is
        return head + (tail.empty() ? "" : "." + tail) + suffix;
    }
    return text;
}

std::string StandardValueText(int j) {
    return FormatQuantity(Real6::FromDouble(selection::StandardOhms(j)), true);
}

AvailabilityResult ParseAvailability(std::string_view original) {
    const std::string_view text = console::TrimmedBlanks(original);
    // A blank field is not an error; it gives a default Real6.
    if (text.empty()) return {Real6{}, {}};
    // After "=" the number is taken as the mask itself, with no check against the standard values.
    // FormatAvailability writes this form for numbers that are not whole masks.
    if (text.front() == '=') {
        const auto raw = Real6::ParseDecimal(console::TrimmedBlanks(text.substr(1)));
        if (!raw) return {std::nullopt, "\"" + std::string(text) + "\" is not a mask number"};
        return {raw, {}};
    }
    selection::AvailabilityMask mask = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t space = text.find_first_of(" \t", start);
        const std::string_view token = text.substr(
            start, space == std::string_view::npos ? std::string_view::npos : space - start);
        // Moved on before the token is handled, so that each continue below goes to the next
        // token. Blanks in a row give empty tokens, which are skipped.
        start = space == std::string_view::npos ? text.size() : space + 1;
        if (token.empty()) continue;
        // The search starts at the second character, so a leading minus stays with its number and
        // does not make a range.
        const std::size_t dash = token.find('-', 1);
        if (dash != std::string_view::npos) {
            const auto lo = ParseQuantity(token.substr(0, dash), "Ohms");
            const auto hi = ParseQuantity(token.substr(dash + 1), "Ohms");
            if (!lo.value || !hi.value) {
                return {std::nullopt, "range \"" + std::string(token) +
                                          "\": " + (!lo.value ? lo.error : hi.error)};
            }
            if (*hi.value < *lo.value) {
                return {std::nullopt, "range \"" + std::string(token) + "\" runs backwards"};
            }
            bool any = false;
            for (int j = 1; j <= selection::kStandardValueCount; ++j) {
                const Real6 ohms = Real6::FromDouble(selection::StandardOhms(j));
                // Both ends belong to the range and need not be standard values: "15-60" takes 20
                // and 50. The standard values are turned into Real6 first, so they are compared in
                // the same format as the parsed ends.
                if (!(ohms < *lo.value) && !(*hi.value < ohms)) {
                    mask = selection::MaskWith(mask, j);
                    any = true;
                }
            }
            if (!any) {
                return {std::nullopt,
                        "range \"" + std::string(token) + "\" holds no standard value"};
            }
            continue;
        }
        const auto value = ParseQuantity(token, "Ohms");
        if (!value.value) return {std::nullopt, value.error};
        const double ohms = value.value->ToDouble();
        // Only a whole number within range can be cast; larger ones are no standard value.
        const bool whole = std::fabs(ohms) < 1e15 && ohms == std::trunc(ohms);
        const auto j =
            whole ? selection::StandardIndexOfOhms(static_cast<std::int64_t>(ohms)) : std::nullopt;
        if (!j) {
            return {std::nullopt, "\"" + std::string(token) +
                                      "\" is not a standard value (10 20 50 100 200 500 1K 2K "
                                      "5K 10K 20K 25K 50K 100K 200K 250K 500K 1M 2M 5M)"};
        }
        mask = selection::MaskWith(mask, *j);
    }
    return {selection::MaskToReal6(mask), {}};
}

std::string FormatAvailability(const Real6& maskValue) {
    // Such a number cannot be spelled as a list of values, so it is kept as a raw number behind
    // "=".
    if (!selection::IsWholeMask(maskValue)) {
        return "=" + maskValue.ToDecimalText();
    }
    const auto mask = selection::MaskFromReal6(maskValue);
    std::vector<std::string> parts;
    int j = 1;
    while (j <= selection::kStandardValueCount) {
        if (!selection::MaskHas(mask, j)) {
            ++j;
            continue;
        }
        int end = j;
        while (end + 1 <= selection::kStandardValueCount && selection::MaskHas(mask, end + 1))
            ++end;
        // Three or more neighbours become a range, fewer are listed one by one: 1K, 2K and 5K give
        // "1K-5K", but 1K and 2K give "1K 2K". The run must be unbroken, because ParseAvailability
        // takes in every standard value between the ends.
        if (end - j >= 2) {
            parts.push_back(StandardValueText(j) + "-" + StandardValueText(end));
        } else {
            for (int k = j; k <= end; ++k) parts.push_back(StandardValueText(k));
        }
        j = end + 1;
    }
    // An empty mask leaves no parts and gives empty text, which ParseAvailability accepts as a
    // blank field.
    std::string text;
    for (const auto& part : parts) text += (text.empty() ? "" : " ") + part;
    return text;
}

}  // namespace kestravon::sources

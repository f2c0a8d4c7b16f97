#pragma once
// The three parameter rows of the electrical inquiry form, for everything that reads
// them: the form (labels, units, the series' limits of each row), the search (the
// columns it tests) and kestravon-query (the names of its ranges and of the values).

#include <string_view>

#include "console/one_based.h"

namespace kestravon::selection {

struct FormRow {
    int row;     // k of the form's InquiryMin[k] and the like, the CursorRow that edits it
    int column;  // the result column: its limits in the series header, a part's value
    std::string_view option;  // the name scripts give its range and its value by
    std::string_view label;   // as the form writes it, the unit after it
    std::string_view unit;    // code page 437, as the form writes it
};

inline constexpr int kFormRowCount = 3;
inline constexpr int kResistanceRow = 1;
inline constexpr int kToleranceRow = 2;
inline constexpr int kTempCoefficientRow = 3;

inline constexpr console::OneBasedArray<FormRow, kFormRowCount> kFormRows{
    FormRow{kResistanceRow, 4, "resistance", "Total Resistance", "ohms"},
    FormRow{kToleranceRow, 5, "tolerance", "Tolerance", "%"},
    FormRow{kTempCoefficientRow, 3, "tempco", "Temp Coefficient",
            "ppm/\xF8"
            "C"},
};
static_assert(kFormRows[kResistanceRow].row == kResistanceRow &&
              kFormRows[kToleranceRow].row == kToleranceRow &&
              kFormRows[kTempCoefficientRow].row == kTempCoefficientRow);

// The total resistance: a found part's ohms; in a family of a data file, the
// AvailabilityMask.
inline constexpr int kResistanceColumn = kFormRows[kResistanceRow].column;

// The row whose option is the name; nullptr for none.
constexpr const FormRow* FormRowNamed(std::string_view option) {
    for (const FormRow& row : kFormRows) {
        if (row.option == option) return &row;
    }
    return nullptr;
}

}  // namespace kestravon::selection

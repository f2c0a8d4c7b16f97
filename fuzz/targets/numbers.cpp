// Numbers: decimal text to Real6 as the inquiry and the catalog compiler convert it, the
// rule for a limit typed into the electrical form, the quantities and availability lists
// of the sources, and each one's way back to text. The input is the text; its first six
// bytes are also taken as a stored Real6.

#include <array>

#include "fuzz/support/fuzz_checks.h"
#include "fuzz/support/fuzz_shell.h"
#include "selection/edit_limit.h"
#include "selection/real6.h"
#include "sources/quantity.h"

using namespace kestravon;
using selection::Real6;

namespace {

// What every Real6 promises about its texts.
void CheckTexts(const Real6& value) {
    const auto back = Real6::ParseDecimal(value.ToDecimalText());
    fuzz::Require(back && *back == value && (value.IsZero() || back->SameBytes(value)),
                  "toDecimalText reads back as the same Real6");
    fuzz::Require(Real6::FromDouble(value.ToDouble()) == value, "toDouble is exact");
    for (bool ohms : {false, true}) {
        const auto quantity = sources::ParseQuantity(sources::FormatQuantity(value, ohms), "Ohms");
        fuzz::Require(quantity.value && *quantity.value == value,
                      "formatQuantity reads back as the same value");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::TextOf(data, size);
    if (auto value = Real6::ParseDecimal(text)) CheckTexts(*value);
    // What the form's cell holds is a number: it can never be taken for nothing.
    if (selection::IsLimitText(text) && text.size() <= selection::kLimitTextLength) {
        fuzz::Require(Real6::ParseDecimal(text).has_value(), "a typed limit is a number");
    }
    if (auto quantity = sources::ParseQuantity(text, "Ohms"); quantity.value) {
        CheckTexts(*quantity.value);
    }
    sources::ParseQuantity(text, text.substr(0, text.size() / 2));
    if (auto availability = sources::ParseAvailability(text); availability.mask) {
        const auto back =
            sources::ParseAvailability(sources::FormatAvailability(*availability.mask));
        fuzz::Require(back.mask && *back.mask == *availability.mask,
                      "formatAvailability reads back as the same mask");
    }
    if (size >= Real6::kSize) {
        std::array<std::uint8_t, Real6::kSize> bytes{};
        std::copy(data, data + Real6::kSize, bytes.begin());
        const Real6 stored(bytes);
        CheckTexts(stored);
        const auto back = sources::ParseAvailability(sources::FormatAvailability(stored));
        fuzz::Require(back.mask && *back.mask == stored, "a stored mask survives its text");
    }
    return 0;
}

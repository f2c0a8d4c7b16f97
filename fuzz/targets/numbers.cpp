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
void checkTexts(const Real6& value) {
    const auto back = Real6::parseDecimal(value.toDecimalText());
    fuzz::require(back && *back == value && (value.isZero() || back->sameBytes(value)),
                  "toDecimalText reads back as the same Real6");
    fuzz::require(Real6::fromDouble(value.toDouble()) == value, "toDouble is exact");
    for (bool ohms : {false, true}) {
        const auto quantity = sources::parseQuantity(sources::formatQuantity(value, ohms), "Ohms");
        fuzz::require(quantity.value && *quantity.value == value,
                      "formatQuantity reads back as the same value");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::textOf(data, size);
    if (auto value = Real6::parseDecimal(text)) checkTexts(*value);
    // What the form's cell holds is a number: it can never be taken for nothing.
    if (selection::isLimitText(text) && text.size() <= selection::kLimitTextLength) {
        fuzz::require(Real6::parseDecimal(text).has_value(), "a typed limit is a number");
    }
    if (auto quantity = sources::parseQuantity(text, "Ohms"); quantity.value) {
        checkTexts(*quantity.value);
    }
    sources::parseQuantity(text, text.substr(0, text.size() / 2));
    if (auto availability = sources::parseAvailability(text); availability.mask) {
        const auto back =
            sources::parseAvailability(sources::formatAvailability(*availability.mask));
        fuzz::require(back.mask && *back.mask == *availability.mask,
                      "formatAvailability reads back as the same mask");
    }
    if (size >= Real6::kSize) {
        std::array<std::uint8_t, Real6::kSize> bytes{};
        std::copy(data, data + Real6::kSize, bytes.begin());
        const Real6 stored(bytes);
        checkTexts(stored);
        const auto back = sources::parseAvailability(sources::formatAvailability(stored));
        fuzz::require(back.mask && *back.mask == stored, "a stored mask survives its text");
    }
    return 0;
}

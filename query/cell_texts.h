#pragma once
// The cells of parts as the results list shows them, each text made once for each value
// and number of decimals: the members of a family share every column but the resistance,
// and a catalog has few values in each column, while a long list repeats them thousands
// of times and the screens' number display is the dearest part of writing it.

#include <array>
#include <cstdint>
#include <string>

#include "selection/part_record.h"
#include "selection/series_header.h"

namespace kestravon::query {

class CellTexts {
  public:
    // A new row begins: the texts given for the row before may change from now on.
    void startRow() {
        ++row_;
        sparesUsed_ = 0;
    }
    // Column c (1..7) of a part of the series: the text of selection::resultCellText, the
    // glyphs of the catalog's bytes in the text columns. It stays as it is until the next
    // row begins.
    const std::string& text(const selection::SeriesHeader& header,
                            const selection::PartRecord& part, int c);

  private:
    static constexpr std::size_t kSlots = 256;  // a clash only costs a new text
    struct NumberText {
        bool used = false;
        unsigned long row = 0;  // the last row it was given for
        std::uint8_t decimals = 0;
        std::array<std::uint8_t, selection::Real6::kSize> bytes{};
        std::string text;
    };
    struct ShownText {
        bool used = false;
        std::string cp437;
        std::string text;
    };

    std::array<NumberText, kSlots> numbers_{};
    // Where a row's value meets a slot that the same row has taken already.
    std::array<std::string, selection::kTextColumns> spares_{};
    std::size_t sparesUsed_ = 0;
    unsigned long row_ = 1;
    std::array<ShownText, selection::kTextColumns - selection::kNumericColumns> texts_{};
};

}  // namespace kestravon::query

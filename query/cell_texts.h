#pragma once
// The cells of parts as the results list shows them, each text made once for each value
// and number of decimals: the members of a family share every column but the resistance,
// and a catalog has few values in each column, while a long list repeats them thousands
// of times and the screens' number display is the dearest part of writing it. With each
// text, whether the output's format writes it as it is, told once for the text too.

#include <array>
#include <cstdint>
#include <string>

#include "query/command_line.h"
#include "selection/part_record.h"
#include "selection/series_header.h"

namespace kestravon::query {

class CellTexts {
  public:
    explicit CellTexts(Format format = Format::kTable) : format_(format) {}

    // A new row begins: the texts given for the row before may change from now on.
    void startRow() {
        ++row_;
        sparesUsed_ = 0;
    }
    struct Cell {
        const std::string& text;
        bool plain;  // the format writes it as it is (plainCell)
    };
    // Column c (1..7) of a part of the series: the text of selection::resultCellText, the
    // glyphs of the catalog's bytes in the text columns. It stays as it is until the next
    // row begins.
    Cell cell(const selection::SeriesHeader& header, const selection::PartRecord& part, int c);
    const std::string& text(const selection::SeriesHeader& header,
                            const selection::PartRecord& part, int c) {
        return cell(header, part, c).text;
    }

  private:
    static constexpr int kSlotBits = 9;  // a clash only costs a new text
    struct NumberText {
        bool used = false;
        bool plain = false;
        unsigned long row = 0;  // the last row it was given for
        std::uint64_t key = 0;  // the value's bytes and the decimals
        std::string text;
    };
    struct ShownText {
        bool used = false;
        bool plain = false;
        std::string cp437;
        std::string text;
    };

    Format format_;
    std::array<NumberText, std::size_t{1} << kSlotBits> numbers_{};
    // Where a row's value meets a slot that the same row has taken already.
    std::array<std::string, selection::kTextColumns> spares_{};
    std::size_t sparesUsed_ = 0;
    unsigned long row_ = 1;
    std::array<ShownText, selection::kTextColumns - selection::kNumericColumns> texts_{};
};

}  // namespace kestravon::query

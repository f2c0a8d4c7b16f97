#pragma once
// The cells of parts as the output's format writes them, each text made once for each
// value and number of decimals: the members of a family share every column but the
// resistance, and a catalog has few values in each column, while a long list repeats them
// thousands of times and making a number's text is the dearest part of writing it. The
// table has the results list's texts; CSV and JSON a number with the catalog's precision
// and the glyphs of a text, quoted or escaped as the format wants. Each text is kept with
// room after it, so that a writer may copy it in whole blocks.

#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "console/one_based.h"
#include "query/command_line.h"
#include "query/family_pieces.h"
#include "selection/part_record.h"
#include "selection/series_header.h"
#include "shell/counted_string.h"

namespace kestravon::query {

class CellTexts {
  public:
    static constexpr std::size_t kBlock = kCopyBlock;
    using RecordBytes = std::span<const std::uint8_t, selection::PartRecord::kSize>;

    explicit CellTexts(Format format = Format::kTable) : format_(format) {}

    // A new row begins: the texts given for the row before may change from now on.
    void StartRow() {
        ++row_;
        sparesUsed_ = 0;
    }
    struct Cell {
        std::string_view text;
        bool inBlock = false;  // at most kBlock bytes, and kBlock may be read from its start
    };
    // Column c (1..7) of a part of the series: in the table the text of
    // selection::ResultCellText, with the glyphs of the catalog's bytes in the text
    // columns. It stays as it is until the next row begins.
    Cell CellOf(const selection::SeriesHeader& header, const selection::PartRecord& part, int c);
    // The same for the family record of a series data file, as its bytes are.
    Cell CellOf(const selection::SeriesHeader& header, RecordBytes record, int c) {
        return KeptCell(header, record, c);
    }
    std::string_view Text(const selection::SeriesHeader& header, const selection::PartRecord& part,
                          int c) {
        return CellOf(header, part, c).text;
    }
    // Whether the format's number is the results list's text, with the series' decimals.
    bool ShowsDecimals() const { return format_ == Format::kTable; }

  private:
    // A text as it is kept: a short one in room of its own, a longer one in a string.
    struct Kept {
        std::array<char, kBlock> room{};
        std::size_t size = 0;
        std::string longer;

        void Keep(std::string text);
        Cell AsCell() const {
            if (size <= kBlock) return {std::string_view(room.data(), size), true};
            return {longer, false};
        }
    };
    // Text column k (column kNumericColumns + k).
    static constexpr console::OneBasedArray<std::size_t, 2> kTextOffsets{
        selection::PartRecord::kText1Offset, selection::PartRecord::kText2Offset};
    static constexpr int kSlotBits = 9;  // a clash only costs a new text
    struct NumberText {
        bool used = false;
        unsigned long row = 0;  // the last row it was given for
        std::uint64_t key = 0;  // the value's bytes and the decimals
        Kept text;
    };
    struct TextColumnCell {
        bool used = false;
        std::string cp437;
        Kept text;
    };
    // The decimals and the six bytes, the first byte highest, in one number; its top
    // bits, once multiplied by an odd constant that mixes every bit upward, pick the slot.
    std::uint64_t NumberKey(const selection::SeriesHeader& header, const std::uint8_t* value,
                            int c) const {
        std::uint64_t key = ShowsDecimals() ? header.Decimals(c) : 0;
        for (std::size_t k = 0; k < selection::Real6::kSize; ++k) key = key << 8 | value[k];
        return key;
    }
    static std::size_t SlotOf(std::uint64_t key) {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> (64 - kSlotBits));
    }
    // Text column k of a part, in code page 437, and the six bytes of its column c.
    static std::string_view TextOf(RecordBytes record, int k) {
        return shell::CountedStringView(record, kTextOffsets[k],
                                        selection::PartRecord::kTextCapacity);
    }
    static std::string_view TextOf(const selection::PartRecord& part, int k) {
        return part.ColumnText[k];
    }
    static const std::uint8_t* ValueOf(RecordBytes record, int c) {
        return record.data() + selection::PartRecord::kValuesOffset +
               selection::Real6::kSize * static_cast<std::size_t>(c - 1);
    }
    static const std::uint8_t* ValueOf(const selection::PartRecord& part, int c) {
        return part.Value(c).Bytes().data();
    }
    // Column c of the part, as its record's bytes or as the record read: the text kept
    // for it when there is one (the text column's last text, the number's slot), else
    // made. Both CellOf are this one lookup, each with its own inline TextOf and ValueOf.
    template <typename Part>
    Cell KeptCell(const selection::SeriesHeader& header, const Part& part, int c) {
        if (c > selection::kNumericColumns) {
            const int k = c - selection::kNumericColumns;
            const std::string_view cp437 = TextOf(part, k);
            const auto& shown = texts_[k];
            if (shown.used && shown.cp437 == cp437) return shown.text.AsCell();
            return MadeShown(cp437, c);
        }
        const std::uint64_t key = NumberKey(header, ValueOf(part, c), c);
        auto& cached = numbers_[SlotOf(key)];
        if (cached.used && cached.key == key) {
            cached.row = row_;
            return cached.text.AsCell();
        }
        return MadeNumber(header, part, c, key);
    }
    // The text of a number not in its slot, or of a text column not the one kept, made.
    Cell MadeNumber(const selection::SeriesHeader& header, RecordBytes record, int c,
                    std::uint64_t key);
    Cell MadeNumber(const selection::SeriesHeader& header, const selection::PartRecord& part, int c,
                    std::uint64_t key);
    Cell KeptNumber(std::uint64_t key, std::string text);
    Cell MadeShown(std::string_view cp437, int c);

    Format format_;
    std::array<NumberText, std::size_t{1} << kSlotBits> numbers_{};
    // Where a row's value meets a slot that the same row has taken already.
    std::array<Kept, selection::kTextColumns> spares_{};
    std::size_t sparesUsed_ = 0;
    unsigned long row_ = 1;
    console::OneBasedArray<TextColumnCell, selection::kTextColumns - selection::kNumericColumns>
        texts_{};
};

}  // namespace kestravon::query

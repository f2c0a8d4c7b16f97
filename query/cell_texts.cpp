/*
 * Makes the cell texts that the lookup in KeptCell does not find, and keeps them for the next
 * lookup. A number's text goes into the slot its key picks and replaces what was there, unless the
 * current row has already been given that slot's text; then it goes into a spare. A text column
 * keeps only its last text.
 */
#include "query/cell_texts.h"

#include <cmath>
#include <cstring>

#include "query/commands.h"
#include "query/format_text.h"
#include "selection/results_list.h"
#include "shell/counted_string.h"

namespace kestravon::query {

namespace {

// The catalog's number as Real6::ToDecimalText writes it; a whole number, as most are,
// straight from its digits.
std::string CatalogNumberText(const selection::Real6& value) {
    const double number = value.ToDouble();  // exact: a Real6 has 40 bits
    // 4700 is written from its digits, 0.5 goes to ToDecimalText. The bound keeps the cast within
    // the range of long long.
    if (number == std::trunc(number) && std::fabs(number) < 1e15) {
        return std::to_string(static_cast<long long>(number));
    }
    return value.ToDecimalText();
}

}  // namespace

void CellTexts::Kept::Keep(std::string text) {
    size = text.size();
    // AsCell chooses between room and longer by size alone, so both branches must agree with its
    // test.
    if (size <= kBlock) {
        std::memcpy(room.data(), text.data(), size);
        longer.clear();
    } else {
        longer = std::move(text);
    }
}

CellTexts::Cell CellTexts::KeptNumber(std::uint64_t key, std::string text) {
    auto& cached = numbers_[SlotOf(key)];
    // Overwriting a slot used in this row would change a cell the caller may still hold. A value
    // put in a spare is not found again and is made anew next time.
    Kept& kept =
        cached.used && cached.row == row_ ? spares_[sparesUsed_++ % spares_.size()] : cached.text;
    if (&kept == &cached.text) {
        cached.used = true;
        cached.row = row_;
        cached.key = key;
    }
    kept.Keep(std::move(text));
    return kept.AsCell();
}

CellTexts::Cell CellTexts::MadeNumber(const selection::SeriesHeader& header, RecordBytes record,
                                      int c, std::uint64_t key) {
    return MadeNumber(header, selection::PartRecord::Parse(record), c, key);
}

CellTexts::Cell CellTexts::MadeNumber(const selection::SeriesHeader& header,
                                      const selection::PartRecord& part, int c, std::uint64_t key) {
    return KeptNumber(key, ShowsDecimals() ? selection::ResultCellText(header, part, c)
                                           : CatalogNumberText(part.Value(c)));
}

CellTexts::Cell CellTexts::MadeShown(std::string_view cp437, int c) {
    auto& shown = texts_[c - selection::kNumericColumns];
    shown.used = true;
    shown.cp437.assign(cp437);
    shown.text.Keep(FieldText(format_, Cp437Glyphs(cp437)));
    return shown.text.AsCell();
}

CellTexts::Cell CellTexts::CellOf(const selection::SeriesHeader& header,
                                  const selection::PartRecord& part, int c) {
    return KeptCell(header, part, c);
}

}  // namespace kestravon::query

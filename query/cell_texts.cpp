#include "query/cell_texts.h"

#include <cstring>

#include "query/commands.h"
#include "query/result_writer.h"
#include "selection/results_list.h"
#include "shell/counted_string.h"

namespace kestravon::query {

void CellTexts::Kept::Keep(std::string text, Format format) {
    plain = PlainCell(format, text);
    size = text.size();
    if (size <= kBlock) {
        std::memcpy(room.data(), text.data(), size);
        longer.clear();
    } else {
        longer = std::move(text);
    }
}

CellTexts::Cell CellTexts::KeptNumber(std::uint64_t key, std::string text) {
    auto& cached = numbers_[SlotOf(key)];
    Kept& kept =
        cached.used && cached.row == row_ ? spares_[sparesUsed_++ % spares_.size()] : cached.text;
    if (&kept == &cached.text) {
        cached.used = true;
        cached.row = row_;
        cached.key = key;
    }
    kept.Keep(std::move(text), format_);
    return kept.AsCell();
}

CellTexts::Cell CellTexts::MadeNumber(
    const selection::SeriesHeader& header,
    std::span<const std::uint8_t, selection::PartRecord::kSize> record, int c, std::uint64_t key) {
    return KeptNumber(key,
                      selection::ResultCellText(header, selection::PartRecord::Parse(record), c));
}

CellTexts::Cell CellTexts::MadeShown(std::string_view cp437, int c) {
    auto& shown = texts_[c - selection::kNumericColumns];
    shown.used = true;
    shown.cp437.assign(cp437);
    shown.text.Keep(ShownText(cp437), format_);
    return shown.text.AsCell();
}

CellTexts::Cell CellTexts::CellOf(const selection::SeriesHeader& header,
                                  const selection::PartRecord& part, int c) {
    if (c > selection::kNumericColumns) {
        const int k = c - selection::kNumericColumns;
        const auto& shown = texts_[k];
        if (shown.used && shown.cp437 == part.ColumnText[k]) return shown.text.AsCell();
        return MadeShown(part.ColumnText[k], c);
    }
    const std::uint64_t key = NumberKey(header, part.Value(c).Bytes().data(), c);
    auto& cached = numbers_[SlotOf(key)];
    if (cached.used && cached.key == key) {
        cached.row = row_;
        return cached.text.AsCell();
    }
    return KeptNumber(key, selection::ResultCellText(header, part, c));
}

}  // namespace kestravon::query

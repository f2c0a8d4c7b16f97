#include "query/cell_texts.h"

#include <cstring>

#include "query/commands.h"
#include "query/result_writer.h"
#include "selection/results_list.h"
#include "shell/counted_string.h"

namespace kestravon::query {

void CellTexts::Kept::keep(std::string text, Format format) {
    plain = PlainCell(format, text);
    size = text.size();
    if (size <= kBlock) {
        std::memcpy(room.data(), text.data(), size);
        longer.clear();
    } else {
        longer = std::move(text);
    }
}

CellTexts::Cell CellTexts::keptNumber(std::uint64_t key, std::string text) {
    auto& cached = numbers_[slotOf(key)];
    Kept& kept =
        cached.used && cached.row == row_ ? spares_[sparesUsed_++ % spares_.size()] : cached.text;
    if (&kept == &cached.text) {
        cached.used = true;
        cached.row = row_;
        cached.key = key;
    }
    kept.keep(std::move(text), format_);
    return kept.cell();
}

CellTexts::Cell CellTexts::madeNumber(
    const selection::SeriesHeader& header,
    std::span<const std::uint8_t, selection::PartRecord::kSize> record, int c, std::uint64_t key) {
    return keptNumber(key,
                      selection::ResultCellText(header, selection::PartRecord::parse(record), c));
}

CellTexts::Cell CellTexts::madeShown(std::string_view cp437, int c) {
    auto& shown = texts_[c - selection::kNumericColumns];
    shown.used = true;
    shown.cp437.assign(cp437);
    shown.text.keep(ShownText(cp437), format_);
    return shown.text.cell();
}

CellTexts::Cell CellTexts::cell(const selection::SeriesHeader& header,
                                const selection::PartRecord& part, int c) {
    if (c > selection::kNumericColumns) {
        const int k = c - selection::kNumericColumns;
        const auto& shown = texts_[k];
        if (shown.used && shown.cp437 == part.ColumnText[k]) return shown.text.cell();
        return madeShown(part.ColumnText[k], c);
    }
    const std::uint64_t key = numberKey(header, part.value(c).bytes().data(), c);
    auto& cached = numbers_[slotOf(key)];
    if (cached.used && cached.key == key) {
        cached.row = row_;
        return cached.text.cell();
    }
    return keptNumber(key, selection::ResultCellText(header, part, c));
}

}  // namespace kestravon::query

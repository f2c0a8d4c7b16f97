#include "query/cell_texts.h"

#include "query/commands.h"
#include "query/result_writer.h"
#include "selection/results_list.h"

namespace kestravon::query {

CellTexts::Cell CellTexts::cell(const selection::SeriesHeader& header,
                                const selection::PartRecord& part, int c) {
    if (c > selection::kNumericColumns) {
        const std::string& cp437 =
            part.ColumnText[static_cast<std::size_t>(c - selection::kNumericColumns - 1)];
        auto& shown = texts_[static_cast<std::size_t>(c - selection::kNumericColumns - 1)];
        if (!shown.used || shown.cp437 != cp437) {
            std::string text = shownText(cp437);
            const bool plain = plainCell(format_, text);
            shown = {true, plain, cp437, std::move(text)};
        }
        return {shown.text, shown.plain};
    }
    // The six bytes and the decimals in one number; its top bits, once multiplied by an
    // odd constant that mixes every bit upward, pick the slot.
    std::uint64_t key = header.decimals(c);
    for (std::uint8_t byte : part.value(c).bytes()) key = key << 8 | byte;
    auto& cached = numbers_[(key * 0x9E3779B97F4A7C15u) >> (64 - kSlotBits)];
    if (cached.used && cached.key == key) {
        cached.row = row_;
        return {cached.text, cached.plain};
    }
    std::string text = selection::resultCellText(header, part, c);
    const bool plain = plainCell(format_, text);
    if (cached.used && cached.row == row_) {
        std::string& spare = spares_[sparesUsed_++ % spares_.size()];
        spare = std::move(text);
        return {spare, plain};
    }
    cached = {true, plain, row_, key, std::move(text)};
    return {cached.text, cached.plain};
}

}  // namespace kestravon::query

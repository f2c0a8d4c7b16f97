#include "query/cell_texts.h"

#include "query/commands.h"
#include "selection/results_list.h"

namespace kestravon::query {

const std::string& CellTexts::text(const selection::SeriesHeader& header,
                                   const selection::PartRecord& part, int c) {
    if (c > selection::kNumericColumns) {
        const std::string& cp437 =
            part.ColumnText[c - selection::kNumericColumns];
        auto& shown = texts_[static_cast<std::size_t>(c - selection::kNumericColumns - 1)];
        if (!shown.used || shown.cp437 != cp437) {
            shown = {true, cp437, shownText(cp437)};
        }
        return shown.text;
    }
    const auto& bytes = part.value(c).bytes();
    const std::uint8_t decimals = header.decimals(c);
    std::size_t slot = decimals;
    for (std::uint8_t byte : bytes) slot = slot * 31 + byte;
    auto& cached = numbers_[slot % kSlots];
    if (cached.used && cached.decimals == decimals && cached.bytes == bytes) {
        cached.row = row_;
        return cached.text;
    }
    // Numbers are plain digits: no glyph to look up.
    std::string text = selection::resultCellText(header, part, c);
    if (cached.used && cached.row == row_) {
        std::string& spare = spares_[sparesUsed_++ % spares_.size()];
        spare = std::move(text);
        return spare;
    }
    cached = {true, row_, decimals, bytes, std::move(text)};
    return cached.text;
}

}  // namespace kestravon::query

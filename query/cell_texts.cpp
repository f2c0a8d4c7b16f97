/*
 * Makes and stores the cell texts that the inline lookup in KeptCell did not find. Numbers go to a
 * slot picked by their key, text columns to one entry per column, and both hand back a view into
 * the stored copy.
 */
#include "query/cell_texts.h"

#include <cstring>

#include "query/commands.h"
#include "query/result_writer.h"
#include "selection/results_list.h"
#include "shell/counted_string.h"

namespace kestravon::query {

// The size alone tells AsCell where the text lies, so it is set before the string may be moved
// away.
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
    // A slot already given out in this row must not be overwritten, as the caller may still hold a
    // view of it. The new text goes to a spare instead, which later lookups do not search.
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

CellTexts::Cell CellTexts::MadeNumber(const selection::SeriesHeader& header, RecordBytes record,
                                      int c, std::uint64_t key) {
    return MadeNumber(header, selection::PartRecord::Parse(record), c, key);
}

CellTexts::Cell CellTexts::MadeNumber(const selection::SeriesHeader& header,
                                      const selection::PartRecord& part, int c, std::uint64_t key) {
    return KeptNumber(key, selection::ResultCellText(header, part, c));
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
    return KeptCell(header, part, c);
}

}  // namespace kestravon::query

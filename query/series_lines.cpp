/*
 * Writes the lines of a select's list by splitting each line into what its family shares and what
 * its member adds. SelectLines sets the writer's columns and then makes one SeriesLines for each
 * planned series, with one MemberTexts shared between them. A SeriesLines fills its cells and
 * starts a family at the writer; the members written after that bring just their number and
 * resistance. Parts arrive either as whole family records with a mask of standard values, or one
 * by one from a search.
 */
#include "query/series_lines.h"

#include <algorithm>
#include <bit>

#include "console/cp437.h"
#include "selection/resistance_expansion.h"
#include "selection/results_list.h"
#include "shell/counted_string.h"

namespace kestravon::query {

namespace {

using selection::kResistanceColumn;
using selection::PartRecord;

// The part differs from the one before only in its number and resistance: the next
// member of the same family.
bool SameFamily(const PartRecord* before, const PartRecord& part) {
    // A null pointer makes the part the start of a new family. The model number is left out of the
    // comparison, and the numeric values are compared by their bytes.
    if (before == nullptr || before->ColumnText != part.ColumnText) return false;
    for (int c = 1; c <= selection::kNumericColumns; ++c) {
        if (c != kResistanceColumn && !before->Value(c).SameBytes(part.Value(c))) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Besides the codes and resistances, this gathers the two facts CodesFit needs: the length of the
// longest code, and whether a code contains the placeholder itself.
MemberTexts::MemberTexts(ResultWriter& writer, CellTexts& texts) : writer_(writer), texts_(texts) {
    for (int j = 1; j <= selection::kStandardValueCount; ++j) {
        const std::string_view code = selection::StandardCode(j);
        longestCode_ = std::max(longestCode_, code.size());
        codeHasMark_ |= code.find(PartRecord::kCodePlaceholder) != std::string_view::npos;
        codes_[j] = writer.MakeReady(Cp437Glyphs(code));
        ohms_[j] = selection::MemberOhms(j);
    }
}

// The sets are kept by number of decimals, so series with the same decimals share one; outside the
// table the key is 0 for every series. SeriesLines holds the returned reference for its whole
// life, which works because a deque does not move its elements when it grows at the end.
const MemberTexts::Texts& MemberTexts::OhmsCells(const selection::SeriesHeader& header) {
    // Only the table writes a number with the series' decimals.
    const std::uint8_t decimals = texts_.ShowsDecimals() ? header.Decimals(kResistanceColumn) : 0;
    for (const auto& [made, cells] : ohmsCells_) {
        if (made == decimals) return cells;
    }
    auto& [made, cells] = ohmsCells_.emplace_back(decimals, Texts{});
    // An otherwise empty part is enough, as just its resistance is asked for.
    PartRecord member;
    for (int j = 1; j <= selection::kStandardValueCount; ++j) {
        texts_.StartRow();
        member.Value(kResistanceColumn) = ohms_[j];
        cells[j] = writer_.MakeReady(texts_.Text(header, member, kResistanceColumn));
    }
    return cells;
}

// The pattern's own "@" is counted although the code replaces it, so such a pattern may be turned
// down one character early. That costs speed and not correctness: WriteFamily then makes each
// number singly.
bool MemberTexts::CodesFit(std::string_view pattern) const {
    return !codeHasMark_ && pattern.size() + longestCode_ <= PartRecord::kModelCapacity;
}

// Prepares what stays the same for the whole series: where each column's cell lies, the JSON
// frames and the series' code. The header is held by reference and must outlive this object.
SeriesLines::SeriesLines(ResultWriter& writer, CellTexts& texts, MemberTexts& members,
                         const PlannedSeries& series, std::size_t firstColumn, bool codeCell,
                         std::size_t width)
    : writer_(writer),
      texts_(texts),
      members_(members),
      header_(series.header),
      json_(writer.OutputFormat() == Format::kJson),
      cells_(width),
      ohmsCells_(members.OhmsCells(series.header)) {
    for (int c = 1; c <= selection::kTextColumns; ++c) {
        cellOf_[c] = firstColumn + series.place[c];
        if (json_) {
            frames_[c] =
                JsonValueFrame(Cp437Glyphs(header_.Heading1(c)), Cp437Glyphs(header_.Heading2(c)));
        }
    }
    if (!codeCell) return;
    const std::string code = FieldText(writer.OutputFormat(), series.code);
    FamilyCell& cell = cells_[1];
    cell.inBlock = code.size() <= codeRoom_.size();
    // A code that fits is copied to the start of a room of kCopyBlock characters, which is what
    // inBlock records.
    if (cell.inBlock) {
        std::copy(code.begin(), code.end(), codeRoom_.begin());
        cell.text = std::string_view(codeRoom_.data(), code.size());
    } else {
        // The cell is just a view, so a longer code needs a member to hold it after the
        // constructor returns.
        code_ = code;
        cell.text = code_;
    }
}

void SeriesLines::FrameCell(int c, std::string_view value) {
    // A family's value is framed again only where it differs from the last family's.
    if (framedValue_[c] != value || framed_[c].empty()) {
        framedValue_[c].assign(value);
        framed_[c] = frames_[c].before + framedValue_[c] + frames_[c].after;
    }
    cells_[cellOf_[c]] = {framed_[c], false};
}

void SeriesLines::StartFamily(std::string_view partHead, std::string_view partTail) {
    // The frame is empty but in JSON.
    const ValueFrame& ohms = frames_[kResistanceColumn];
    // The resistance cell is named apart because its text changes with each member; its frame goes
    // along so the writer can put it around that text.
    writer_.StartFamily(
        {cells_, cellOf_[kResistanceColumn], partHead, partTail, ohms.before, ohms.after});
}

long long SeriesLines::WriteFamilies(const std::vector<selection::FamilyBytes>& families,
                                     const selection::InquiryForm& form) {
    // The wanted values are worked out once from all the families together, then cut down to those
    // each family has.
    const auto wanted = selection::WantedOfFamilies(families, form);
    long long parts = 0;
    for (const auto& family : families) {
        const auto mask = selection::FamilyValues(family) & wanted;
        // A family with nothing wanted must not be started, as no line would follow it.
        if (mask == 0) continue;
        WriteFamily(family, mask);
        // One bit stands for one member, so the bits set are the lines written.
        parts += std::popcount(mask);
    }
    return parts;
}

std::string SeriesLines::OhmsText(const PartRecord& part) const {
    return texts_.ShowsDecimals() ? selection::ResultCellText(header_, part, kResistanceColumn)
                                  : part.Value(kResistanceColumn).ToDecimalText();
}

// Cells are made again only when the family changes, so a part passed as before must be the one
// this object wrote last; otherwise the line would show another family's cells.
void SeriesLines::WritePart(const PartRecord& part, const PartRecord* before) {
    if (!SameFamily(before, part)) {
        texts_.StartRow();
        for (int c = 1; c <= selection::kTextColumns; ++c) {
            if (c != kResistanceColumn) SetCell(c, texts_.CellOf(header_, part, c));
        }
        StartFamily();
    }
    // The family's cells last while it lasts: the resistance is not taken from texts_.
    const auto& ohms = members_.MemberValues();
    // Looks for the standard value with the same bytes as the part's resistance, to use its ready
    // text. If none matches, j ends one past kStandardValueCount and the text is made for this
    // part alone.
    int j = 1;
    while (j <= selection::kStandardValueCount &&
           !ohms[j].SameBytes(part.Value(kResistanceColumn))) {
        ++j;
    }
    const std::string model = Cp437Glyphs(part.ModelNumber);
    if (j <= selection::kStandardValueCount) {
        writer_.WriteMember(model, writer_.Text(ohmsCells_[j]));
    } else {
        writer_.WriteMember(model, OhmsText(part));
    }
}

// Sets the family's cells once, then writes its members in one of two ways. If every code fits the
// pattern, the writer gets the head and tail once and a list of ready codes; if not, each full
// number is made and written by itself.
void SeriesLines::WriteFamily(const selection::FamilyBytes& record,
                              selection::AvailabilityMask mask) {
    texts_.StartRow();
    for (int c = 1; c <= selection::kTextColumns; ++c) {
        if (c != kResistanceColumn) SetCell(c, texts_.CellOf(header_, record, c));
    }
    const std::string_view model =
        shell::CountedStringView(record, PartRecord::kModelOffset, PartRecord::kModelCapacity);
    const bool fits = members_.CodesFit(model);
    if (fits) {
        // The glyphs of the text before the pattern's "@" and after it (or of all of
        // it, when the code goes in front).
        const std::size_t at = model.find(PartRecord::kCodePlaceholder);
        // For example, the pattern "AB@C" gives the head "AB" and the tail "C", so the code "101"
        // makes AB101C. Without a "@" the head is empty and the whole pattern follows the code.
        std::string_view head =
            at == std::string_view::npos ? std::string_view() : model.substr(0, at);
        std::string_view tail = at == std::string_view::npos ? model : model.substr(at + 1);
        // Plain ASCII can be used straight from the record. Converted text needs head_ and tail_
        // to live in, because the views are used beyond this block.
        if (!console::Cp437GlyphsAreAscii(model)) {
            head = head_ = Cp437Glyphs(head);
            tail = tail_ = Cp437Glyphs(tail);
        }
        StartFamily(head, tail);
    } else {
        StartFamily();
    }
    std::array<ResultWriter::Member, selection::kStandardValueCount> members;
    std::size_t count = 0;
    // Each turn takes the lowest set bit and clears it: a mask of binary 1010 gives j = 2, then j
    // = 4, so the members come out ascending.
    for (auto values = mask; values != 0; values &= values - 1) {
        const int j = std::countr_zero(values) + 1;
        const auto& cell = ohmsCells_[j];
        if (fits) {
            members[count++] = {&members_.Codes()[j], &cell};
        } else {
            writer_.WriteMember(
                Cp437Glyphs(selection::MemberModelNumber(model, selection::StandardCode(j))),
                writer_.Text(cell));
        }
    }
    // When the codes did not fit, count is still 0 and the span is empty, as those lines are
    // already written.
    writer_.WriteMembers(std::span(members.data(), count));
}

SelectLines::SelectLines(ResultWriter& writer, const SelectPlan& plan)
    : texts_(writer.OutputFormat()), members_(writer, texts_) {
    // The screen's list of --code has no column of the series; the data always has it.
    const bool codeCell = !plan.oneSeries || writer.OutputFormat() != Format::kTable;
    std::vector<std::string> names{"part_number"}, headings{"part_number"};
    if (codeCell) {
        names.emplace_back("series");
        headings.emplace_back("series");
    }
    // Cell 0 is the part number, so the plan's columns begin at cell 1, or at 2 when the series
    // has a cell.
    const std::size_t firstColumn = names.size();
    for (const auto& column : plan.columns.Columns()) {
        names.push_back(std::string(kValuesPrefix) + column.name);
        headings.push_back(column.tableHeading);
    }
    writer.SetColumns(names, headings);
    for (const auto& series : plan.series) {
        // Held by pointer because a SeriesLines can be neither copied nor moved.
        lines_.push_back(std::make_unique<SeriesLines>(writer, texts_, members_, series,
                                                       firstColumn, codeCell, names.size()));
    }
}

}  // namespace kestravon::query

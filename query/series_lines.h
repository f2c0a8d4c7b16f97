#pragma once
// The lines of a select's list, series by series and family by family: a family's cells
// are made once, and its members differ from each other only in their number and their
// resistance, whose texts are made once for every standard value.
//
// A line is the part number, its series (but in the table of --code, which is the
// screen's list) and the plan's columns: in the table under "Heading (unit)" as the
// results list shows them; in CSV and JSON under the values' names (part_values.h), each
// a number with the catalog's precision or a text, in JSON with its heading and unit.

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "query/cell_texts.h"
#include "query/result_writer.h"
#include "query/select_plan.h"
#include "selection/family_search.h"
#include "selection/standard_values.h"

namespace kestravon::query {

// The texts that the members of every family share, made ready for the writer once: the
// codes of the standard values, and their resistances as the format writes them, which
// in the table differ with the decimals of the resistance column.
class MemberTexts {
  public:
    // Standard value j's.
    using Texts = console::OneBasedArray<ResultWriter::ReadyText, selection::kStandardValueCount>;
    using Ohms = console::OneBasedArray<selection::Real6, selection::kStandardValueCount>;

    MemberTexts(ResultWriter& writer, CellTexts& texts);

    const Texts& Codes() const { return codes_; }
    // The value of each member's resistance.
    const Ohms& MemberValues() const { return ohms_; }
    const Texts& OhmsCells(const selection::SeriesHeader& header);
    // Whether a pattern is short enough that no code cuts its members' numbers, and no
    // code has a "@" to be taken for the pattern's: its members' numbers are then its
    // text before the "@", the code and its text after.
    bool CodesFit(std::string_view pattern) const;

  private:
    ResultWriter& writer_;
    CellTexts& texts_;
    Texts codes_;
    Ohms ohms_;
    std::deque<std::pair<std::uint8_t, Texts>> ohmsCells_;  // that stay where they are
    std::size_t longestCode_ = 0;
    bool codeHasMark_ = false;
};

// The parts of one series in the list.
class SeriesLines {
  public:
    // firstColumn: the cell of the plan's first column; codeCell: whether cell 1 is the
    // series' code.
    SeriesLines(ResultWriter& writer, CellTexts& texts, MemberTexts& members,
                const PlannedSeries& series, std::size_t firstColumn, bool codeCell,
                std::size_t width);
    // The cells point into the object itself.
    SeriesLines(const SeriesLines&) = delete;
    SeriesLines& operator=(const SeriesLines&) = delete;

    // Every part of the families found, in the expansion's order, none of them held; how
    // many.
    long long WriteFamilies(const std::vector<selection::FamilyBytes>& families,
                            const selection::InquiryForm& form);
    // A part as the search made it, after the part before it in the same list (nullptr
    // for none, or one of another series).
    void WritePart(const selection::PartRecord& part, const selection::PartRecord* before);

  private:
    void SetCell(int c, const CellTexts::Cell& cell) {
        if (json_) {
            FrameCell(c, cell.text);
        } else {
            cells_[cellOf_[c]] = {cell.text, cell.inBlock};
        }
    }
    void FrameCell(int c, std::string_view value);
    void StartFamily(std::string_view partHead = {}, std::string_view partTail = {});
    // The members of the family record that the values of the mask ask for, ascending,
    // as the expansion makes them.
    void WriteFamily(const selection::FamilyBytes& record, selection::AvailabilityMask mask);
    // The resistance of a part that is no standard value's member, as the format writes it.
    std::string OhmsText(const selection::PartRecord& part) const;

    ResultWriter& writer_;
    CellTexts& texts_;
    MemberTexts& members_;
    const selection::SeriesHeader& header_;
    bool json_;
    console::OneBasedArray<std::size_t, selection::kTextColumns> cellOf_{};
    std::array<char, kCopyBlock> codeRoom_{};
    std::string code_;
    FamilyCells cells_;
    const MemberTexts::Texts& ohmsCells_;
    std::string head_, tail_;  // the glyphs of a pattern that has other than ASCII
    // JSON: each column's value framed by its heading and unit, and the last one framed.
    console::OneBasedArray<ValueFrame, selection::kTextColumns> frames_;
    console::OneBasedArray<std::string, selection::kTextColumns> framedValue_, framed_;
};

// The lines of every series of the plan, once the writer's columns are set for them.
class SelectLines {
  public:
    SelectLines(ResultWriter& writer, const SelectPlan& plan);
    SeriesLines& Of(std::size_t s) { return *lines_[s]; }

  private:
    CellTexts texts_;
    MemberTexts members_;
    std::vector<std::unique_ptr<SeriesLines>> lines_;
};

}  // namespace kestravon::query

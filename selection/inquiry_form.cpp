#include "selection/inquiry_form.h"

#include <cstddef>
#include <string>

#include "selection/number_display.h"
#include "shell/frame.h"
#include "shell/screen_writing.h"

namespace kestravon::selection {

namespace {

constexpr int kTextWidth = 70;
constexpr int kValueWidth = 8;

// Where the units stand, under the heading "Units".
constexpr std::size_t kUnitOffset = 18;

// The copy a drawing works on takes the colours of the set in use: in the colour set
// those the form opens with, in the monochrome set their replacements.
void UseColoursOfTheSet(const shell::Program& program, InquiryForm& form) {
    const shell::FormColours& colours = shell::PaletteOf(program).inquiryForm;
    form.ChangedColor = colours.changed;
    form.CellColor = colours.cell;
    form.CursorColor = colours.cursor;
    form.FrameColor = colours.frame;
}

// Rows 1-5 the texts and limits, 6 the separator, 7 the hint line; no shadow.
shell::Frame FormFrame(const InquiryForm& form) {
    return shell::Frame{.style = shell::FrameStyle::kDouble,
                        .left = form.Left,
                        .top = form.Top,
                        .width = kTextWidth,
                        .height = 7};
}

std::string Shown(const InquiryForm& form, const Real6& value, int k) {
    return FixedPointText(value.ToDouble(), kValueWidth, form.Decimals[k]);
}

}  // namespace

InquiryForm OpenInquiryForm(const SeriesHeader& header) {
    InquiryForm form;
    form.Title = "Parameter INQUIRY: Electrical";
    form.Lines[1] = "Parameter         Units    Min     Max          INQUIRY Parameters";
    for (const FormRow& row : kFormRows) {
        std::string& line = form.Lines[1 + row.row];
        line = row.label;
        line.resize(kUnitOffset, ' ');
        line += row.unit;
    }
    form.Lines[5] = "INQUIRY";
    form.Lines[6] = "ESC to EXIT, F1 for Helper, Enter Parameters, F10 for INQUIRY";
    for (int k = 1; k <= kFormRowCount; ++k) {
        const int c = kFormRows[k].column;
        form.CatalogMin[k] = header.Min(c);
        form.CatalogMax[k] = header.Max(c);
        form.InquiryMin[k] = header.Min(c);
        form.InquiryMax[k] = header.Max(c);
        form.Decimals[k] = header.Decimals(c);
    }
    return form;
}

bool IsFixedRow(const InquiryForm& form, int k) {
    return !(form.CatalogMin[k] < form.CatalogMax[k]);
}

void DrawInquiryForm(shell::Program& program, InquiryForm form) {
    UseColoursOfTheSet(program, form);
    const int left = form.Left;
    const int top = form.Top;
    const std::uint8_t frame = form.FrameColor;
    const shell::Frame box = FormFrame(form);
    box.DrawTop(program, frame, form.Title);
    for (int i = 1; i <= 5; ++i) box.DrawRow(program, i, frame, frame, form.Lines[i]);
    for (int k = 1; k <= kFormRowCount; ++k) {
        const int row = top + 1 + k;
        shell::WriteAt(
            program, left + 26, row, frame,
            Shown(form, form.CatalogMin[k], k) + "\xBA" + Shown(form, form.CatalogMax[k], k));
        // The user's maximum goes where the refresh and the edit field put it, one column
        // further right than the series maximum: an 8-digit value drawn one column left
        // would leave its first digit in front of the refreshed one.
        shell::WriteAt(
            program, left + 50, row, frame,
            Shown(form, form.InquiryMin[k], k) + "\xBA " + Shown(form, form.InquiryMax[k], k));
    }
    box.DrawRow(program, 7, frame, frame, form.Lines[6]);
    box.DrawSeparator(program, 6, frame);
    box.DrawBottom(program, frame);
}

void RefreshInquiryForm(shell::Program& program, InquiryForm form) {
    UseColoursOfTheSet(program, form);
    for (int k = 1; k <= kFormRowCount; ++k) {
        const int row = form.Top + 1 + k;
        const std::uint8_t cell = IsFixedRow(form, k) ? form.FrameColor : form.CellColor;
        const bool cursorHere = form.CursorRow == k;

        std::uint8_t colour = cell;
        if (form.InquiryMin[k] > form.CatalogMin[k]) colour = form.ChangedColor;
        if (cursorHere && form.CursorInMin) colour = form.CursorColor;
        shell::WriteAt(program, form.Left + 50, row, colour, Shown(form, form.InquiryMin[k], k));

        colour = cell;
        if (form.InquiryMax[k] < form.CatalogMax[k]) colour = form.ChangedColor;
        if (cursorHere && !form.CursorInMin) colour = form.CursorColor;
        shell::WriteAt(program, form.Left + 60, row, colour, Shown(form, form.InquiryMax[k], k));
    }
    shell::WriteAt(program, form.Left + 15, form.Top + 5,
                   form.CursorRow == kInquiryLine ? form.CursorColor : form.CellColor,
                   "          *** Begin INQUIRY Now ***          ");
}

}  // namespace kestravon::selection

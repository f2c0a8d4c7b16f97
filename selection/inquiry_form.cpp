#include "selection/inquiry_form.h"

#include "selection/number_display.h"
#include "shell/screen_services.h"

namespace kestravon::selection {

namespace {

constexpr int kTextWidth = 70;
constexpr int kValueWidth = 8;

// Which column of the series header feeds form row k.
constexpr std::array<int, kFormRows> kHeaderColumn = {4, 5, 3};

std::string boxedLine(const std::string& text) {
    const std::string inner = " " + text;
    return "\xBA" + inner + shell::repeated(' ', kTextWidth - static_cast<int>(inner.size())) +
           "\xBA";
}

void useMonochromeColours(const shell::Shell& shell, InquiryForm& form) {
    if (!shell.mono()) return;
    form.ChangedColor = 0x07;
    form.CellColor = 0x78;
    form.CursorColor = 0x0F;
    form.FrameColor = 0x70;
}

std::string shown(const InquiryForm& form, const Real6& value, int k) {
    return fixedPointText(value.toDouble(), kValueWidth, form.decimals(k));
}

}  // namespace

InquiryForm openInquiryForm(const SeriesHeader& header) {
    InquiryForm form;
    form.Title = "Parameter INQUIRY: Electrical";
    form.Lines[0] = "Parameter         Units    Min     Max          INQUIRY Parameters";
    form.Lines[1] = "Total Resistance  ohms";
    form.Lines[2] = "Tolerance         %";
    form.Lines[3] =
        "Temp Coefficient  ppm/\xF8"
        "C";
    form.Lines[4] = "INQUIRY";
    form.Lines[5] = "ESC to EXIT, F1 for Helper, Enter Parameters, F10 for INQUIRY";
    for (int k = 1; k <= kFormRows; ++k) {
        const int c = kHeaderColumn[static_cast<std::size_t>(k - 1)];
        form.catalogMin(k) = header.min(c);
        form.catalogMax(k) = header.max(c);
        form.inquiryMin(k) = header.min(c);
        form.inquiryMax(k) = header.max(c);
        form.Decimals[static_cast<std::size_t>(k - 1)] = header.decimals(c);
    }
    return form;
}

bool isFixedRow(const InquiryForm& form, int k) {
    return !(form.catalogMin(k) < form.catalogMax(k));
}

void DrawInquiryForm(shell::Shell& shell, InquiryForm form) {
    useMonochromeColours(shell, form);
    const int left = form.Left;
    const int top = form.Top;
    const std::uint8_t frame = form.FrameColor;
    shell::writeAt(shell, left, top, frame, shell::boxLine('\xC9', '\xCD', kTextWidth, '\xBB'));
    shell::writeAt(shell, left + 35 - static_cast<int>(form.Title.size()) / 2, top, frame,
                   " " + form.Title + " ");
    for (int i = 1; i <= 5; ++i) {
        shell::writeAt(shell, left, top + i, frame,
                       boxedLine(form.Lines[static_cast<std::size_t>(i - 1)]));
    }
    for (int k = 1; k <= kFormRows; ++k) {
        const int row = top + 1 + k;
        shell::writeAt(
            shell, left + 26, row, frame,
            shown(form, form.catalogMin(k), k) + "\xBA" + shown(form, form.catalogMax(k), k));
        // The user's maximum goes where the refresh and the edit field put it, one column
        // further right than the series maximum: an 8-digit value drawn one column left
        // would leave its first digit in front of the refreshed one.
        shell::writeAt(
            shell, left + 50, row, frame,
            shown(form, form.inquiryMin(k), k) + "\xBA " + shown(form, form.inquiryMax(k), k));
    }
    shell::writeAt(shell, left, top + 7, frame, boxedLine(form.Lines[5]));
    shell::writeAt(shell, left, top + 6, frame, shell::boxLine('\xCC', '\xC4', kTextWidth, '\xB9'));
    shell::writeAt(shell, left, top + 8, frame, shell::boxLine('\xC8', '\xC4', kTextWidth, '\xBC'));
}

void RefreshInquiryForm(shell::Shell& shell, InquiryForm form) {
    useMonochromeColours(shell, form);
    for (int k = 1; k <= kFormRows; ++k) {
        const int row = form.Top + 1 + k;
        const std::uint8_t cell = isFixedRow(form, k) ? form.FrameColor : form.CellColor;
        const bool cursorHere = form.CursorRow == k;

        std::uint8_t colour = cell;
        if (form.inquiryMin(k) > form.catalogMin(k)) colour = form.ChangedColor;
        if (cursorHere && form.CursorInMin) colour = form.CursorColor;
        shell::writeAt(shell, form.Left + 50, row, colour, shown(form, form.inquiryMin(k), k));

        colour = cell;
        if (form.inquiryMax(k) < form.catalogMax(k)) colour = form.ChangedColor;
        if (cursorHere && !form.CursorInMin) colour = form.CursorColor;
        shell::writeAt(shell, form.Left + 60, row, colour, shown(form, form.inquiryMax(k), k));
    }
    shell::writeAt(shell, form.Left + 15, form.Top + 5,
                   form.CursorRow == kInquiryLine ? form.CursorColor : form.CellColor,
                   "          *** Begin INQUIRY Now ***          ");
}

}  // namespace kestravon::selection

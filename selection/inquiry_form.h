#pragma once
// The electrical inquiry form: three parameter rows with the series' limits and the
// user's range, and the INQUIRY line, in a box on rows 15 to 23.

#include "selection/form_rows.h"
#include "selection/inquiry_state.h"
#include "selection/series_header.h"
#include "shell/program.h"

namespace kestravon::selection {

inline constexpr int kInquiryLine = kFormRowCount + 1;  // CursorRow of the INQUIRY line
inline constexpr int kFormHelpPage = 17;

// The form as a series opens it: texts, colours, the cursor on row 1, and the series'
// limits as both the catalog limits and the user's range.
InquiryForm OpenInquiryForm(const SeriesHeader& header);

// A row whose catalog minimum is not below its maximum: the cursor skips it.
bool IsFixedRow(const InquiryForm& form, int k);

// Both work on a copy, in the form colours of the set in use: in the monochrome set their
// replacements stand in the copy, and the form keeps its own.
void DrawInquiryForm(shell::Program& program, InquiryForm form);
void RefreshInquiryForm(shell::Program& program, InquiryForm form);

}  // namespace kestravon::selection

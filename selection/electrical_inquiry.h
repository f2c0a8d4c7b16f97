#pragma once
// The electrical inquiry: the form of one series after another, each started from the
// mechanical inquiry, with the search run from the form.

#include <string>

#include "shell/program.h"

namespace kestravon::selection {

// Runs the form for the series code and for every series the mechanical inquiry returns
// after it; returns when that gives an empty code. An empty code returns at once.
void ElectricalInquiry(shell::Program& program, std::string code);

// The parametric selection from its menu item: the mechanical inquiry, then the forms.
void RunParametricSelection(shell::Program& program);

}  // namespace kestravon::selection

#pragma once
// A result panel of the screens as the table shows it.

#include <string>

#include "shell/help_page.h"

namespace kestravon::query {

// The panel's lines as one text of several lines, without the padding of the box and the
// blank lines that only place the text in it.
std::string panelText(const shell::HelpPage& page);

}  // namespace kestravon::query

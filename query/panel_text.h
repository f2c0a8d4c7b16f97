#pragma once
// A result panel of the screens as the table shows it, and what one tells instead.

#include <string>
#include <vector>

#include "console/files.h"
#include "lookup/result_panels.h"
#include "query/result_writer.h"
#include "shell/help_page.h"

namespace kestravon::query {

// The panel's lines as one text of several lines, without the padding of the box and the
// blank lines that only place the text in it.
std::string PanelText(const shell::HelpPage& page);

// The page of a panel, or nullptr when it names a problem instead (a record that points
// at nothing), which is told as a notice, each problem once.
class PanelPages {
  public:
    PanelPages(const console::CatalogDir& catalog, ResultWriter& writer)
        : catalog_(catalog), writer_(writer) {}
    const shell::HelpPage* PageOf(const lookup::PanelResult& panel);

  private:
    const console::CatalogDir& catalog_;
    ResultWriter& writer_;
    std::vector<std::string> told_;
};

}  // namespace kestravon::query

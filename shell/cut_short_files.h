#pragma once
// The record files a screen visit has found cut short. Each is said once per visit, in a
// message box naming it, however often the visit reads it; what its whole records hold is
// still shown.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "shell/program.h"

namespace kestravon::shell {

// The message box for the catalog's record file fileName when it is cut short; true when
// the box was shown. For a visit that reads the file once.
bool SayIfCutShort(Program& program, std::string_view fileName, std::size_t recordSize);

class CutShortFiles {
  public:
    // SayIfCutShort, when this visit has not said so of the file yet.
    bool Say(Program& program, std::string_view fileName, std::size_t recordSize);

  private:
    std::vector<std::string> said_;
};

}  // namespace kestravon::shell

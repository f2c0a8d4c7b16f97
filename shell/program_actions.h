#pragma once
// The functions that menu action codes start but that live in the subsystems above the
// shell. The program is given them when it is put together; each is called with the
// program it runs in.

#include <cstdint>

#include "shell/startup_rules.h"

namespace kestravon::shell {

struct Program;

class ProgramActions {
  public:
    virtual ~ProgramActions() = default;
    // Action codes 76-100: the look-up browser for kind code - 75.
    virtual void RunLookup(Program& program, std::uint8_t kind) = 0;
    // Action code 200: the information form.
    virtual void RunMailForm(Program& program) = 0;
    // Action code 202: the parametric inquiry, mechanical then electrical.
    virtual void RunParametricInquiry(Program& program) = 0;
    // What those screens need of the start-up files, beyond what the shell needs itself.
    virtual StartupNeeds ScreensStartupNeeds() const { return {}; }
};

}  // namespace kestravon::shell

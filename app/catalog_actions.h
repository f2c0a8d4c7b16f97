#pragma once
// The menu actions that belong to the subsystems above the shell.

#include "shell/program.h"
#include "shell/program_actions.h"

namespace kestravon::app {

class CatalogActions : public shell::ProgramActions {
  public:
    void RunLookup(shell::Program& program, std::uint8_t kind) override;
    void RunMailForm(shell::Program& program) override;
    void RunParametricInquiry(shell::Program& program) override;
    shell::StartupNeeds ScreensStartupNeeds() const override;
};

}  // namespace kestravon::app

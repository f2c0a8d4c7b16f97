#pragma once
// The menu actions that belong to the subsystems above the shell.

#include "shell/program_actions.h"
#include "shell/shell.h"

namespace kestravon::app {

class CatalogActions : public shell::ProgramActions {
  public:
    void RunLookup(shell::Shell& shell, std::uint8_t kind) override;
    void RunMailForm(shell::Shell& shell) override;
    void runParametricInquiry(shell::Shell& shell) override;
    shell::StartupNeeds startupNeeds() const override;
};

}  // namespace kestravon::app

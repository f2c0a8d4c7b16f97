#pragma once
// The menu actions that belong to the subsystems above the shell.

#include "shell/program_actions.h"
#include "shell/shell.h"

namespace kestravon::app {

class CatalogActions : public shell::ProgramActions {
  public:
    explicit CatalogActions(shell::Shell& shell) : shell_(shell) {}

    void RunLookup(std::uint8_t kind) override;
    void RunMailForm() override;
    void RunParametricInquiry() override;

  private:
    [[maybe_unused]] shell::Shell& shell_;
};

}  // namespace kestravon::app

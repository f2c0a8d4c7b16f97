#pragma once
// The functions that menu action codes start but that live in the subsystems above the
// shell. The program hands them to the menu system when it is put together.

#include <cstdint>

namespace kestravon::shell {

class ProgramActions {
  public:
    virtual ~ProgramActions() = default;
    // Action codes 76-100: the look-up browser for kind code - 75.
    virtual void RunLookup(std::uint8_t kind) = 0;
    // Action code 200: the information form.
    virtual void RunMailForm() = 0;
    // Action code 202: the parametric inquiry, mechanical then electrical.
    virtual void RunParametricInquiry() = 0;
};

}  // namespace kestravon::shell

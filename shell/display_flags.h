#pragma once

namespace kestravon::shell {

// MonoDisplay: the display shows no colours. ForceMono: the user asked for the monochrome
// set on the command line. Either one selects the monochrome attribute set.
struct DisplayFlags {
    bool MonoDisplay = false;
    bool ForceMono = false;

    bool MonochromeSet() const { return MonoDisplay || ForceMono; }
};

}  // namespace kestravon::shell

#pragma once

namespace kestravon::shell {

// MonoDisplay: the display shows no colours (the back-end's MonochromeDisplay(), as the
// video mode at start-up); it alone decides the cursor shapes and the text mode a document
// puts back. ForceMono: the user asked for monochrome on the command line. MonochromeSet():
// either one; the monochrome attribute set is drawn and pictures are left out.
struct DisplayFlags {
    bool MonoDisplay = false;
    bool ForceMono = false;

    bool MonochromeSet() const { return MonoDisplay || ForceMono; }
};

}  // namespace kestravon::shell

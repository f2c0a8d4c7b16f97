#pragma once
// What a display and keyboard must provide. The terminal back-end drives a real terminal;
// the headless back-end serves tests and replays.

#include <optional>
#include <stdexcept>
#include <string>

#include "console/cga_image.h"
#include "console/keys.h"
#include "console/screen_model.h"

namespace kestravon::console {

struct CursorState {
    bool visible = true;
    int column = 1;  // screen coordinates
    int row = 1;
    bool operator==(const CursorState&) const = default;
};

// How the headless back-end ends a run: the program's exit, or the script running dry.
struct ProgramExit {
    int code = 0;
    std::string message;  // what a fatal data error reported, empty otherwise
    bool outOfKeys = false;
};

class Backend {
  public:
    virtual ~Backend() = default;

    // True when the display shows no colours: the monochrome attribute set is used.
    virtual bool MonochromeDisplay() const = 0;

    // Shows the text screen; only what changed since the last frame needs to be sent.
    virtual void Present(const ScreenModel& screen, const CursorState& cursor) = 0;

    // The next key: waits for it when wait is set, otherwise only a key already pending.
    virtual std::optional<KeyPress> NextKey(bool wait) = 0;

    // Milliseconds of a clock that never jumps: real time in a terminal, virtual in tests.
    virtual long long ClockMs() = 0;
    virtual void SleepMs(int milliseconds) = 0;
    virtual void Beep() = 0;

    // Shows the graphics screen until the next Present() of the text screen.
    virtual void ShowPicture(const CgaImage& image) = 0;

    // Ends the program: the terminal is restored first. A non-empty message is printed
    // as one line after the terminal is back.
    [[noreturn]] virtual void EndProgram(int code, const std::string& message) = 0;
};

}  // namespace kestravon::console

#pragma once
// The back-end that drives a real terminal: raw mode on the alternate screen, the text
// screen through the DOS-to-ANSI colour mapping (only what changed is sent), keys decoded
// into DOS codes, pictures by the best means the terminal has, and the terminal put back
// as it was on every way out.
//
//   TerminalBackend backend;                  // stdin/stdout; exits 1 if they are no terminal
//   Console console(backend, CatalogDir("."));

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/backend.h"
#include "console/key_parser.h"
#include "console/monotonic_clock.h"
#include "console/picture_renderer.h"
#include "console/screen_painter.h"
#include "console/terminal_io.h"
#include "console/terminal_probe.h"
#include "console/terminal_signals.h"
#include "console/terminfo.h"

namespace kestravon::console {

struct TerminalOptions {
    int inputFd = 0;
    int outputFd = 1;
    int escapeTimeoutMs = kEscapeTimeoutMs;
    // How long to wait for the terminal's answers to the capability query.
    int probeTimeoutMs = 200;
};

// One thing the keyboard sent, as the key tester shows it.
struct SeenInput {
    ParsedKey parsed;
    bool pasted = false;     // it came inside a bracketed paste
    int decidedAfterMs = 0;  // from its first byte to its meaning: the Esc time-out, ...
};

class TerminalBackend : public Backend {
  public:
    // Sets the terminal up. When input or output is not a terminal, TERM is not set, or
    // the terminal cannot place the cursor, prints why on stderr and exits with code 1,
    // the terminal untouched. Throws TerminalError (or std::runtime_error) when the
    // terminal refuses its settings, after putting back whatever was changed.
    explicit TerminalBackend(TerminalOptions options = {});
    // Restores the terminal (if EndProgram has not already).
    ~TerminalBackend() override;
    TerminalBackend(const TerminalBackend&) = delete;
    TerminalBackend& operator=(const TerminalBackend&) = delete;

    bool MonochromeDisplay() const override;
    void Present(const ScreenModel& screen, const CursorState& cursor) override;
    std::optional<KeyPress> NextKey(bool wait) override;
    // The next input: a key, or bytes that make none (a reply, an unknown sequence, the
    // marks of a paste). Waits for it when wait is set.
    std::optional<SeenInput> NextInput(bool wait);
    long long ClockMs() override { return MonotonicMs(); }
    void SleepMs(int milliseconds) override;
    void Beep() override;
    void ShowPicture(const CgaImage& image) override;
    // Restores the terminal, prints message (when not empty) as one line on stderr and
    // exits with code.
    [[noreturn]] void EndProgram(int code, const std::string& message) override;

    // Bytes written to the terminal since it was set up, escape sequences included.
    std::uint64_t BytesWritten() const { return io_.BytesWritten(); }

    ColourDepth ColourDepthInUse() const { return depth_; }
    PictureProtocol PictureProtocolInUse() const { return protocol_; }
    // UTF-8 glyphs, or ASCII look-alikes where the locale is not UTF-8.
    GlyphSet GlyphSetInUse() const;
    // The terminal is smaller than 80 x 25: a notice stands instead of the screen.
    bool ShowingSizeNotice() const { return tooSmall_; }
    WindowSize Size() const { return size_; }
    const TerminalEnvironment& Environment() const { return environment_; }

    // Puts the terminal back as it was found; does nothing the second time. The destructor
    // and EndProgram call it; a main() that catches an error may call it before printing
    // the error. The back-end is not meant to be used afterwards (it no longer crashes if
    // it is, but keys are then line-buffered).
    void Restore();

  private:
    void SetUp();
    void Probe();
    // Writes the query and reads the answers until the device attributes close them or
    // the probe's time runs out.
    ProbeReplies Ask(std::string_view query);
    // A terminal mode the program sets while it runs: what sets it, and what gives the
    // terminal's own back.
    struct TerminalMode {
        std::string on;
        std::string off;
    };
    std::vector<TerminalMode> Modes() const;
    std::string RestoreString() const;
    std::string ModesString() const;
    void HandleSignals();
    void Redraw();
    void DrawNotice();
    void DrawPicture();
    void DrawScreen();
    void LeavePicture();
    PictureTarget CurrentPictureTarget() const;
    int WakeFd() const;
    [[noreturn]] void TerminalGone();

    TerminalOptions options_;
    TerminalIo io_;
    TerminalEnvironment environment_;
    TerminalDescription description_;
    ColourDepth depth_ = ColourDepth::kAnsi16;
    PictureProtocol protocol_ = PictureProtocol::kBlocks;
    int cellWidth_ = 0;
    int cellHeight_ = 0;
    bool repliesOutstanding_ = false;
    // Meta-sends-escape on and off, where it is switched on; empty otherwise.
    std::string metaOn_;
    std::string metaOff_;

    KeyParser parser_;
    ScreenPainter painter_;
    std::unique_ptr<SignalGuard> signals_;
    bool active_ = false;

    WindowSize size_{};
    bool tooSmall_ = false;
    std::optional<ScreenModel> screen_;  // the last text frame presented
    CursorState cursor_{};
    std::optional<CgaImage> picture_;  // shown until the next text frame
    bool pictureOnTerminal_ = false;
};

}  // namespace kestravon::console

#pragma once
// The terminal's file descriptors: raw mode, writing (counted), and reading bytes with a
// time-out for the key parser.

#include <termios.h>

#include <cstdint>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/key_parser.h"

namespace kestravon::console {

// The terminal refused what set-up asked of it; what() says what and why.
class TerminalError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct WindowSize {
    int columns = 0;
    int rows = 0;
    int pixelWidth = 0;  // 0 where the terminal does not say
    int pixelHeight = 0;
};

class TerminalIo : public ByteSource {
  public:
    TerminalIo(int inputFd, int outputFd);

    int InputFd() const { return inputFd_; }
    int OutputFd() const { return outputFd_; }
    bool IsTerminal() const;

    // Reads the terminal's settings, which LeaveRawMode puts back. Throws TerminalError
    // when the terminal does not give them.
    void SaveSettings();
    // Raw mode: no echo, no line editing, no signals from the keyboard (Ctrl-C, Ctrl-Z and
    // Ctrl-\ arrive as bytes), no flow control, no output processing. Saves the settings
    // first if that has not been done. Throws TerminalError when the terminal refuses.
    void EnterRawMode();
    // Puts the saved settings back and drops unread input (late answers included). The
    // reason when the terminal refused; empty when it did not.
    std::string LeaveRawMode();
    const termios& SavedSettings() const { return saved_; }

    void Write(std::string_view bytes);
    std::uint64_t BytesWritten() const { return bytesWritten_; }

    std::optional<std::uint8_t> Next(int timeoutMs) override;
    // Bytes to be read again before anything new.
    void Unread(std::string_view bytes);
    // Reads what arrives within timeoutMs of the last byte, up to maxMs in all.
    std::string ReadWhileArriving(int timeoutMs, int maxMs);
    void DiscardInput();

    enum class Ready { kInput, kWake, kTimeout };
    // Waits until input can be read or wakeFd becomes readable; -1 waits for ever.
    Ready Wait(int timeoutMs, int wakeFd);

    WindowSize CurrentWindowSize() const;

    // True once reading found the terminal gone (hung up, closed).
    bool Closed() const { return closed_; }

  private:
    bool Fill(int timeoutMs);

    int inputFd_;
    int outputFd_;
    termios saved_{};
    bool haveSaved_ = false;
    std::deque<std::uint8_t> buffer_;
    std::uint64_t bytesWritten_ = 0;
    bool closed_ = false;
};

}  // namespace kestravon::console

/*
 * Carries bytes between the terminal's descriptors and the program, and switches raw mode on and
 * off. Input passes through Fill into buffer_, from which Next and ReadWhileArriving take it, so
 * those bytes come before anything still waiting in the descriptor. The settings in saved_ are
 * taken before raw mode and are what LeaveRawMode writes back. A terminal that vanishes during
 * reading sets closed_ instead of throwing; exceptions come only from reading or changing the
 * settings.
 */
#include "console/terminal_io.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "console/monotonic_clock.h"

namespace kestravon::console {

TerminalIo::TerminalIo(int inputFd, int outputFd) : inputFd_(inputFd), outputFd_(outputFd) {}

bool TerminalIo::IsTerminal() const { return isatty(inputFd_) && isatty(outputFd_); }

// Call this while the terminal is still as it was found: after EnterRawMode it would record raw
// mode as the state to restore.
void TerminalIo::SaveSettings() {
    if (tcgetattr(inputFd_, &saved_) != 0) {
        throw TerminalError(std::string("cannot read the terminal's settings: ") +
                            std::strerror(errno));
    }
    haveSaved_ = true;
}

void TerminalIo::EnterRawMode() {
    if (!haveSaved_) SaveSettings();
    termios raw = saved_;
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                          ICRNL | IXON | IXOFF);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    // A read returns as soon as one byte is there and has no timer of its own; time-outs come from
    // poll in Fill and Wait.
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (tcsetattr(inputFd_, TCSAFLUSH, &raw) != 0) {
        throw TerminalError(std::string("cannot switch the terminal to raw mode: ") +
                            std::strerror(errno));
    }
    // tcsetattr succeeds when any one change was made: check the ones keys depend on.
    termios now{};
    if (tcgetattr(inputFd_, &now) != 0 || (now.c_lflag & (ICANON | ECHO | ISIG)) != 0) {
        // Part of the change may have been taken, so the old settings go back before the throw.
        tcsetattr(inputFd_, TCSAFLUSH, &saved_);
        throw TerminalError(
            "the terminal did not take raw mode (line editing, echo or "
            "keyboard signals stayed on)");
    }
}

std::string TerminalIo::LeaveRawMode() {
    buffer_.clear();
    if (!haveSaved_) return "";
    if (tcsetattr(inputFd_, TCSAFLUSH, &saved_) != 0) return std::strerror(errno);
    return "";
}

void TerminalIo::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(outputFd_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN) {
                // The descriptor is non-blocking and full: waiting up to 100 ms for room avoids
                // spinning, and the write is tried again whatever poll says.
                pollfd fds{outputFd_, POLLOUT, 0};
                poll(&fds, 1, 100);
                continue;
            }
            return;  // the terminal is gone; nothing sensible is left to do with output
        }
        // A write may take only part of the bytes; the loop goes on with the remainder.
        bytesWritten_ += static_cast<std::uint64_t>(written);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Appends the result of one successful read to buffer_. False means either time-out or a terminal
// that has gone, and closed_ tells them apart. A negative timeoutMs waits without limit.
bool TerminalIo::Fill(int timeoutMs) {
    pollfd fds{inputFd_, POLLIN, 0};
    const long long deadline = MonotonicMs() + timeoutMs;
    for (;;) {
        // Worked out anew on each round, so interruptions do not stretch the time-out: 50 ms
        // interrupted after 30 leaves 20.
        const int wait =
            timeoutMs < 0 ? -1 : static_cast<int>(std::max(0LL, deadline - MonotonicMs()));
        const int ready = poll(&fds, 1, wait);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        // A hang-up with input still pending is not the end yet: the remaining bytes are read
        // first.
        if ((fds.revents & (POLLHUP | POLLERR | POLLNVAL)) && !(fds.revents & POLLIN)) {
            closed_ = true;
            return false;
        }
        char bytes[4096];
        const ssize_t got = read(inputFd_, bytes, sizeof bytes);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got <= 0) {
            closed_ = true;  // end of file or EIO: the terminal has gone
            return false;
        }
        buffer_.insert(buffer_.end(), bytes, bytes + got);
        return true;
    }
}

std::optional<std::uint8_t> TerminalIo::Next(int timeoutMs) {
    if (buffer_.empty() && !Fill(timeoutMs)) return std::nullopt;
    const std::uint8_t byte = buffer_.front();
    buffer_.pop_front();
    return byte;
}

void TerminalIo::Unread(std::string_view bytes) {
    // Inserted at the front in their own order, so the first byte of the text is the next one
    // read.
    buffer_.insert(buffer_.begin(), bytes.begin(), bytes.end());
}

std::string TerminalIo::ReadWhileArriving(int timeoutMs, int maxMs) {
    std::string bytes(buffer_.begin(), buffer_.end());
    buffer_.clear();
    const long long deadline = MonotonicMs() + maxMs;
    while (MonotonicMs() < deadline) {
        // The shorter of the allowed gap and the time left: with a 50 ms gap, 200 ms in all and
        // 170 gone, it waits 30. A steady stream therefore cannot hold the loop much past maxMs.
        const int wait = static_cast<int>(std::min<long long>(timeoutMs, deadline - MonotonicMs()));
        if (!Fill(wait)) break;
        bytes.append(buffer_.begin(), buffer_.end());
        buffer_.clear();
    }
    return bytes;
}

void TerminalIo::DiscardInput() {
    buffer_.clear();
    // Emptying buffer_ covers only what was already read; this drops what the kernel still holds.
    tcflush(inputFd_, TCIFLUSH);
}

TerminalIo::Ready TerminalIo::Wait(int timeoutMs, int wakeFd) {
    // poll cannot see bytes already moved into buffer_, so without this check the wait could sleep
    // on a key that has arrived.
    if (!buffer_.empty()) return Ready::kInput;
    pollfd fds[2] = {{inputFd_, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    for (;;) {
        const int ready = poll(fds, wakeFd >= 0 ? 2 : 1, timeoutMs);
        if (ready < 0 && errno == EINTR) return Ready::kWake;  // a signal: let the loop look
        if (ready <= 0) return Ready::kTimeout;
        // Looked at before input: when both are ready the wake wins, and the unread input is found
        // by the next call.
        if (wakeFd >= 0 && (fds[1].revents & POLLIN)) return Ready::kWake;
        // A hang-up or error counts as input so that the caller goes on to read, which is where
        // closed_ gets set.
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) return Ready::kInput;
        return Ready::kTimeout;
    }
}

WindowSize TerminalIo::CurrentWindowSize() const {
    winsize size{};
    // Either descriptor may answer; if neither does, the size is all zeros, which callers must
    // take as unknown.
    if (ioctl(outputFd_, TIOCGWINSZ, &size) != 0 && ioctl(inputFd_, TIOCGWINSZ, &size) != 0) {
        return WindowSize{};
    }
    return WindowSize{size.ws_col, size.ws_row, size.ws_xpixel, size.ws_ypixel};
}

}  // namespace kestravon::console

#include "console/terminal_backend.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>
#include <vector>

#include "console/monotonic_clock.h"
#include "console/sequence_text.h"

namespace kestravon::console {

namespace {

[[noreturn]] void Fail(const std::string& message) {
    const std::string line = message + "\n";
    [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, line.data(), line.size());
    std::exit(1);
}

constexpr const char* kKittyDeleteImages = "\x1b_Ga=d\x1b\\";
constexpr const char* kNoAutoWrap = "\x1b[?7l";
constexpr const char* kAutoWrap = "\x1b[?7h";

// Words wrapped to the width, at most `rows` lines.
std::vector<std::string> Wrapped(const std::string& text, int width, int rows) {
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string word;
    std::string line;
    while (words >> word) {
        if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
            lines.push_back(line);
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += word.substr(0, static_cast<std::size_t>(std::max(1, width)));
    }
    if (!line.empty()) lines.push_back(line);
    if (static_cast<int>(lines.size()) > rows)
        lines.resize(static_cast<std::size_t>(std::max(1, rows)));
    return lines;
}

}  // namespace

TerminalBackend::TerminalBackend(TerminalOptions options)
    : options_(options),
      io_(options.inputFd, options.outputFd),
      environment_(TerminalEnvironment::fromProcess()),
      parser_({}, options.escapeTimeoutMs),
      painter_(ColourDepth::kAnsi16, CursorStrings{}) {
    if (!io_.isTerminal()) {
        Fail("kestravon: needs a terminal: standard input and output must be a terminal");
    }
    if (environment_.term.empty()) {
        Fail(
            "kestravon: TERM is not set, so the kind of terminal is not known; set it to the "
            "terminal's type (for example TERM=xterm-256color)");
    }
    const auto description = LoadTerminfo(environment_.term);
    description_ = description ? *description : AssumedAnsiTerminal(environment_.term);
    if (!description_.addressable) {
        Fail("kestravon: the terminal \"" + environment_.term +
             "\" cannot place the cursor; a full-screen terminal is needed");
    }
    depth_ = ColourDepthOf(environment_, description_.colours);
    parser_ = KeyParser(description_.keys, options.escapeTimeoutMs);
    painter_ = ScreenPainter(depth_, description_, glyphSetInUse());
    setUp();
}

GlyphSet TerminalBackend::glyphSetInUse() const {
    return environment_.utf8 ? GlyphSet::kUnicode : GlyphSet::kAscii;
}

TerminalBackend::~TerminalBackend() { restore(); }

std::string TerminalBackend::restoreString() const {
    // CAN first: it breaks off whatever sequence a signal interrupted (a sixel image too).
    std::string out = "\x18\x1b[0m";
    if (protocol_ == PictureProtocol::kKitty) out += kKittyDeleteImages;
    out += description_.showCursor;
    out += kAutoWrap;
    out += description_.pasteOff;
    out += metaOff_;
    // Cleared in the terminal's own colours, the attributes reset above: where the main
    // screen does not come back (no alternate screen, as on the Linux console, or one
    // switched off, as GNU screen has it by default) the shell gets a clean screen, not the
    // program's last one; elsewhere the clear falls on the alternate screen as it goes.
    out += "\x1b[H\x1b[2J";
    out += description_.leaveAlternateScreen;
    return out;
}

void TerminalBackend::setUp() {
    // The guard comes before raw mode, so that from the first change on every way out
    // (a signal, exit(), an exception from what follows) puts the terminal back.
    io_.saveSettings();
    signals_ = std::make_unique<SignalGuard>(io_.inputFd(), io_.outputFd(), io_.savedSettings(),
                                             restoreString());
    active_ = true;
    try {
        io_.enterRawMode();
        io_.write(modesString() + "\x1b[0m\x1b[H\x1b[2J");
        probe();
        signals_->setRestore(restoreString());
        signals_->setRepliesOutstanding(repliesOutstanding_);
        io_.write(metaOn_);  // once the restore string knows to switch it off
        size_ = io_.currentWindowSize();
        redraw();
    } catch (...) {
        restore();
        throw;
    }
}

std::string TerminalBackend::modesString() const {
    return description_.enterAlternateScreen + description_.hideCursor + kNoAutoWrap +
           description_.pasteOn + metaOn_;
}

void TerminalBackend::probe() {
    const WindowSize size = io_.currentWindowSize();
    if (size.columns > 0 && size.pixelWidth > 0) cellWidth_ = size.pixelWidth / size.columns;
    if (size.rows > 0 && size.pixelHeight > 0) cellHeight_ = size.pixelHeight / size.rows;
    if (!ShouldProbe(environment_)) return;
    io_.write(kProbeQuery);
    std::string bytes;
    ProbeReplies replies;
    const long long deadline = MonotonicMs() + options_.probeTimeoutMs;
    for (;;) {
        replies = ParseProbeReplies(bytes);
        if (replies.complete) break;
        const long long remaining = deadline - MonotonicMs();
        if (remaining <= 0) break;
        const auto byte = io_.next(static_cast<int>(remaining));
        if (!byte) break;
        bytes.push_back(static_cast<char>(*byte));
    }
    // Keys typed meanwhile are still keys; answers cut off by the time-out are dropped by
    // the key parser and drained at the end.
    io_.unread(replies.rest);
    repliesOutstanding_ = !replies.complete;
    protocol_ = PictureProtocolOf(environment_, replies);
    // Alt+digit for the terminals that keep F-keys for themselves: xterm and mlterm send it
    // as ESC and the digit only when asked (the eight-bit forms are decoded all the same,
    // for tmux and screen inside them).
    if (AsksMetaSendsEscape(replies)) {
        metaOn_ = kMetaSendsEscapeOn;
        metaOff_ = kMetaSendsEscapeOff;
    }
    if (replies.cellWidth > 0 && replies.cellHeight > 0) {
        cellWidth_ = replies.cellWidth;
        cellHeight_ = replies.cellHeight;
    }
}

bool TerminalBackend::monochromeDisplay() const { return depth_ == ColourDepth::kMonochrome; }

void TerminalBackend::handleSignals() {
    if (!signals_) return;
    signals_->clearWake();
    bool resized = signals_->takeResized();
    if (signals_->takeContinued()) {
        // Back from a stop: whoever had the terminal meanwhile changed its modes.
        io_.enterRawMode();
        io_.write(modesString());
        signals_->rearm();
        resized = true;
    }
    if (resized) {
        size_ = io_.currentWindowSize();
        redraw();
    }
}

void TerminalBackend::redraw() {
    const bool wasTooSmall = tooSmall_;
    tooSmall_ =
        size_.columns > 0 && size_.rows > 0 && (size_.columns < kColumns || size_.rows < kRows);
    if (tooSmall_) {
        drawNotice();
        return;
    }
    if (wasTooSmall) {
        // Keys pressed at the notice were not meant for the program.
        io_.discardInput();
        parser_.reset();
    }
    painter_.invalidate();
    if (picture_) {
        drawPicture();
    } else if (screen_) {
        drawScreen();
    }
}

void TerminalBackend::drawNotice() {
    std::string out = "\x1b[0m";
    if (pictureOnTerminal_ && protocol_ == PictureProtocol::kKitty) out += kKittyDeleteImages;
    out += description_.hideCursor + "\x1b[H\x1b[2J";
    const std::string text =
        "KESTRAVON needs a terminal of at least 80 x 25 characters; this one is " +
        std::to_string(size_.columns) + " x " + std::to_string(size_.rows) +
        ". Please make it larger.";
    int row = 1;
    for (const auto& line : Wrapped(text, size_.columns, size_.rows)) {
        out += "\x1b[" + std::to_string(row++) + ";1H" + line;
    }
    io_.write(out);
    painter_.invalidate();
    pictureOnTerminal_ = false;
}

PictureTarget TerminalBackend::currentPictureTarget() const {
    PictureTarget target;
    target.protocol = protocol_;
    target.depth = depth_;
    target.colourCount = description_.colours;
    target.columns = size_.columns > 0 ? size_.columns : kColumns;
    target.rows = size_.rows > 0 ? size_.rows : kRows;
    if (cellWidth_ > 0 && cellHeight_ > 0) {
        target.cellWidth = cellWidth_;
        target.cellHeight = cellHeight_;
    } else if (protocol_ != PictureProtocol::kBlocks) {
        target.protocol = PictureProtocol::kBlocks;  // no pixel size known: no pixels
    }
    target.basicGlyphs = StartsWith(environment_.term, "linux");
    target.asciiOnly = glyphSetInUse() == GlyphSet::kAscii;
    return target;
}

void TerminalBackend::leavePicture() {
    if (!pictureOnTerminal_) return;
    if (protocol_ == PictureProtocol::kKitty) io_.write(kKittyDeleteImages);
    pictureOnTerminal_ = false;
    painter_.invalidate();
}

void TerminalBackend::drawPicture() {
    leavePicture();
    io_.write(description_.hideCursor + RenderPicture(*picture_, currentPictureTarget()));
    pictureOnTerminal_ = true;
    painter_.invalidate();
}

void TerminalBackend::drawScreen() { io_.write(painter_.paint(*screen_, cursor_)); }

void TerminalBackend::present(const ScreenModel& screen, const CursorState& cursor) {
    screen_ = screen;
    cursor_ = cursor;
    handleSignals();
    picture_.reset();
    if (tooSmall_) return;
    leavePicture();
    drawScreen();
}

void TerminalBackend::showPicture(const CgaImage& image) {
    picture_ = image;
    handleSignals();
    if (tooSmall_) return;
    drawPicture();
}

std::optional<KeyPress> TerminalBackend::nextKey(bool wait) {
    for (;;) {
        handleSignals();
        if (io_.closed()) terminalGone();
        if (tooSmall_) {
            io_.discardInput();
            parser_.reset();
            if (!wait) return std::nullopt;
            io_.wait(-1, wakeFd());
            continue;
        }
        const ParsedKey parsed = parser_.next(io_, 0);
        if (parsed.kind == ParsedKey::Kind::kKey) return parsed.key;
        if (parsed.kind == ParsedKey::Kind::kNotAKey) continue;
        if (io_.closed()) terminalGone();
        if (!wait) return std::nullopt;
        io_.wait(-1, wakeFd());
    }
}

void TerminalBackend::sleepMs(int milliseconds) {
    const long long deadline = MonotonicMs() + milliseconds;
    for (;;) {
        const long long remaining = deadline - MonotonicMs();
        if (remaining <= 0) return;
        if (!signals_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(remaining));
            return;
        }
        if (signals_->waitForSignal(static_cast<int>(remaining))) handleSignals();
    }
}

int TerminalBackend::wakeFd() const { return signals_ ? signals_->wakeFd() : -1; }

void TerminalBackend::beep() { io_.write("\a"); }

void TerminalBackend::restore() {
    if (!active_) return;
    active_ = false;
    signals_->disarm();
    io_.write(restoreString());
    // Answers the probe did not wait for must not end up at the shell prompt.
    if (repliesOutstanding_) io_.readWhileArriving(50, 300);
    const std::string refused = io_.leaveRawMode();
    signals_.reset();
    if (!refused.empty() && !io_.closed()) {
        const std::string line = "kestravon: could not put the terminal's settings back (" +
                                 refused + "); the command \"stty sane\" does\n";
        [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, line.data(), line.size());
    }
}

void TerminalBackend::endProgram(int code, const std::string& message) {
    restore();
    if (!message.empty()) {
        const std::string line = message + "\n";
        [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, line.data(), line.size());
    }
    std::exit(code);
}

void TerminalBackend::terminalGone() {
    restore();
    std::exit(1);
}

}  // namespace kestravon::console

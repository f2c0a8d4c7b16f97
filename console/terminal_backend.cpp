#include "console/terminal_backend.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>
#include <vector>

#include "console/monotonic_clock.h"
#include "console/sequence_text.h"
#include "console/standard_error.h"

namespace kestravon::console {

namespace {

[[noreturn]] void Fail(const std::string& message) {
    WriteLineToStandardError(message);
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
      environment_(TerminalEnvironment::FromProcess()),
      parser_({}, options.escapeTimeoutMs),
      painter_(ColourDepth::kAnsi16, CursorStrings{}) {
    if (!io_.IsTerminal()) {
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
    if (environment_.multiplexer) {
        description_.abilities = BehindMultiplexer(description_.abilities);
    }
    depth_ = ColourDepthOf(environment_, description_.colours);
    parser_ = KeyParser(description_.keys, options.escapeTimeoutMs);
    painter_ = ScreenPainter(depth_, description_, GlyphSetInUse());
    SetUp();
}

GlyphSet TerminalBackend::GlyphSetInUse() const {
    return environment_.utf8 ? GlyphSet::kUnicode : GlyphSet::kAscii;
}

TerminalBackend::~TerminalBackend() { Restore(); }

std::vector<TerminalBackend::TerminalMode> TerminalBackend::Modes() const {
    // The alternate screen first: the others are set on it, and it is left last.
    return {{description_.enterAlternateScreen, description_.leaveAlternateScreen},
            {description_.hideCursor, description_.showCursor},
            {kNoAutoWrap, kAutoWrap},
            {description_.pasteOn, description_.pasteOff},
            {metaOn_, metaOff_}};
}

std::string TerminalBackend::RestoreString() const {
    const auto modes = Modes();
    // CAN first: it breaks off whatever sequence a signal interrupted (a sixel image too).
    std::string out = "\x18\x1b[0m";
    if (protocol_ == PictureProtocol::kKitty) out += kKittyDeleteImages;
    for (std::size_t m = 1; m < modes.size(); ++m) out += modes[m].off;
    // Cleared in the terminal's own colours, the attributes reset above: where the main
    // screen does not come back (no alternate screen, as on the Linux console, or one
    // switched off, as GNU screen has it by default) the shell gets a clean screen, not the
    // program's last one; elsewhere the clear falls on the alternate screen as it goes.
    out += "\x1b[H\x1b[2J";
    out += modes.front().off;
    return out;
}

void TerminalBackend::SetUp() {
    // The guard comes before raw mode, so that from the first change on every way out
    // (a signal, exit(), an exception from what follows) puts the terminal back.
    io_.SaveSettings();
    signals_ = std::make_unique<SignalGuard>(io_.InputFd(), io_.OutputFd(), io_.SavedSettings(),
                                             RestoreString());
    active_ = true;
    try {
        io_.EnterRawMode();
        io_.Write(ModesString() + "\x1b[0m\x1b[H\x1b[2J");
        Probe();
        signals_->SetRestore(RestoreString());
        signals_->SetRepliesOutstanding(repliesOutstanding_);
        io_.Write(metaOn_);  // once the restore string knows to switch it off
        size_ = io_.CurrentWindowSize();
        Redraw();
    } catch (...) {
        Restore();
        throw;
    }
}

std::string TerminalBackend::ModesString() const {
    std::string out;
    for (const auto& mode : Modes()) out += mode.on;
    return out;
}

void TerminalBackend::Probe() {
    const WindowSize size = io_.CurrentWindowSize();
    if (size.columns > 0 && size.pixelWidth > 0) cellWidth_ = size.pixelWidth / size.columns;
    if (size.rows > 0 && size.pixelHeight > 0) cellHeight_ = size.pixelHeight / size.rows;
    if (!ShouldProbe(environment_)) return;
    ProbeReplies replies = Ask(kProbeQuery);
    if (replies.complete && !replies.multiplexer)
        replies = FollowedBy(replies, Ask(kGraphicsQuery));
    // Keys typed meanwhile are still keys; answers cut off by the time-out are dropped by
    // the key parser and drained at the end.
    io_.Unread(replies.rest);
    repliesOutstanding_ = !replies.complete;
    protocol_ = PictureProtocolOf(environment_, replies);
    if (replies.multiplexer && !environment_.multiplexer) {
        // tmux or GNU screen under another TERM at the far end of SSH, known only from
        // their answers.
        description_.abilities = BehindMultiplexer(description_.abilities);
        painter_ = ScreenPainter(depth_, description_, GlyphSetInUse());
    }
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

ProbeReplies TerminalBackend::Ask(std::string_view query) {
    io_.Write(query);
    std::string bytes;
    ProbeReplies replies;
    const long long deadline = MonotonicMs() + options_.probeTimeoutMs;
    for (;;) {
        replies = ParseProbeReplies(bytes);
        if (replies.complete) break;
        const long long remaining = deadline - MonotonicMs();
        if (remaining <= 0) break;
        const auto byte = io_.Next(static_cast<int>(remaining));
        if (!byte) break;
        bytes.push_back(static_cast<char>(*byte));
    }
    return replies;
}

bool TerminalBackend::MonochromeDisplay() const { return depth_ == ColourDepth::kMonochrome; }

void TerminalBackend::HandleSignals() {
    if (!signals_) return;
    signals_->ClearWake();
    bool resized = signals_->TakeResized();
    if (signals_->TakeContinued()) {
        // Back from a stop: whoever had the terminal meanwhile changed its modes.
        io_.EnterRawMode();
        io_.Write(ModesString());
        signals_->Rearm();
        resized = true;
    }
    if (resized) {
        size_ = io_.CurrentWindowSize();
        Redraw();
    }
}

void TerminalBackend::Redraw() {
    const bool wasTooSmall = tooSmall_;
    tooSmall_ =
        size_.columns > 0 && size_.rows > 0 && (size_.columns < kColumns || size_.rows < kRows);
    if (tooSmall_) {
        DrawNotice();
        return;
    }
    if (wasTooSmall) {
        // Keys pressed at the notice were not meant for the program.
        io_.DiscardInput();
        parser_.Reset();
    }
    painter_.FitTo(size_.columns, size_.rows);
    painter_.Invalidate();
    if (picture_) {
        DrawPicture();
    } else if (screen_) {
        DrawScreen();
    }
}

void TerminalBackend::DrawNotice() {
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
    io_.Write(out);
    painter_.Invalidate();
    pictureOnTerminal_ = false;
}

PictureTarget TerminalBackend::CurrentPictureTarget() const {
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
    target.basicGlyphs = IsLinuxConsole(environment_.term);
    target.asciiOnly = GlyphSetInUse() == GlyphSet::kAscii;
    return target;
}

void TerminalBackend::LeavePicture() {
    if (!pictureOnTerminal_) return;
    if (protocol_ == PictureProtocol::kKitty) io_.Write(kKittyDeleteImages);
    pictureOnTerminal_ = false;
    painter_.Invalidate();
}

void TerminalBackend::DrawPicture() {
    LeavePicture();
    io_.Write(description_.hideCursor + RenderPicture(*picture_, CurrentPictureTarget()));
    pictureOnTerminal_ = true;
    painter_.Invalidate();
}

void TerminalBackend::DrawScreen() { io_.Write(painter_.Paint(*screen_, cursor_)); }

void TerminalBackend::Present(const ScreenModel& screen, const CursorState& cursor) {
    screen_ = screen;
    cursor_ = cursor;
    HandleSignals();
    picture_.reset();
    if (tooSmall_) return;
    LeavePicture();
    DrawScreen();
}

void TerminalBackend::ShowPicture(const CgaImage& image) {
    picture_ = image;
    HandleSignals();
    if (tooSmall_) return;
    DrawPicture();
}

std::optional<KeyPress> TerminalBackend::NextKey(bool wait) {
    for (;;) {
        const auto input = NextInput(wait);
        if (!input) return std::nullopt;
        if (input->parsed.kind == ParsedKey::Kind::kKey) return input->parsed.key;
    }
}

std::optional<SeenInput> TerminalBackend::NextInput(bool wait) {
    for (;;) {
        HandleSignals();
        if (io_.Closed()) TerminalGone();
        if (tooSmall_) {
            io_.DiscardInput();
            parser_.Reset();
            if (!wait) return std::nullopt;
            io_.Wait(-1, WakeFd());
            continue;
        }
        const bool pasted = parser_.InPaste();
        const long long start = MonotonicMs();
        ParsedKey parsed = parser_.Next(io_, 0);
        if (parsed.kind != ParsedKey::Kind::kNone) {
            return SeenInput{std::move(parsed), pasted, static_cast<int>(MonotonicMs() - start)};
        }
        if (io_.Closed()) TerminalGone();
        if (!wait) return std::nullopt;
        io_.Wait(-1, WakeFd());
    }
}

void TerminalBackend::SleepMs(int milliseconds) {
    const long long deadline = MonotonicMs() + milliseconds;
    for (;;) {
        const long long remaining = deadline - MonotonicMs();
        if (remaining <= 0) return;
        if (!signals_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(remaining));
            return;
        }
        if (signals_->WaitForSignal(static_cast<int>(remaining))) HandleSignals();
    }
}

int TerminalBackend::WakeFd() const { return signals_ ? signals_->WakeFd() : -1; }

void TerminalBackend::Beep() { io_.Write("\a"); }

void TerminalBackend::Restore() {
    if (!active_) return;
    active_ = false;
    signals_->Disarm();
    io_.Write(RestoreString());
    // Answers the probe did not wait for must not end up at the shell prompt.
    if (repliesOutstanding_) io_.ReadWhileArriving(50, 300);
    const std::string refused = io_.LeaveRawMode();
    signals_.reset();
    if (!refused.empty() && !io_.Closed()) {
        WriteLineToStandardError("kestravon: could not put the terminal's settings back (" +
                                 refused + "); the command \"stty sane\" does");
    }
}

void TerminalBackend::EndProgram(int code, const std::string& message) {
    Restore();
    if (!message.empty()) WriteLineToStandardError(message);
    std::exit(code);
}

void TerminalBackend::TerminalGone() {
    SendLastWords("the terminal went away");
    Restore();
    std::exit(1);
}

}  // namespace kestravon::console

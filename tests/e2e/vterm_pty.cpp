/*
 * Runs a program on a pseudo-terminal and plays the terminal's part with libvterm, so that tests
 * can type into it and read its screen. Pump is the one place that reads the program's output: it
 * appends the bytes to a raw log, follows the meta key switches, feeds an optional interceptor and
 * then the emulator. Keys and the emulator's answers go back through the same master descriptor.
 * The screen therefore moves on only while something pumps, which the wait methods do between
 * their checks.
 */
#include "tests/e2e/vterm_pty.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "console/cp437.h"
#include "tests/daemons/proc_status.h"

namespace kestravon::e2e {

namespace {

// Steady time, so setting the system clock can't stretch or cut a wait in Pump.
long long NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The length of the bytes without an unfinished UTF-8 character at their end.
std::size_t CompleteUtf8Length(const std::string& bytes) {
    const std::size_t size = bytes.size();
    // Steps back over continuation bytes to the last lead byte, at most three, since a fourth byte
    // would complete any character. For "a" E2 94 the lead byte E2 is 2 from the end but needs 3
    // bytes, so the result is 1. Malformed endings count as complete and are passed on.
    for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
        const auto byte = static_cast<unsigned char>(bytes[size - back]);
        if ((byte & 0xC0) == 0x80) continue;
        if (byte >= 0xC0) {
            const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
            if (length > back) return size - back;
        }
        break;
    }
    return size;
}

}  // namespace

std::map<std::string, std::string> TerminalEnvironment(const std::string& term,
                                                       const std::string& colorTerm,
                                                       const std::string& noColor,
                                                       const std::string& lang) {
    // An empty value makes the constructor unset the variable, so nothing inherited from the test
    // run, such as TMUX or LC_ALL, reaches the program.
    return {{"TERM", term}, {"COLORTERM", colorTerm}, {"NO_COLOR", noColor}, {"TMUX", ""},
            {"STY", ""},    {"LANG", lang},           {"LC_ALL", ""},        {"LC_CTYPE", ""}};
}

// FollowMetaMode steps past either switch by this one's length, so the on and off strings must
// stay equally long.
constexpr std::string_view kMetaOn = "\x1b[?1036h";
constexpr std::string_view kMetaOff = "\x1b[?1036l";
constexpr std::string_view kMetaUnknown = "\x1b[?1036;0$y";  // libvterm's DECRQM answer

VtermPty::VtermPty(const std::vector<std::string>& argv,
                   const std::map<std::string, std::string>& env, int columns, int rows,
                   EmulatedTerminal emulated)
    : emulated_(emulated), metaSendsEscape_(emulated.metaSendsEscape) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) throw std::runtime_error("forkpty failed");
    if (pid_ == 0) {
        for (const auto& [name, value] : env) {
            if (value.empty()) {
                unsetenv(name.c_str());
            } else {
                setenv(name.c_str(), value.c_str(), 1);
            }
        }
        // The pointers borrow from argv, which must not be empty. execv doesn't search PATH, so
        // the first entry has to be a path to the program.
        std::vector<char*> args;
        for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        // Reached only if execv failed. _exit leaves the parent's copied stdio buffers and exit
        // handlers alone, and the parent sees status 127.
        _exit(127);
    }
    vterm_ = vterm_new(rows, columns);
    vterm_set_utf8(vterm_, 1);
    // libvterm keeps this pointer, here and for the screen callbacks, so the object must stay at
    // one address while the emulator lives.
    vterm_output_set_callback(vterm_, &VtermPty::Answer, this);
    screen_ = vterm_obtain_screen(vterm_);
    callbacks_.settermprop = &VtermPty::SetTermProp;
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    vterm_screen_enable_altscreen(screen_, emulated_.alternateScreen ? 1 : 0);
    vterm_screen_reset(screen_, 1);
}

VtermPty::~VtermPty() {
    // Once exited_ is set the process has been reaped and its pid may belong to another one, so it
    // must not be signalled.
    if (!exited_ && pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    if (vterm_) vterm_free(vterm_);
}

void VtermPty::Output(const char* bytes, size_t length, void* user) {
    auto* self = static_cast<VtermPty*>(user);
    while (length > 0) {
        // A write may take only part of the bytes, so the loop sends the remainder. Any error but
        // EINTR drops what is left, as after HangUp.
        const ssize_t written = write(self->master_, bytes, length);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        bytes += written;
        length -= static_cast<size_t>(written);
    }
}

// What libvterm sends: its answers to queries and the keys typed into it.
void VtermPty::Answer(const char* bytes, size_t length, void* user) {
    auto* self = static_cast<VtermPty*>(user);
    // libvterm doesn't know mode 1036 and reports 0 for it. An emulated terminal with eight-bit
    // Alt reports 1 for set or 2 for reset instead.
    if (self->emulated_.eightBitAlt && std::string_view(bytes, length) == kMetaUnknown) {
        const std::string state =
            std::string("\x1b[?1036;") + (self->metaSendsEscape_ ? "1" : "2") + "$y";
        Output(state.data(), state.size(), user);
        return;
    }
    Output(bytes, length, user);
}

// The program's switches of mode 1036 in what it has written, read in order; a switch
// still cut off at the end is read once the rest of it has come.
void VtermPty::FollowMetaMode() {
    if (!emulated_.eightBitAlt) return;
    for (;;) {
        const std::size_t on = written_.find(kMetaOn, metaScanned_);
        const std::size_t off = written_.find(kMetaOff, metaScanned_);
        if (on == std::string::npos && off == std::string::npos) break;
        // npos is the largest value, so a switch that isn't found loses the comparison, and the
        // earlier of two found is taken first.
        metaSendsEscape_ = on < off;
        metaScanned_ = std::min(on, off) + kMetaOn.size();
    }
    if (written_.size() >= kMetaOn.size()) {
        // Steps back 7 bytes, one less than a switch: with 100 bytes written the next scan starts
        // at 93. The max keeps a switch already taken from being read twice.
        metaScanned_ = std::max(metaScanned_, written_.size() - kMetaOn.size() + 1);
    }
}

int VtermPty::SetTermProp(VTermProp prop, VTermValue* value, void* user) {
    auto* self = static_cast<VtermPty*>(user);
    if (prop == VTERM_PROP_ALTSCREEN) self->altScreen_ = value->boolean;
    if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible_ = value->boolean;
    // Nonzero tells libvterm that the change is accepted, also for properties not recorded here.
    return 1;
}

void VtermPty::Pump(int ms) {
    const long long deadline = NowMs() + ms;
    for (;;) {
        const long long remaining = deadline - NowMs();
        pollfd fds{master_, POLLIN, 0};
        // The deadline ends the wait for silence, not the reading: past it the timeout is 0 and
        // output that is ready is still drained. After HangUp the descriptor is -1, which poll
        // ignores, so the call just sleeps out its time.
        const int ready = poll(&fds, 1, static_cast<int>(remaining > 0 ? remaining : 0));
        if (ready <= 0) return;
        char bytes[65536];
        const ssize_t got = read(master_, bytes, sizeof bytes);
        if (got <= 0) return;  // EIO: the slave side is closed
        std::string chunk(bytes, static_cast<std::size_t>(got));
        written_ += chunk;
        FollowMetaMode();
        // The interceptor sees the raw chunk before libvterm does, so its reply goes out ahead of
        // libvterm's answers to the same bytes.
        if (interceptor_) Type(interceptor_(chunk));
        // libvterm 0.1.4 turns a character split between two writes into U+FFFD (a real
        // terminal does not): hold an unfinished character back for the next read.
        chunk.insert(0, unfinished_);
        const std::size_t complete = CompleteUtf8Length(chunk);
        unfinished_ = chunk.substr(complete);
        vterm_input_write(vterm_, chunk.data(), complete);
    }
}

testing::Waited VtermPty::WaitFor(const std::function<bool()>& condition, int timeoutMs) {
    testing::Waited waited = testing::WaitUntil(condition, timeoutMs, [&] { Pump(20); });
    if (!waited) waited.seen = ScreenText();
    return waited;
}

testing::Waited VtermPty::WaitUntilIdle(pid_t program) {
    // Twice in a row, with a pump between that brought nothing: what the program wrote last
    // may still be on its way through the pseudo-terminal, as may a key to it.
    std::optional<std::size_t> waitingAt;  // what had been written when it was seen waiting
    testing::Waited waited = WaitFor([&] {
        const bool waiting = daemons::SleepsInEndlessPoll(program);
        // An empty waitingAt equals no size, so the first sighting never counts. Seen waiting at
        // 500 bytes and then at 520, it starts over from 520; a second 520 is idle.
        const bool idle = waiting && waitingAt == written_.size();
        waitingAt = waiting ? std::optional(written_.size()) : std::nullopt;
        return idle;
    });
    if (!waited) waited.seen += "(the program never waited for a key with nothing on its way)\n";
    return waited;
}

void VtermPty::Key(VTermKey key, VTermModifier modifier) {
    // libvterm encodes the key for the modes the program has set, and the bytes leave through
    // Answer.
    vterm_keyboard_key(vterm_, key, modifier);
}

void VtermPty::FunctionKey(int number, VTermModifier modifier) {
    vterm_keyboard_key(vterm_, static_cast<VTermKey>(VTERM_KEY_FUNCTION(number)), modifier);
}

void VtermPty::Character(char32_t ch, VTermModifier modifier) {
    // Alt sets the eighth bit while meta doesn't send escape: Alt+a is 0x61, becomes U+00E1 and
    // goes out as C3 A1. Other characters are left to libvterm.
    if ((modifier & VTERM_MOD_ALT) && emulated_.eightBitAlt && !metaSendsEscape_ && ch < 0x80) {
        std::string eightBit;
        console::AppendUtf8(eightBit, ch | 0x80);
        Type(eightBit);
        return;
    }
    vterm_keyboard_unichar(vterm_, static_cast<uint32_t>(ch), modifier);
}

void VtermPty::Type(const std::string& bytes) { Output(bytes.data(), bytes.size(), this); }

void VtermPty::Paste(const std::string& text) {
    // libvterm sends the paste markers only if the program has turned bracketed paste on. The text
    // between them goes out unchanged.
    vterm_keyboard_start_paste(vterm_);
    Type(text);
    vterm_keyboard_end_paste(vterm_);
}

void VtermPty::Resize(int columns, int rows) {
    // The emulator is resized first, so that it already has the new size when the program redraws.
    vterm_set_size(vterm_, rows, columns);
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    ioctl(master_, TIOCSWINSZ, &size);  // the kernel sends SIGWINCH to the program
}

void VtermPty::HangUp() {
    if (master_ >= 0) close(master_);
    // Keeps the destructor from closing the descriptor again. The emulator stays, so the last
    // screen can still be read.
    master_ = -1;
}

int VtermPty::Columns() const {
    int rows = 0;
    int columns = 0;
    vterm_get_size(vterm_, &rows, &columns);
    return columns;
}

int VtermPty::Rows() const {
    int rows = 0;
    int columns = 0;
    vterm_get_size(vterm_, &rows, &columns);
    return rows;
}

VTermScreenCell VtermPty::CellAt(int column, int row) const {
    VTermScreenCell cell{};
    // Callers count from 1 and libvterm from 0, row first: column 3, row 1 becomes {0, 2}.
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
    return cell;
}

std::string VtermPty::RowText(int row) const {
    std::string text;
    for (int column = 1; column <= Columns(); ++column) {
        // Takes only the cell's first code point, so combining marks are left out. A cell never
        // written holds 0 and reads as a space.
        const char32_t ch = CellAt(column, row).chars[0];
        console::AppendUtf8(text, ch == 0 ? U' ' : ch);
    }
    return text;
}

std::string VtermPty::ScreenText() const {
    int rows = 0;
    int columns = 0;
    vterm_get_size(vterm_, &rows, &columns);
    std::string text;
    for (int row = 1; row <= rows; ++row) {
        const std::string line = RowText(row);
        // For a blank row the search gives npos, and adding 1 wraps to 0, which leaves an empty
        // line.
        text += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
    }
    return text;
}

VTermPos VtermPty::Cursor() const {
    // Counts from 0, unlike the columns and rows given to CellAt.
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
    return position;
}

std::uint32_t VtermPty::RgbOf(VTermColor colour) const {
    // Converts the by-value copy in place, so the caller's colour stays as it was. Red 255, green
    // 128, blue 0 give 0xFF8000.
    vterm_screen_convert_color_to_rgb(screen_, &colour);
    return static_cast<std::uint32_t>(colour.rgb.red) << 16 |
           static_cast<std::uint32_t>(colour.rgb.green) << 8 | colour.rgb.blue;
}

VtermPty::Ended VtermPty::WaitForExit(int timeoutMs) {
    Ended ended;
    static_cast<testing::Waited&>(ended) = WaitFor(
        [&] {
            // A process can be reaped only once, so later calls rely on the stored result.
            if (exited_) return true;
            exited_ = waitpid(pid_, &exitStatus_, WNOHANG) == pid_;
            if (exited_) Pump(50);  // what it wrote last
            return exited_;
        },
        timeoutMs);
    // This is the raw waitpid status, to be taken apart with WIFEXITED and its relatives, and it
    // means something only if the wait succeeded.
    ended.status = exitStatus_;
    if (!ended) ended.seen += "(the program still runs)\n";
    return ended;
}

}  // namespace kestravon::e2e

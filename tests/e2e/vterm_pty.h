#pragma once
// A terminal emulator in the test process: libvterm fed from the master side of a pseudo-
// terminal whose slave runs a program. What the program draws lands in libvterm's screen;
// keys are typed through libvterm's keyboard, so they arrive as that emulator encodes them.

#include <sys/types.h>
#include <vterm.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/wait.h"

namespace kestravon::e2e {

// The environment a test gives the program: the terminal named, outside any multiplexer, a
// UTF-8 locale unless lang says otherwise. An empty value unsets the variable.
std::map<std::string, std::string> TerminalEnvironment(const std::string& term,
                                                       const std::string& colorTerm = "",
                                                       const std::string& noColor = "",
                                                       const std::string& lang = "C.UTF-8");

// What the emulated terminal is like where terminals differ and libvterm has one way.
struct EmulatedTerminal {
    // Alt+character as xterm and mlterm send it as they come: the character with its eighth
    // bit set (in UTF-8), until the program switches on xterm's meta-sends-escape (mode
    // 1036, which libvterm lacks: it is played here, its DECRQM answered); otherwise ESC
    // first, as kitty and libvterm send it (and libvterm says it does not know the mode).
    bool eightBitAlt = true;
    bool metaSendsEscape = false;  // the mode as the program finds it
    // Without an alternate screen (GNU screen's default "altscreen off", xterm's
    // titeInhibit) the program's switches to it and back do nothing.
    bool alternateScreen = true;
};

class VtermPty {
  public:
    // Starts argv[0] with the environment changes given (an empty value unsets).
    VtermPty(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
             int columns = 80, int rows = 25, EmulatedTerminal emulated = {});
    ~VtermPty();
    VtermPty(const VtermPty&) = delete;
    VtermPty& operator=(const VtermPty&) = delete;

    // Feeds the emulator what the program wrote, for up to ms milliseconds.
    void Pump(int ms);
    // Pumps until the condition holds; when it does not within timeoutMs, the screen is
    // what was seen.
    testing::Waited WaitFor(const std::function<bool()>& condition,
                            int timeoutMs = testing::kPatienceMs);
    // Pumps until the program started waits for a key with everything it drew on the
    // screen: its frame is whole, a key typed has been taken. The program is the one this
    // terminal started, or one run through it (by a shell, at the far end of ssh); what it
    // drew may then be still on its way, which the test must wait for itself.
    testing::Waited WaitUntilIdle() { return WaitUntilIdle(pid_); }
    testing::Waited WaitUntilIdle(pid_t program);

    // Sees the program's bytes before the emulator does: it may take queries out of them
    // and returns what to answer in the emulator's place (pretending to be another
    // terminal).
    using Interceptor = std::function<std::string(std::string& bytes)>;
    void Intercept(Interceptor interceptor) { interceptor_ = std::move(interceptor); }
    // Everything the program has written so far.
    const std::string& Written() const { return written_; }

    void Key(VTermKey key, VTermModifier modifier = VTERM_MOD_NONE);
    void FunctionKey(int number, VTermModifier modifier = VTERM_MOD_NONE);
    void Character(char32_t ch, VTermModifier modifier = VTERM_MOD_NONE);
    // Raw bytes, as another terminal would send them.
    void Type(const std::string& bytes);
    // Text pasted: in the bracketed-paste markers where the program asked for them.
    void Paste(const std::string& text);
    void Resize(int columns, int rows);
    // Closes the terminal under the program, as closing its window does: the kernel hangs
    // the line up. Nothing can be read or typed afterwards.
    void HangUp();

    int Columns() const;
    int Rows() const;
    VTermScreenCell CellAt(int column, int row) const;  // from 1
    std::string RowText(int row) const;                 // UTF-8, trailing blanks kept
    std::string ScreenText() const;  // every row without its trailing blanks, each a line
    bool AltScreen() const { return altScreen_; }
    bool MetaSendsEscape() const { return metaSendsEscape_; }
    const EmulatedTerminal& Emulated() const { return emulated_; }
    bool CursorVisible() const { return cursorVisible_; }
    VTermPos Cursor() const;
    std::uint32_t RgbOf(VTermColor colour) const;

    pid_t Pid() const { return pid_; }
    int MasterFd() const { return master_; }
    // Waits for the program to end; its wait status once it has.
    struct Ended : testing::Waited {
        int status = -1;
        int operator*() const { return status; }
    };
    Ended WaitForExit(int timeoutMs = testing::kPatienceMs);

  private:
    static void Output(const char* bytes, size_t length, void* user);
    static void Answer(const char* bytes, size_t length, void* user);
    static int SetTermProp(VTermProp prop, VTermValue* value, void* user);
    void FollowMetaMode();

    VTerm* vterm_ = nullptr;
    VTermScreen* screen_ = nullptr;
    VTermScreenCallbacks callbacks_{};
    int master_ = -1;
    pid_t pid_ = -1;
    bool exited_ = false;
    int exitStatus_ = -1;
    bool altScreen_ = false;
    bool cursorVisible_ = true;
    EmulatedTerminal emulated_;
    bool metaSendsEscape_ = false;
    std::size_t metaScanned_ = 0;  // what the program wrote is read for mode 1036 up to here
    Interceptor interceptor_;
    std::string written_;
    std::string unfinished_;
};

}  // namespace kestravon::e2e

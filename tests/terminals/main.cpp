// make terminals: the catalog in the terminals people use, each under an X server of the
// run's own, driven with synthetic keys. The key tester's record says what the catalog
// received for each key; screenshots say what the screen shows at known cells. Prints a
// table terminal x check; exits 1 unless every check holds.
//
// Inside the terminals it runs itself: --calibrate=FILE and --state=FILE (inside.h).

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "console/headless_backend.h"
#include "console/terminal_colours.h"
#include "tests/daemons/private_sshd.h"
#include "tests/daemons/proc_status.h"
#include "tests/daemons/spawned_process.h"
#include "tests/support/file_text.h"
#include "tests/support/headless_run.h"
#include "tests/support/temp_dir.h"
#include "tests/terminals/inside.h"
#include "tests/terminals/terminal_kinds.h"
#include "tests/terminals/x_server.h"

namespace kestravon::terminals {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const fs::path kBinary = KESTRAVON_BINARY_DIR;
// Screenshots of the checks that fail, for a person to look at.
const fs::path kShots = kBinary / "terminal-shots";
// Generous: a terminal starting under a busy machine takes seconds.
constexpr int kWaitMs = 30000;
constexpr const char* kTagVariable = "KESTRAVON_TERMINALS_RUN";
// What every process of a script run in a terminal has in its environment.
constexpr const char* kScriptVariable = "KESTRAVON_TERMINALS_SCRIPT";

struct Check {
    std::string name;
    bool held = false;
    std::string detail;  // what was seen when it did not hold, or a note
};

// Ctrl+C, SIGTERM or SIGHUP to the run: main blocks them, so they wait here until a wait
// notices them and the run unwinds, ending the terminals and servers it started.
struct Interrupted : std::runtime_error {
    Interrupted() : std::runtime_error("interrupted") {}
};
constexpr std::array kStopSignals{SIGINT, SIGTERM, SIGHUP};

void ThrowWhenInterrupted() {
    sigset_t pending;
    sigpending(&pending);
    for (const int signal : kStopSignals) {
        if (sigismember(&pending, signal)) throw Interrupted();
    }
}

// Waits for a condition, looking every 50 ms; false at the deadline.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = kWaitMs) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        ThrowWhenInterrupted();
        if (condition()) return true;
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

std::string Version(const std::string& package) {
    std::string out;
    daemons::RunToEnd({"dpkg-query", "-W", "-f=${Version}", package}, {}, &out);
    return out;
}

bool Installed(const std::string& package) {
    std::string out;
    daemons::RunToEnd({"dpkg-query", "-W", "-f=${Status}", package}, {}, &out);
    return out.find("install ok installed") != std::string::npos;
}

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    std::string field;
    while (std::getline(in, field, '\t')) fields.push_back(field);
    return fields;
}

// Where the cells are and how the terminal's colours look, from its calibration screen.
struct Grid {
    int left = 0, top = 0;
    double cellWidth = 0, cellHeight = 0;
    Rgb background, foreground;
    std::array<Rgb, 16> palette{};

    int X(int column) const { return left + static_cast<int>((column - 1) * cellWidth); }
    int Y(int row) const { return top + static_cast<int>((row - 1) * cellHeight); }
    Rgb Centre(const Picture& shot, int column, int row) const {
        return shot.At(X(column) + static_cast<int>(cellWidth / 2),
                       Y(row) + static_cast<int>(cellHeight / 2));
    }
};

// The colour of a DOS colour number on this terminal at this depth (8 or more colours).
Rgb ColourOf(int dos, console::ColourDepth depth, const Grid& grid) {
    if (depth == console::ColourDepth::kTrueColour) {
        const auto vga = console::kVgaPalette[static_cast<std::size_t>(dos)];
        return Rgb{vga.r, vga.g, vga.b};
    }
    return grid.palette[console::AnsiIndexOfDos(static_cast<std::uint8_t>(dos))];
}

// The colour a DOS background shows in on this terminal at this depth.
Rgb BackgroundOf(std::uint8_t attr, console::ColourDepth depth, const Grid& grid) {
    const console::CellLook look = console::LookOfAttribute(attr, depth, true);
    if (depth == console::ColourDepth::kMonochrome || look.background < 0) {
        return look.reverse ? grid.foreground : grid.background;
    }
    return ColourOf(look.background, depth, grid);
}

// The colour a DOS foreground shows in, before any dimming (the look says whether it is).
Rgb ForegroundOf(std::uint8_t attr, console::ColourDepth depth, const Grid& grid) {
    const console::CellLook look = console::LookOfAttribute(attr, depth, true);
    if (depth == console::ColourDepth::kMonochrome || look.foreground < 0) {
        return look.reverse ? grid.background : grid.foreground;
    }
    return ColourOf(look.foreground, depth, grid);
}

console::ScreenModel HeadlessScreen(const std::string& keys, bool monochrome) {
    return testing::HeadlessScreen(kBinary / "catalog", keys, monochrome);
}

// The screen's characters, row after row (code page 437's ASCII part is ASCII).
std::string ScreenText(const console::ScreenModel& model) {
    std::string text;
    for (int row = 1; row <= console::kRows; ++row) {
        for (int column = 1; column <= console::kColumns; ++column) {
            const std::uint8_t ch = model.CellAt(column, row).ch;
            text.push_back(ch >= 0x20 && ch < 0x7F ? static_cast<char>(ch) : ' ');
        }
        text.push_back('\n');
    }
    return text;
}

// The depth the key tester's record header names.
console::ColourDepth DepthNamed(const std::string& header) {
    using console::ColourDepth;
    for (const ColourDepth depth : {ColourDepth::kMonochrome, ColourDepth::kTrueColour,
                                    ColourDepth::kAnsi8, ColourDepth::kAnsi16}) {
        if (header.find("  " + std::string(console::ColourDepthName(depth))) != std::string::npos)
            return depth;
    }
    return ColourDepth::kAnsi16;
}

// The cells whose background is not what the model's attribute gives there (blank cells
// only: a glyph covers part of its cell), as "column,row seen/wanted".
std::string Mismatches(const Picture& shot, const Grid& grid, const console::ScreenModel& model,
                       console::ColourDepth depth, int* count = nullptr) {
    std::string found;
    int n = 0;
    for (int row = 1; row <= console::kRows; ++row) {
        for (int column = 1; column <= console::kColumns; ++column) {
            const console::Cell cell = model.CellAt(column, row);
            if (cell.ch != ' ' && cell.ch != 0 && cell.ch != 0xFF) continue;
            const Rgb seen = grid.Centre(shot, column, row);
            const Rgb wanted = BackgroundOf(cell.attr, depth, grid);
            if (Distance(seen, wanted) > 48) {
                if (++n <= 3) {
                    found += " " + std::to_string(column) + "," + std::to_string(row) + " " +
                             Hex(seen) + "/" + Hex(wanted);
                }
            }
        }
    }
    if (count) *count = n;
    return found;
}

struct CellAt {
    int column = 0, row = 0;
};

// Where a record of the terminal's state (inside.h) found the cursor; nullopt when the
// terminal did not say.
std::optional<CellAt> CursorOf(const fs::path& state) {
    std::istringstream in(fs::exists(state.string() + ".cursor")
                              ? testing::ReadFileText(state.string() + ".cursor")
                              : "");
    CellAt cell;
    if (in >> cell.row >> cell.column) return cell;
    return std::nullopt;
}

// The terminal's own background, its text colour, or a blend of the two (a glyph's
// smoothed edge, a toolbar's greys).
bool OwnColour(Rgb p, const Grid& grid) {
    return Distance(p, grid.background) + Distance(p, grid.foreground) <=
           Distance(grid.background, grid.foreground) + 48;
}

// Cells of the 80 x 25 shown in a colour not the terminal's own; not the cursor's cell,
// which has a colour of its own in some (PuTTY's green). The first few into *where.
int ForeignCells(const Picture& shot, const Grid& grid, std::optional<CellAt> cursor,
                 std::string* where = nullptr) {
    int n = 0;
    for (int row = 1; row <= console::kRows; ++row) {
        for (int column = 1; column <= console::kColumns; ++column) {
            if (cursor && cursor->column == column && cursor->row == row) continue;
            const Rgb seen = grid.Centre(shot, column, row);
            if (OwnColour(seen, grid)) continue;
            if (++n <= 3 && where) {
                *where +=
                    " " + std::to_string(column) + "," + std::to_string(row) + " " + Hex(seen);
            }
        }
    }
    return n;
}

// One terminal window running a script, with the processes it needs.
class Window {
  public:
    // script: the script the terminal runs (Script() gave it), whose processes end with
    // the window.
    Window(XServer& x, const TerminalKind& kind, const fs::path& dir, const fs::path& script,
           const std::vector<std::string>& inner, const std::map<std::string, std::string>& env)
        : x_(x), scriptEntry_(std::string(kScriptVariable) + "=" + script.string()) {
        auto environment = env;
        environment["DISPLAY"] = x.DisplayName();
        terminal_ = std::make_unique<daemons::SpawnedProcess>(kind.command(inner), environment,
                                                              dir / "terminal.log");
        if (!WaitFor([&] {
                place_ = x_.LargestWindow();
                return place_.has_value();
            })) {
            throw std::runtime_error(
                kind.name + " shows no window: " + testing::ReadFileText(dir / "terminal.log"));
        }
        x_.Focus(*place_);
    }
    // The script's processes are hung up, so that the terminal closes its window by itself:
    // GNOME Terminal's window belongs to its server, not to the command that asked for it.
    ~Window() {
        for (const pid_t pid : daemons::AllProcesses()) {
            const auto environment = daemons::EnvironmentOf(pid);
            if (std::find(environment.begin(), environment.end(), scriptEntry_) !=
                environment.end()) {
                ::kill(pid, SIGHUP);
            }
        }
        const auto end = Clock::now() + std::chrono::seconds(10);
        while (x_.LargestWindow() && Clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        terminal_->Stop(3000);
    }

    const WindowPlace& Place() const { return *place_; }
    void Refresh() {
        if (auto place = x_.LargestWindow()) place_ = place;
    }
    Picture Shot() { return x_.Shot(*place_); }
    // The picture once two shots 200 ms apart are the same: the terminal has drawn.
    Picture SteadyShot() {
        Picture last = Shot();
        for (int i = 0; i < 50; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            Picture next = Shot();
            if (next.pixels == last.pixels) return next;
            last = std::move(next);
        }
        return last;
    }
    bool Running() { return terminal_->Running(); }

  private:
    XServer& x_;
    std::string scriptEntry_;
    std::unique_ptr<daemons::SpawnedProcess> terminal_;
    std::optional<WindowPlace> place_;
};

// The places and the environment of one terminal's runs.
class TerminalRun {
  public:
    TerminalRun(const TerminalKind& kind, const fs::path& harness)
        : kind_(kind), harness_(harness), x_(dir_.Path()) {
        fs::create_directories(dir_.Path() / "home");
        // What the bus starts on demand (gnome-terminal-server) gets the bus's environment.
        auto environment = Environment();
        environment["DISPLAY"] = x_.DisplayName();
        bus_ = std::make_unique<daemons::SpawnedProcess>(
            std::vector<std::string>{"dbus-daemon", "--session", "--nofork",
                                     "--address=unix:path=" + (dir_.Path() / "bus").string()},
            environment, dir_.Path() / "dbus.log");
        bus_->WaitUntilReady([&] { return fs::exists(dir_.Path() / "bus"); }, "dbus-daemon",
                             "dbus-daemon has no socket",
                             [&] { return testing::ReadFileText(dir_.Path() / "dbus.log"); });
        if (kind.overSsh) StartSshd();
    }

    std::vector<Check> Run();

  private:
    std::map<std::string, std::string> Environment() const {
        return {{"HOME", (dir_.Path() / "home").string()},
                {"XDG_CONFIG_HOME", ""},
                {"XDG_RUNTIME_DIR", ""},
                {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (dir_.Path() / "bus").string()},
                {"NO_AT_BRIDGE", "1"},
                {"LANG", "C.UTF-8"},
                {"TMUX", ""},
                {"STY", ""},
                {"TERM", ""},
                {"COLORTERM", ""}};
    }
    void StartSshd();
    // The terminal's command for a script: sh running it, or the connection that runs it.
    std::vector<std::string> Inner(const fs::path& script) const;
    fs::path Script(const std::string& name, const std::string& body) const;

    void KeyChecks(std::vector<Check>& checks);
    void ScreenChecks(std::vector<Check>& checks, bool monochrome);
    std::optional<Grid> Calibrate(Window& window, const fs::path& flags, std::string& problem);

    const TerminalKind& kind_;
    fs::path harness_;
    testing::TempDir dir_{"kestravon-terminals-"};
    XServer x_;
    std::unique_ptr<daemons::SpawnedProcess> bus_;
    std::unique_ptr<daemons::PrivateSshd> sshd_;
    fs::path puttyKey_;
    std::string hostKey_;
    console::ColourDepth depth_ = console::ColourDepth::kAnsi16;
};

void TerminalRun::StartSshd() {
    // The snippet's ForceCommand runs this in place of the program: the run's script of the
    // moment, with the snippet's options for the program.
    const fs::path wrapper = dir_.Path() / "served";
    // PuTTY sends no LANG; a Debian server's PAM sets the one of /etc/default/locale.
    testing::WriteText(wrapper, "#!/bin/sh\nexport LANG=\"${LANG:-C.UTF-8}\"\nexec /bin/sh " +
                                    (dir_.Path() / "current.sh").string() + " \"$@\"\n");
    fs::permissions(wrapper, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(dir_.Path(), fs::perms::others_exec | fs::perms::group_exec,
                    fs::perm_options::add);
    fs::create_directories(dir_.Path() / "inbox");
    sshd_ = std::make_unique<daemons::PrivateSshd>(
        daemons::SshdSetup{wrapper, kBinary / "catalog", dir_.Path() / "inbox", "", "", ""});
    // As root the sshd serves a catalog account of its own, as the deployment does: the
    // scripts it runs write their records into the run's folder, which is then its.
    if (sshd_->VisitorUid() != ::getuid() &&
        ::chown(dir_.Path().c_str(), sshd_->VisitorUid(), static_cast<gid_t>(-1)) != 0) {
        throw std::runtime_error("the run's folder cannot be given to " + sshd_->User());
    }
    puttyKey_ = dir_.Path() / "visitor.ppk";
    std::string out;
    if (daemons::RunToEnd({"puttygen", (sshd_->Dir() / "visitor_key").string(), "-O", "private",
                           "-o", puttyKey_.string()},
                          {}, &out) != 0) {
        throw std::runtime_error("puttygen: " + out);
    }
    daemons::RunToEnd(
        {"ssh-keygen", "-l", "-E", "sha256", "-f", (sshd_->Dir() / "host_key.pub").string()}, {},
        &out);
    std::istringstream words(out);
    std::string bits;
    words >> bits >> hostKey_;
}

std::vector<std::string> TerminalRun::Inner(const fs::path& script) const {
    if (!kind_.overSsh) return {"/bin/sh", script.string()};
    fs::copy_file(script, dir_.Path() / "current.sh", fs::copy_options::overwrite_existing);
    return {"-ssh",
            "-P",
            std::to_string(sshd_->Port()),
            "-i",
            puttyKey_.string(),
            "-hostkey",
            hostKey_,
            "-l",
            sshd_->User(),
            "127.0.0.1"};
}

fs::path TerminalRun::Script(const std::string& name, const std::string& body) const {
    fs::path script = dir_.Path() / (name + ".sh");
    testing::WriteText(
        script, "export " + std::string(kScriptVariable) + "=" + script.string() + "\n" + body);
    return script;
}

void TerminalRun::KeyChecks(std::vector<Check>& checks) {
    const fs::path record = dir_.Path() / "keys.txt";
    const fs::path script =
        Script("keys", "\"" + (kBinary / "kestravon").string() + "\" --keys=" + record.string() +
                           "\necho $? > " + (dir_.Path() / "keys-exit").string() +
                           "\nexec sleep 100000\n");
    Window window(x_, kind_, dir_.Path(), script, Inner(script), Environment());
    if (!WaitFor([&] { return !testing::ReadFileLines(record).empty(); })) {
        checks.push_back({"key tester starts", false, "no record"});
        return;
    }
    const std::string header = testing::ReadFileLines(record)[0];
    depth_ = DepthNamed(header);
    checks.push_back({"key tester starts", true, header.substr(2)});
    window.SteadyShot();
    window.Refresh();
    x_.Focus(window.Place());

    struct Key {
        std::string group;
        std::string typed;
        std::string wanted;
    };
    std::vector<Key> keys;
    for (int n = 1; n <= 12; ++n) {
        const std::string f = "F" + std::to_string(n);
        keys.push_back({n <= 10 ? "F1-F10" : "F11 F12", f, f});
    }
    for (int n = 1; n <= 10; ++n) {
        keys.push_back({"Alt+1..Alt+0", "alt+" + std::to_string(n % 10), "F" + std::to_string(n)});
    }
    for (const auto& [modifier, name] : std::vector<std::pair<std::string, std::string>>{
             {"shift", "Shift"}, {"ctrl", "Ctrl"}, {"alt", "Alt"}}) {
        for (int n = 1; n <= 10; ++n) {
            const std::string f = "F" + std::to_string(n);
            keys.push_back({name + "+F-keys", modifier + "+" + f, name + "+" + f});
        }
    }
    for (const auto& [typed, wanted] : std::vector<std::pair<std::string, std::string>>{
             {"Up", "Up"}, {"Down", "Down"}, {"Left", "Left"}, {"Right", "Right"}}) {
        keys.push_back({"arrows", typed, wanted});
    }
    for (const auto& [typed, wanted] : std::vector<std::pair<std::string, std::string>>{
             {"Home", "Home"}, {"End", "End"}, {"Prior", "PgUp"}, {"Next", "PgDn"}}) {
        keys.push_back({"Home End PgUp PgDn", typed, wanted});
    }
    keys.push_back({"Ins Del", "Insert", "Ins"});
    keys.push_back({"Ins Del", "Delete", "Del"});
    keys.push_back({"Backspace Enter", "BackSpace", "Backspace"});
    keys.push_back({"Backspace Enter", "Return", "Enter"});
    keys.push_back({"Esc", "Escape", "Esc"});

    std::map<std::string, Check> groups;
    std::vector<std::string> order;
    std::vector<std::string> keptSeen, keptArrived;
    std::size_t seen = testing::ReadFileLines(record).size();
    for (const Key& key : keys) {
        if (!groups.contains(key.group)) {
            groups[key.group] = Check{key.group, true, ""};
            order.push_back(key.group);
        }
        Check& check = groups[key.group];
        if (std::find(kind_.kept.begin(), kind_.kept.end(), key.typed) != kind_.kept.end()) {
            // Typed all the same: nothing may arrive (2 s), and a menu or window it opens is
            // closed again with Esc.
            const auto windows = x_.Windows();
            x_.Keys({key.typed});
            const bool arrived =
                WaitFor([&] { return testing::ReadFileLines(record).size() > seen; }, 2000);
            if (const auto opened = x_.NewWindow(windows)) {
                x_.Focus(*opened);
                x_.Keys({"Escape"});
                WaitFor([&] { return !x_.NewWindow(windows); });
            }
            window.Refresh();
            x_.Focus(window.Place());
            if (arrived) {
                keptArrived.push_back(key.wanted + " as " +
                                      Fields(testing::ReadFileLines(record)[seen]).at(3));
                seen = testing::ReadFileLines(record).size();
            } else {
                keptSeen.push_back(key.wanted);
            }
            continue;
        }
        const auto form = kind_.sameAs.find(key.typed);
        const std::string wanted = form == kind_.sameAs.end() ? key.wanted : form->second;
        x_.Keys({key.typed});
        const bool arrived = WaitFor([&] { return testing::ReadFileLines(record).size() > seen; });
        const auto lines = testing::ReadFileLines(record);
        if (!arrived) {
            check.held = false;
            check.detail += " " + key.typed + ": nothing in 10 s;";
            continue;
        }
        // Everything that came for the key: one line, or more when it was taken for more.
        std::string name, bytes;
        for (std::size_t line = seen; line < lines.size(); ++line) {
            const auto fields = Fields(lines[line]);
            name += (name.empty() ? "" : " + ") + (fields.size() > 3 ? fields[3] : "?");
            bytes += (bytes.empty() ? "" : " + ") + (fields.size() > 1 ? fields[1] : "");
        }
        const auto fields = Fields(lines[seen]);
        seen = lines.size();
        if (name != wanted) {
            check.held = false;
            check.detail += " " + key.typed + " gave " + bytes + " = " + name + ";";
        } else if (form != kind_.sameAs.end()) {
            check.detail += " " + key.wanted + " as " + wanted + ";";
        } else if (key.group == "Esc") {
            const int ms = fields.size() > 4 ? std::stoi(fields[4]) : -1;
            check.detail = "acts after " + std::to_string(ms) + " ms";
            if (ms < 0 || ms > 100) check.held = false;
        }
    }
    for (const auto& group : order) checks.push_back(groups[group]);
    if (!kind_.kept.empty()) {
        std::string kept;
        for (const auto& key : keptSeen) kept += (kept.empty() ? "" : " ") + key;
        std::string arrived;
        for (const auto& key : keptArrived) arrived += " " + key + ";";
        checks.push_back({"kept by the terminal", keptArrived.empty(),
                          keptArrived.empty() ? kept + ": nothing arrives" : "arrived:" + arrived});
    }

    // A paste with an Esc in it: typed text, never a key the text does not spell out.
    const std::size_t before = seen;
    const auto windows = x_.Windows();
    const Picture unpasted = window.Shot();
    x_.PastePrimary("ab\x1b[Acd\x1bOPZ", window.Place());
    Check paste{"paste with Esc", true, ""};
    std::string asked;
    if (!kind_.pasteAnswer.empty()) {
        // It asks first, in a window of its own or in its cells: told to paste it all.
        std::optional<WindowPlace> question;
        if (WaitFor(
                [&] {
                    question = x_.NewWindow(windows);
                    return question || window.Shot().pixels != unpasted.pixels;
                },
                10000)) {
            if (question) x_.Focus(*question);
            x_.Keys(kind_.pasteAnswer);
            x_.Focus(window.Place());
            asked = "asks first; ";
        }
    }
    const auto pastedNames = [&] {
        std::vector<std::string> names;
        const auto lines = testing::ReadFileLines(record);
        for (std::size_t i = before; i < lines.size(); ++i) {
            const auto fields = Fields(lines[i]);
            names.push_back(fields.size() > 3 ? fields[3] : "?");
        }
        return names;
    };
    const auto has = [&](const std::string& name) {
        const auto names = pastedNames();
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    if (!WaitFor([&] { return has("Z (pasted)") || has("Z"); })) {
        paste.held = false;
        paste.detail = "the paste did not arrive";
    } else {
        WaitFor([&] { return has("the paste ends"); });
        for (const auto& name : pastedNames()) {
            if (name.find("(pasted)") == std::string::npos && name != "a paste begins" &&
                name != "the paste ends") {
                paste.held = false;
                paste.detail += " " + name;
            }
        }
        if (!has("a paste begins")) {
            paste.held = false;
            paste.detail += " (not bracketed)";
        }
        // Whether the Escs came at all: a terminal may take them out of a paste itself.
        int escs = 0;
        const auto lines = testing::ReadFileLines(record);
        for (std::size_t i = before; i < lines.size(); ++i) {
            const auto fields = Fields(lines[i]);
            escs += fields.size() > 3 && fields[0].starts_with("1b") &&
                    fields[3].find("(pasted)") != std::string::npos;
        }
        if (paste.held) {
            paste.detail = asked + "bracketed; " +
                           (escs > 0 ? "the Esc is no key" : "the terminal took the Escs out");
        }
    }
    checks.push_back(paste);
    seen = testing::ReadFileLines(record).size();

    x_.Keys({"ctrl+c"});
    const bool left = WaitFor([&] { return fs::exists(dir_.Path() / "keys-exit"); });
    checks.push_back({"Ctrl+C leaves the key tester", left, left ? "" : "still running"});
}

std::optional<Grid> TerminalRun::Calibrate(Window& window, const fs::path& flags,
                                           std::string& problem) {
    if (!WaitFor([&] { return fs::exists(flags); })) {
        problem = "no calibration screen";
        return std::nullopt;
    }
    window.Refresh();
    x_.Focus(window.Place());
    const Picture drawn = window.SteadyShot();
    x_.Keys({"x"});
    if (!WaitFor([&] { return fs::exists(flags.string() + ".cleared"); })) {
        problem = "the calibration screen stays";
        return std::nullopt;
    }
    const Picture cleared = window.SteadyShot();
    x_.Keys({"x"});
    if (cleared.width != drawn.width || cleared.height != drawn.height) {
        problem = "the window changed size";
        return std::nullopt;
    }
    // What the calibration drew and the cleared screen lacks: from the first cell to the last.
    int left = drawn.width, top = drawn.height, right = -1, bottom = -1;
    for (int y = 0; y < drawn.height; ++y) {
        for (int x = 0; x < drawn.width; ++x) {
            if (Distance(drawn.At(x, y), cleared.At(x, y)) > 30) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        problem = "nothing of the calibration was seen";
        drawn.Save(kShots / (kind_.name + "-calibration.ppm"));
        return std::nullopt;
    }
    Grid grid;
    grid.left = left;
    grid.top = top;
    grid.cellWidth = (right - left + 1) / 80.0;
    grid.cellHeight = (bottom - top + 1) / 25.0;
    grid.background = grid.Centre(cleared, 40, 5);
    grid.foreground = grid.Centre(drawn, 1, 1);
    for (int colour = 0; colour < 16; ++colour) {
        grid.palette[static_cast<std::size_t>(colour)] =
            grid.Centre(drawn, kPaletteColumn + 2 * colour, kPaletteRow);
    }
    return grid;
}

void TerminalRun::ScreenChecks(std::vector<Check>& checks, bool monochrome) {
    const std::string suffix = monochrome ? " (mono)" : "";
    const std::string tag = std::to_string(::getpid()) + (monochrome ? "-mono" : "-colour");
    const fs::path flags = dir_.Path() / (monochrome ? "calibrated-mono" : "calibrated");
    const fs::path before = dir_.Path() / (monochrome ? "before-mono.txt" : "before.txt");
    const fs::path after = dir_.Path() / (monochrome ? "after-mono.txt" : "after.txt");
    const fs::path exitFile = dir_.Path() / (monochrome ? "exit-mono" : "exit");
    const std::string harness = "\"" + harness_.string() + "\"";
    const std::string arguments =
        kind_.overSsh ? "\"$@\"" : "--catalog=" + (kBinary / "catalog").string();
    const fs::path program = fs::canonical(kBinary / "kestravon");
    const fs::path script = Script(
        monochrome ? "mono" : "colour",
        harness + " --calibrate=" + flags.string() + "\n" + harness +
            " --state=" + before.string() + "\n" + (monochrome ? "export NO_COLOR=1\n" : "") +
            "export " + kTagVariable + "=" + tag + "\n" + harness +
            " --job=" + (dir_.Path() / "stopped").string() + " \"" + program.string() + "\" " +
            arguments + "\necho $? > " + exitFile.string() + "\n" + harness +
            " --state=" + after.string() + "\nprintf '$ '\nexec sleep 100000\n");
    Window window(x_, kind_, dir_.Path(), script, Inner(script), Environment());
    std::string problem;
    const auto grid = Calibrate(window, flags, problem);
    if (!grid) {
        checks.push_back({"calibration" + suffix, false, problem});
        return;
    }
    const console::ColourDepth depth = monochrome ? console::ColourDepth::kMonochrome : depth_;
    const auto programPid = [&] {
        return daemons::FindProcess(program.string(), std::string(kTagVariable) + "=" + tag);
    };
    // A key once the program waits for one, as a person types: the opening screens throw
    // away what was typed ahead of them. A program never seen waiting fails at the screen.
    const auto readyForKey = [&] {
        WaitFor([&] {
            const auto pid = programPid();
            return pid && daemons::SleepsInEndlessPoll(*pid);
        });
    };
    Picture shot;
    const auto shows = [&](const console::ScreenModel& model, int timeoutMs = kWaitMs) {
        int count = 0;
        const bool held = WaitFor(
            [&] {
                shot = window.Shot();
                Mismatches(shot, *grid, model, depth, &count);
                return count == 0;
            },
            timeoutMs);
        return held;
    };
    // The last shot kept for a check that failed: " (its file)".
    const auto saved = [&] {
        const fs::path file = kShots / (kind_.name + "-" + std::to_string(checks.size()) + ".ppm");
        shot.Save(file);
        return " (" + file.string() + ")";
    };
    const auto failed = [&](const std::string& name, const console::ScreenModel& model) {
        return Check{name, false, Mismatches(shot, *grid, model, depth) + saved()};
    };
    std::string keys;
    if (!monochrome) {
        // The picture: its cyan and magenta, as pixels or as block characters.
        const auto pictureColours = [&](const Picture& p) {
            int cyan = 0, magenta = 0;
            const Rgb vgaCyan{0x55, 0xFF, 0xFF}, vgaMagenta{0xFF, 0x55, 0xFF};
            for (const Rgb& pixel : p.pixels) {
                cyan += Distance(pixel, vgaCyan) < 40 || Distance(pixel, grid->palette[14]) < 24 ||
                        Distance(pixel, grid->palette[6]) < 24;
                magenta += Distance(pixel, vgaMagenta) < 40 ||
                           Distance(pixel, grid->palette[13]) < 24 ||
                           Distance(pixel, grid->palette[5]) < 24;
            }
            return std::make_pair(cyan, magenta);
        };
        const int area = window.Place().width * window.Place().height;
        const bool picture = WaitFor([&] {
            shot = window.Shot();
            const auto [cyan, magenta] = pictureColours(shot);
            return cyan > area / 50 && magenta > area / 200;
        });
        checks.push_back({"picture", picture, picture ? "" : "no cyan and magenta picture"});
        readyForKey();
        x_.Keys({"x"});
        keys = "x";
    }
    readyForKey();
    x_.Keys({"space"});
    keys += "<Space>";
    const auto terms = HeadlessScreen(keys, monochrome);
    if (!shows(terms)) {
        checks.push_back(failed("notice and terms" + suffix, terms));
        return;
    }
    readyForKey();
    x_.Keys({"F7"});
    keys += "<F7>";
    const auto menu = HeadlessScreen(keys, monochrome);
    if (!shows(menu)) {
        checks.push_back(failed("colours of the menus" + suffix, menu));
        return;
    }
    checks.push_back({"colours of the menus" + suffix, true, ""});

    // A box corner and a shadow cell of the open menu, pixel by pixel.
    std::optional<std::pair<int, int>> corner, shade;
    for (int row = 1; row <= console::kRows; ++row) {
        for (int column = 1; column <= console::kColumns; ++column) {
            const auto cell = menu.CellAt(column, row);
            if (!corner && (cell.ch == 0xC9 || cell.ch == 0xDA) && row > 4) corner = {column, row};
            if (!shade && cell.ch == 0xB1) shade = {column, row};
        }
    }
    const auto cellPixels = [&](std::pair<int, int> at, auto&& each) {
        const int x0 = grid->X(at.first), y0 = grid->Y(at.second);
        const int w = static_cast<int>(grid->cellWidth), h = static_cast<int>(grid->cellHeight);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) each(x, y, w, h, shot.At(x0 + x, y0 + y));
        }
    };
    if (corner) {
        const auto cell = menu.CellAt(corner->first, corner->second);
        const Rgb bg = BackgroundOf(cell.attr, depth, *grid);
        bool rightEdge = false, bottomEdge = false, leftEdge = false, topEdge = false;
        cellPixels(*corner, [&](int x, int y, int w, int h, Rgb p) {
            if (Distance(p, bg) < 60) return;
            rightEdge |= x == w - 1;
            bottomEdge |= y == h - 1;
            leftEdge |= x == 0;
            topEdge |= y == 0;
        });
        const bool held = rightEdge && bottomEdge && !leftEdge && !topEdge;
        if (!held) shot.Save(kShots / (kind_.name + "-corner" + suffix + ".ppm"));
        checks.push_back({"box corner" + suffix, held,
                          held ? "" : "lines do not meet the right and bottom edges only"});
    }
    if (shade) {
        const auto cell = menu.CellAt(shade->first, shade->second);
        const Rgb bg = BackgroundOf(cell.attr, depth, *grid);
        // The shade in dark grey on black; with 8 colours light grey dimmed (SGR 2), in
        // monochrome the terminal's text colour. Its pixels lie between the shade's colour
        // and the background (smoothed edges), and dimmed ones clearly below the colour.
        const Rgb fg = ForegroundOf(cell.attr, depth, *grid);
        const bool dimmed = console::LookOfAttribute(cell.attr, depth, true).faint;
        const auto brightness = [](Rgb c) { return std::max({c.r, c.g, c.b}); };
        int foreground = 0, other = 0;
        Rgb odd;
        cellPixels(*shade, [&](int, int, int, int, Rgb p) {
            if (Distance(p, bg) < std::min(60, Distance(fg, bg) / 3)) return;
            const bool between = Distance(p, fg) + Distance(p, bg) <= Distance(fg, bg) + 60;
            if (between && (!dimmed || brightness(p) + 0x20 <= brightness(fg))) {
                ++foreground;
            } else {
                ++other;
                odd = p;
            }
        });
        const bool held = foreground > 0 && other == 0;
        const std::string look = Hex(fg) + (dimmed ? " dimmed" : "") + " on " + Hex(bg);
        checks.push_back({"shadow" + suffix, held,
                          held ? "shade " + look
                               : std::to_string(other) + " pixels like " + Hex(odd) +
                                     ", not the shade " + look});
    }

    // A tour of the screens, each against the same keys drawn headless: a submenu, its
    // help, the mechanical inquiry, a look-up's browser, and back to the menu bar.
    struct Step {
        std::vector<std::string> typed;
        std::string keys;   // the same for the headless run
        std::string shows;  // text the screen has then
    };
    // F1, or Alt+1 where the terminal keeps F1 for itself, as a person there would.
    const bool f1Kept = std::find(kind_.kept.begin(), kind_.kept.end(), "F1") != kind_.kept.end();
    const std::vector<Step> tour{
        {{"Return"}, "<Enter>", "Parts Selection"},
        {{f1Kept ? "alt+1" : "F1"}, "<F1>", "Parametric Selection finds"},
        {{"Escape"}, "<Esc>", "ENTER to choose, ESC to return"},
        {{"Return"}, "<Enter>", "Parameter INQUIRY: Mechanical"},
        {{"Escape"}, "<Esc>", "Parts Selection"},
        {{"Escape"}, "<Esc>", "Welcome to the KESTRAVON Catalog"},
        {{"l", "Return"}, "l<Enter>", "Cross Reference Look-up"},
        {{"Return"}, "<Enter>", "INQUIRY by Part Number"},
        {{"Escape"}, "<Esc>", "Cross Reference Look-up"},
        {{"Escape"}, "<Esc>", "Welcome to the KESTRAVON Catalog"},
    };
    auto current = menu;
    for (const Step& step : tour) {
        readyForKey();
        x_.Keys(step.typed);
        keys += step.keys;
        current = HeadlessScreen(keys, monochrome);
        if (ScreenText(current).find(step.shows) == std::string::npos) {
            checks.push_back({"screens" + suffix, false,
                              "drawn headless, " + keys + " shows no \"" + step.shows + "\""});
            return;
        }
        if (!shows(current)) {
            checks.push_back(failed("screens" + suffix + ": " + step.shows, current));
            return;
        }
    }
    checks.push_back({"screens" + suffix, true,
                      std::string("a submenu, its help") + (f1Kept ? " (Alt+1 for F1)" : "") +
                          ", the mechanical inquiry, a look-up's browser"});

    if (!monochrome) {
        // Smaller than 80 x 25: the notice in the terminal's colours; large again: the menu.
        const WindowPlace place = window.Place();
        x_.Resize(place, place.width - static_cast<int>(10 * grid->cellWidth),
                  place.height - static_cast<int>(5 * grid->cellHeight));
        bool notice = WaitFor([&] {
            window.Refresh();
            const WindowPlace now = window.Place();
            if (now.width == place.width) return false;
            // The cells' part of the window: a toolbar above them is no concern here.
            const Picture small = x_.Shot(now);
            int coloured = 0, all = 0;
            for (int y = grid->top; y < small.height; ++y) {
                for (int x = grid->left; x < small.width; ++x) {
                    ++all;
                    coloured += !OwnColour(small.At(x, y), *grid);
                }
            }
            return all > 0 && coloured < all / 100;
        });
        x_.Resize(window.Place(), place.width, place.height);
        WaitFor([&] {
            window.Refresh();
            return window.Place().width == place.width;
        });
        const bool back = shows(current);
        checks.push_back({"resize smaller and back", notice && back,
                          notice ? (back ? "" : "the screen did not come back")
                                 : "no notice in the terminal's colours"});

        // Ctrl+Z sent by kill: the terminal handed back; SIGCONT: the menu again.
        Check stop{"Ctrl+Z by kill, then fg", false, ""};
        if (const auto pid = programPid()) {
            ::kill(*pid, SIGTSTP);
            const bool handedBack = WaitFor([&] {
                shot = window.Shot();
                // The cursor where it was when the program started.
                return ForeignCells(shot, *grid, CursorOf(before)) == 0;
            });
            std::string where;
            ForeignCells(shot, *grid, CursorOf(before), &where);
            if (!handedBack) {
                stop.detail = "the screen was not handed back:" + where + saved() + "; ";
            }
            const bool stopped = WaitFor([&] { return fs::exists(dir_.Path() / "stopped"); });
            x_.Keys({"f", "g", "Return"});
            const bool again = shows(current);
            stop.held = handedBack && stopped && again;
            if (!stop.held) {
                stop.detail += std::string(stopped ? "" : "the program did not stop; ") +
                               (again ? "" : "the screen did not come back" + saved());
            }
        } else {
            stop.detail = "the program's process was not found";
        }
        checks.push_back(stop);

        // Quit: the farewell, a key, the terminal as it was, the cursor at the prompt.
        x_.Keys({"q", "Return"});
        const auto farewell = HeadlessScreen(keys + "q<Enter>", false);
        if (!shows(farewell)) {
            checks.push_back(failed("Quit: the farewell", farewell));
            return;
        }
        x_.Keys({"x"});
        const bool ended = WaitFor([&] { return fs::exists(exitFile); });
        WaitFor([&] { return fs::exists(after) && !testing::ReadFileLines(after).empty(); });
        const bool same =
            fs::exists(after) && testing::ReadFileText(before) == testing::ReadFileText(after);
        Check state{"after Quit: modes and echo as before", ended && same, ""};
        if (!ended) {
            shot = window.Shot();
            state.detail = "the program did not end" + saved();
        }
        if (ended && !same) {
            state.detail = "before: " + testing::ReadFileText(before) +
                           " after: " + testing::ReadFileText(after);
        }
        if (state.held) {
            const std::size_t modes = testing::ReadFileLines(after).size() - 5;
            state.detail = modes > 0 ? "line settings and " + std::to_string(modes) + " modes"
                                     : "line settings (it answers no DECRQM)";
        }
        checks.push_back(state);
        // The cursor after the prompt, "$ ", printed where the record left it.
        bool cursor = false;
        auto prompt = CursorOf(after);
        if (prompt) prompt->column += 2;
        const bool clean =
            prompt && WaitFor(
                          [&] {
                              shot = window.Shot();
                              const Rgb at = grid->Centre(shot, prompt->column, prompt->row);
                              cursor |= Distance(at, grid->background) > 48;
                              return cursor && ForeignCells(shot, *grid, prompt) == 0;
                          },
                          10000);
        std::string where;
        if (prompt) ForeignCells(shot, *grid, prompt, &where);
        checks.push_back({"after Quit: own colours, cursor shown", clean,
                          clean     ? ""
                          : !prompt ? "the terminal did not say where its cursor is"
                                    : (cursor ? "cells in the program's colours:" + where
                                              : "no cursor at " + std::to_string(prompt->column) +
                                                    "," + std::to_string(prompt->row)) +
                                          saved()});
        return;
    }

    // Closing the window ends the program.
    const auto pid = programPid();
    window.Refresh();
    const std::vector<WindowPlace> windows = x_.Windows();
    x_.AskToClose(window.Place());
    std::string note;
    // A terminal that asks first gets its question answered with Enter, in the question's
    // window (there is no window manager to give it the focus).
    std::optional<WindowPlace> question;
    if (WaitFor([&] {
            question = x_.NewWindow(windows);
            return question || !programPid();
        }) &&
        question && programPid()) {
        note = "asks first; ";
        x_.Focus(*question);
        x_.Keys(kind_.closeAnswer);
    }
    const bool gone = pid && WaitFor([&] { return !programPid(); });
    if (!gone && question) {
        shot = x_.Shot(*question);
        note += "the question" + saved() + "; ";
    }
    checks.push_back({"closing the window ends it", gone, note + (gone ? "" : "still running")});
}

std::vector<Check> TerminalRun::Run() {
    std::vector<Check> checks;
    KeyChecks(checks);
    ScreenChecks(checks, false);
    ScreenChecks(checks, true);
    return checks;
}

int RunAll(const fs::path& harness, const std::vector<std::string>& only) {
    struct Row {
        std::string name, version;
        std::vector<Check> checks;
        std::string skipped;
    };
    std::vector<Row> rows;
    for (const std::string& name : only) {
        if (std::none_of(TerminalKinds().begin(), TerminalKinds().end(),
                         [&](const TerminalKind& kind) { return kind.name == name; })) {
            std::string known;
            for (const TerminalKind& kind : TerminalKinds()) known += " " + kind.name;
            std::cerr << "kestravon-terminals: no terminal is called " << name
                      << "; the terminals are:" << known << "\n";
            return 2;
        }
    }
    const auto start = Clock::now();
    fs::remove_all(kShots);
    fs::create_directories(kShots);
    for (const TerminalKind& kind : TerminalKinds()) {
        if (!only.empty() && std::find(only.begin(), only.end(), kind.name) == only.end()) continue;
        Row row{kind.name, Version(kind.package), {}, ""};
        if (!kind.engine.empty())
            row.version += " (" + kind.engine + " " + Version(kind.engine) + ")";
        if (!Installed(kind.package)) {
            row.skipped = "not installed";
            rows.push_back(row);
            continue;
        }
        std::cerr << "terminals: " << kind.name << " " << row.version << "\n";
        try {
            TerminalRun run(kind, harness);
            row.checks = run.Run();
        } catch (const Interrupted& error) {
            row.checks.push_back({"run", false, error.what()});
            rows.push_back(row);
            break;
        } catch (const std::exception& error) {
            row.checks.push_back({"run", false, error.what()});
        }
        rows.push_back(row);
    }
    bool all = true;
    int skipped = 0;
    std::cout << "\n";
    for (const Row& row : rows) {
        skipped += !row.skipped.empty();
        std::cout << row.name << " " << row.version
                  << (row.skipped.empty() ? "" : ": " + row.skipped) << "\n";
        for (const Check& check : row.checks) {
            all &= check.held;
            std::cout << "  " << (check.held ? "ok  " : "FAIL") << "  " << check.name
                      << (check.detail.empty() ? "" : ": " + check.detail) << "\n";
        }
    }
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count();
    std::cout << "\n"
              << (all ? "every check holds" : "some checks fail") << " (" << seconds << " s"
              << (skipped > 0 ? ", " + std::to_string(skipped) + " terminals not installed" : "")
              << ")\n";
    return all ? 0 : 1;
}

}  // namespace
}  // namespace kestravon::terminals

int main(int argc, char** argv) {
    using namespace kestravon::terminals;
    std::vector<std::string> only;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.starts_with("--calibrate=")) {
            const std::string flags = argument.substr(12);
            return Calibrate(flags, flags + ".cleared");
        }
        if (argument.starts_with("--state=")) return RecordState(argument.substr(8));
        if (argument.starts_with("--job=")) {
            return RunJob(std::vector<std::string>(argv + i + 1, argv + argc), argument.substr(6));
        }
        only.push_back(argument);
    }
    sigset_t stops;
    sigemptyset(&stops);
    for (const int signal : kStopSignals) sigaddset(&stops, signal);
    sigprocmask(SIG_BLOCK, &stops, nullptr);
    return RunAll(std::filesystem::canonical("/proc/self/exe"), only);
}

#include "tests/terminals/inside.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace kestravon::terminals {

namespace {

void Write(const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

struct RawMode {
    RawMode() {
        tcgetattr(STDIN_FILENO, &saved);
        termios raw = saved;
        cfmakeraw(&raw);
        tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    }
    ~RawMode() { tcsetattr(STDIN_FILENO, TCSANOW, &saved); }
    termios saved{};
};

std::string At(int column, int row) {
    return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

}  // namespace

int Calibrate(const std::filesystem::path& drawn, const std::filesystem::path& cleared) {
    RawMode raw;
    std::string out =
        "\x1b[?25l\x1b[0m\x1b[2J" + At(1, 1) + "\x1b[7m \x1b[0m" + At(80, 25) + "\x1b[7m \x1b[0m";
    for (int colour = 0; colour < 16; ++colour) {
        const std::string sgr = colour < 8 ? "\x1b[4" + std::to_string(colour) + "m"
                                           : "\x1b[10" + std::to_string(colour - 8) + "m";
        out += At(kPaletteColumn + 2 * colour, kPaletteRow) + sgr + "  \x1b[0m";
    }
    Write(out);
    std::ofstream(drawn) << "drawn\n";
    char byte = 0;
    [[maybe_unused]] ssize_t n = ::read(STDIN_FILENO, &byte, 1);
    // Blanked cell by cell, not cleared: a clear may push the screen into the history and
    // so move a scroll bar, which would count as drawn; and VTE brings such lines back
    // into the window when it grows again.
    Write("\x1b[0m" + At(1, 1) + " " + At(80, 25) + " " + At(kPaletteColumn, kPaletteRow) +
          std::string(32, ' '));
    std::ofstream(cleared) << "cleared\n";
    n = ::read(STDIN_FILENO, &byte, 1);
    Write("\x1b[2J\x1b[H\x1b[?25h");
    return 0;
}

int RecordState(const std::filesystem::path& file) {
    termios settings{};
    tcgetattr(STDIN_FILENO, &settings);
    std::ofstream out(file);
    out << "echo " << ((settings.c_lflag & ECHO) ? "on" : "off") << "\n"
        << "line editing " << ((settings.c_lflag & ICANON) ? "on" : "off") << "\n"
        << "signals " << ((settings.c_lflag & ISIG) ? "on" : "off") << "\n"
        << "output processing " << ((settings.c_oflag & OPOST) ? "on" : "off") << "\n"
        << "CR to NL " << ((settings.c_iflag & ICRNL) ? "on" : "off") << "\n";
    RawMode raw;
    // Cursor keys, auto-wrap, cursor shown, keypad, mouse, alternate screen, bracketed
    // paste, meta sends escape; the cursor's place; then device attributes, which every
    // terminal answers.
    const std::vector<int> modes{1, 7, 25, 66, 1000, 1002, 1006, 1036, 1049, 2004};
    std::string query;
    for (const int mode : modes) query += "\x1b[?" + std::to_string(mode) + "$p";
    Write(query + "\x1b[6n\x1b[c");
    std::string replies;
    // As long as any wait of the run: the replies of a busy terminal come late, not never.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        if (poll(&input, 1, 100) <= 0) continue;
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) break;
        replies.append(buffer, static_cast<std::size_t>(n));
        const auto attributes = replies.find("\x1b[?");
        if (attributes != std::string::npos && replies.back() == 'c') break;
    }
    // The cursor's place apart: it is where the next prompt goes, not a setting.
    for (auto at = replies.find("\x1b["); at != std::string::npos;
         at = replies.find("\x1b[", at + 1)) {
        int row = 0, column = 0;
        char final = 0;
        if (std::sscanf(replies.c_str() + at, "\x1b[%d;%d%c", &row, &column, &final) == 3 &&
            final == 'R') {
            std::ofstream(file.string() + ".cursor") << row << " " << column << "\n";
            break;
        }
    }
    // One answer a line, the device attributes left out.
    std::size_t at = 0;
    while ((at = replies.find("\x1b[?", at)) != std::string::npos) {
        const auto end = replies.find_first_of("yc", at);
        if (end == std::string::npos) break;
        if (replies[end] == 'y') out << "mode " << replies.substr(at + 3, end - at - 4) << "\n";
        at = end + 1;
    }
    return 0;
}

int RunJob(const std::vector<std::string>& argv, const std::filesystem::path& stopped) {
    // A shell with job control ignores the stop signals of its terminal itself.
    signal(SIGTTOU, SIG_IGN);
    signal(SIGTTIN, SIG_IGN);
    signal(SIGTSTP, SIG_IGN);
    const pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        tcsetpgrp(STDIN_FILENO, getpgrp());
        signal(SIGTTOU, SIG_DFL);
        signal(SIGTTIN, SIG_DFL);
        signal(SIGTSTP, SIG_DFL);
        std::vector<char*> args;
        for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    setpgid(child, child);
    tcsetpgrp(STDIN_FILENO, child);
    for (;;) {
        int status = 0;
        if (waitpid(child, &status, WUNTRACED) < 0) return 1;
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            tcsetpgrp(STDIN_FILENO, getpgrp());
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (!WIFSTOPPED(status)) continue;
        tcsetpgrp(STDIN_FILENO, getpgrp());
        std::ofstream(stopped) << "stopped\n";
        // The line typed (`fg` and Enter), all of it: none of it is for the job.
        char line[256];
        [[maybe_unused]] const ssize_t n = ::read(STDIN_FILENO, line, sizeof line);
        std::filesystem::remove(stopped);
        tcsetpgrp(STDIN_FILENO, child);
        kill(-child, SIGCONT);
    }
}

}  // namespace kestravon::terminals

#include "bench/ncurses_reference.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <map>
#include <memory>
#include <utility>

#include "console/cp437.h"
#include "console/terminal_colours.h"

// Last: curses.h defines macros with common names (move, erase, refresh, OK).
#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace kestravon::bench {

namespace {

using console::CellLook;
using console::ColourDepth;

// Colour pairs by the looks' colours, made as they are first needed; in monochrome every
// cell is in pair 0, the terminal's own colours.
class Pairs {
  public:
    short Of(const CellLook& look) {
        if (look.foreground < 0 || look.background < 0) return 0;
        const std::pair<int, int> colours{look.foreground, look.background};
        const auto known = pairs_.find(colours);
        if (known != pairs_.end()) return known->second;
        const auto pair = static_cast<short>(pairs_.size() + 1);
        init_pair(pair, console::AnsiIndexOfDos(static_cast<std::uint8_t>(look.foreground)),
                  console::AnsiIndexOfDos(static_cast<std::uint8_t>(look.background)));
        pairs_.emplace(colours, pair);
        return pair;
    }

  private:
    std::map<std::pair<int, int>, short> pairs_;
};

void Draw(const console::Frame& frame, ColourDepth depth, Pairs& pairs) {
    const console::ScreenModel screen = frame.Model();
    for (int row = 1; row <= console::kRows; ++row) {
        cchar_t cells[console::kColumns];
        for (int column = 1; column <= console::kColumns; ++column) {
            const console::Cell& cell = screen.CellAt(column, row);
            const CellLook look = console::LookOfAttribute(cell.attr, depth);
            const wchar_t text[2] = {static_cast<wchar_t>(console::Cp437ToUnicode(cell.ch)), 0};
            attr_t attributes = A_NORMAL;
            if (look.bold) attributes |= A_BOLD;
            if (look.reverse) attributes |= A_REVERSE;
            if (look.blink) attributes |= A_BLINK;
            setcchar(&cells[column - 1], text, attributes, pairs.Of(look), nullptr);
        }
        mvadd_wchnstr(row - 1, 0, cells, console::kColumns);
    }
    if (frame.cursor.visible) {
        curs_set(1);
        leaveok(stdscr, FALSE);
        move(frame.cursor.row - 1, frame.cursor.column - 1);
    } else {
        curs_set(0);
        leaveok(stdscr, TRUE);
    }
    refresh();
}

// The program's locale for as long as ncurses draws: wide characters need a UTF-8 one.
class Utf8Locale {
  public:
    Utf8Locale() : before_(std::setlocale(LC_CTYPE, nullptr)) {
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
    ~Utf8Locale() { std::setlocale(LC_CTYPE, before_.c_str()); }
    Utf8Locale(const Utf8Locale&) = delete;
    Utf8Locale& operator=(const Utf8Locale&) = delete;

  private:
    std::string before_;
};

// A file in memory for ncurses to write to. ncurses writes to the descriptor, past the
// FILE's buffer, so it needs a file with a descriptor of its own (a memory stream's
// would stay empty).
class MemoryFile {
  public:
    MemoryFile() : fd_(memfd_create("ncurses-reference", MFD_CLOEXEC)) {
        if (fd_ >= 0) file_ = fdopen(fd_, "w");
    }
    ~MemoryFile() {
        if (file_ != nullptr) {
            std::fclose(file_);
        } else if (fd_ >= 0) {
            close(fd_);
        }
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    FILE* File() const { return file_; }
    off_t Size() {
        std::fflush(file_);
        return lseek(fd_, 0, SEEK_END);
    }
    std::optional<std::string> BytesFrom(off_t start) {
        const off_t end = Size();
        if (start < 0 || end < start) return std::nullopt;
        std::string bytes(static_cast<std::size_t>(end - start), '\0');
        if (pread(fd_, bytes.data(), bytes.size(), start) != static_cast<ssize_t>(bytes.size()))
            return std::nullopt;
        return bytes;
    }

  private:
    int fd_;
    FILE* file_ = nullptr;
};

}  // namespace

std::optional<std::string> NcursesTraffic(const ScreenChange& change, const std::string& term,
                                          bool monochrome) {
    MemoryFile out;
    const std::unique_ptr<FILE, int (*)(FILE*)> in(std::fopen("/dev/null", "r"), std::fclose);
    if (out.File() == nullptr || in == nullptr) return std::nullopt;
    const Utf8Locale locale;
    SCREEN* screen = newterm(term.c_str(), out.File(), in.get());
    if (screen == nullptr) return std::nullopt;
    resizeterm(console::kRows, console::kColumns);
    // No keys ever wait, but /dev/null reads as ready, which would cut every update short.
    typeahead(-1);
    nonl();  // line feed moves down, as it does for the painter (output processing off)
    idlok(stdscr, TRUE);
    idcok(stdscr, FALSE);
    const ColourDepth depth = monochrome ? ColourDepth::kMonochrome : ColourDepth::kAnsi16;
    if (!monochrome) {
        start_color();
        use_default_colors();
    }
    Pairs pairs;
    for (const console::Frame& frame : change.before) Draw(frame, depth, pairs);
    const off_t start = out.Size();
    for (const console::Frame& frame : change.after) Draw(frame, depth, pairs);
    std::optional<std::string> bytes = out.BytesFrom(start);
    endwin();
    delscreen(screen);
    return bytes;
}

}  // namespace kestravon::bench

#pragma once
// The system log, for the administrator: a session's start and end, a printout that failed
// and why, a catalog file found damaged. One line an event, never anything a visitor typed.
// The program writes through this interface; SyslogSocket is the system's log, MemoryLog
// keeps the lines for a test to read.

#include <string>
#include <string_view>
#include <vector>

namespace kestravon::console {

// The syslog levels the program uses.
enum class LogLevel { kError = 3, kWarning = 4, kNotice = 5, kInfo = 6 };

// A line's longest text; what is longer is cut, with "..." at the end.
inline constexpr std::size_t kLongestLogText = 1024;

// The text as one line of the log: each control byte (a line end, a tab, an escape) a
// space, cut to kLongestLogText bytes without splitting a UTF-8 character.
std::string OneLogLine(std::string_view text);

class SystemLog {
  public:
    virtual ~SystemLog() = default;
    // Writes one line (through OneLogLine).
    virtual void Write(LogLevel level, std::string_view text) = 0;
    // Should the program die without another word (a terminating signal, its terminal
    // gone), the log gets the line text followed by how it died: written now, since nothing
    // may be formatted then. ForgetLastWords once the program has said its last line.
    virtual void KeepLastWords(std::string_view text) { (void)text; }
    virtual void ForgetLastWords() {}
};

// A log that keeps nothing, for programs that report to no one (benchmarks, fuzzing).
class DiscardingLog final : public SystemLog {
  public:
    void Write(LogLevel, std::string_view) override {}
};

// A log that keeps nothing: the console's when it is given none.
SystemLog& NoSystemLog();

struct LoggedLine {
    LogLevel level;
    std::string text;
};

// The lines as written, for tests.
class MemoryLog final : public SystemLog {
  public:
    void Write(LogLevel level, std::string_view text) override {
        lines_.push_back({level, OneLogLine(text)});
    }
    const std::vector<LoggedLine>& Lines() const { return lines_; }
    // The lines that contain the text.
    std::vector<std::string> Matching(std::string_view text) const;

  private:
    std::vector<LoggedLine> lines_;
};

}  // namespace kestravon::console

#pragma once
// A syslog socket of the test's own: a datagram socket bound in a temporary folder, which
// the program is pointed at with KESTRAVON_SYSLOG_SOCKET (a system log is neither used nor
// needed). The lines it receives are read back as they come.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/support/wait.h"

namespace kestravon::daemons {

// A datagram as syslog(3) writes it: "<PRI>Mmm dd hh:mm:ss ident[pid]: text", the time
// left out by a line sent while the program dies.
struct SyslogLine {
    int priority = -1;  // facility * 8 + level; -1 when the datagram is not such a line
    bool stamped = false;
    std::string ident;
    long pid = 0;
    std::string text;
};
SyslogLine ParseSyslogLine(std::string_view datagram);

class PrivateSyslog {
  public:
    PrivateSyslog();
    ~PrivateSyslog();
    PrivateSyslog(const PrivateSyslog&) = delete;
    PrivateSyslog& operator=(const PrivateSyslog&) = delete;

    const std::filesystem::path& SocketPath() const { return path_; }
    // What the program needs to log here.
    std::map<std::string, std::string> ClientEnvironment() const;

    // Every line received so far, in order.
    const std::vector<SyslogLine>& Lines();
    // The first line (from line `from` on) whose text holds `text`, waiting up to
    // timeoutMs for it; nullopt when none came (Transcript then shows what did).
    std::optional<SyslogLine> WaitForLine(std::string_view text, std::size_t from = 0,
                                          int timeoutMs = testing::kPatienceMs);
    // The lines whose text holds `text`, of those received so far.
    std::vector<SyslogLine> Matching(std::string_view text);
    // Every line received, one a line, for a failure message.
    std::string Transcript();

    // The daemon stopped: the socket closed and its name gone, until it starts again.
    void Stop();
    void Start();
    // Both, at once.
    void Restart();

  private:
    void Receive(int waitMs);

    testing::TempDir dir_;
    std::filesystem::path path_;
    int fd_ = -1;
    std::vector<SyslogLine> lines_;
};

}  // namespace kestravon::daemons

/*
 * Nothing reads in the background: datagrams wait in the kernel's queue until Lines, WaitForLine,
 * Matching or Transcript drains them through Receive, which parses each one and appends it to
 * lines_. That list only grows, also across Stop and Start, so an index taken earlier still serves
 * as a later `from`. An fd_ of -1 means stopped; the path stays the same, so a client's
 * environment holds after a restart.
 */
#include "tests/daemons/private_syslog.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <stdexcept>

#include "console/monotonic_clock.h"
#include "console/syslog_socket.h"

namespace kestravon::daemons {

SyslogLine ParseSyslogLine(std::string_view datagram) {
    SyslogLine line;
    if (datagram.size() < 3 || datagram[0] != '<') return line;
    const auto close = datagram.find('>');
    // One to three digits may stand between the brackets: "<13>" has close at 3 and yields "13",
    // while "<>" has it at 1 and is refused.
    if (close == std::string_view::npos || close < 2 || close > 4) return line;
    int priority = 0;
    for (const char c : datagram.substr(1, close - 1)) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return line;
        priority = priority * 10 + (c - '0');
    }
    std::string_view rest = datagram.substr(close + 1);
    // "Mmm dd hh:mm:ss ": 16 characters, a colon at 9 and 12.
    if (rest.size() > 16 && rest[9] == ':' && rest[12] == ':' && rest[15] == ' ') {
        line.stamped = true;
        rest.remove_prefix(16);
    }
    // For "app[42]: up" open is 3 and end is 6: ident "app", pid 42, and the text from 9. The
    // first "]: " counts, so later brackets stay in the text.
    const auto open = rest.find('[');
    const auto end = rest.find("]: ");
    if (open == std::string_view::npos || end == std::string_view::npos || end < open) return line;
    line.priority = priority;
    line.ident = std::string(rest.substr(0, open));
    line.pid = std::stol(std::string(rest.substr(open + 1, end - open - 1)));
    line.text = std::string(rest.substr(end + 3));
    return line;
}

PrivateSyslog::PrivateSyslog() : dir_("kestravon-log-", "/tmp"), path_(dir_.Path() / "log") {
    Start();
}

PrivateSyslog::~PrivateSyslog() {
    if (fd_ >= 0) ::close(fd_);
}

void PrivateSyslog::Start() {
    if (fd_ >= 0) return;
    fd_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) throw std::runtime_error("no socket for the syslog of the test");
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address is zeroed and its last byte is never copied over, so sun_path stays terminated.
    std::strncpy(address.sun_path, path_.c_str(), sizeof address.sun_path - 1);
    if (::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        throw std::runtime_error("cannot bind " + path_.string() + ": " + std::strerror(errno));
    }
}

void PrivateSyslog::Stop() {
    if (fd_ < 0) return;
    // Closing the socket discards what is still queued, so that is read first.
    Receive(0);
    ::close(fd_);
    fd_ = -1;
    // Closing leaves the name in the folder, and bind would then fail in the next Start.
    std::filesystem::remove(path_);
}

void PrivateSyslog::Restart() {
    Stop();
    Start();
}

std::map<std::string, std::string> PrivateSyslog::ClientEnvironment() const {
    return {{console::kSystemLogSocketVariable, path_.string()}};
}

void PrivateSyslog::Receive(int waitMs) {
    if (fd_ < 0) return;
    pollfd ready{fd_, POLLIN, 0};
    if (::poll(&ready, 1, waitMs) <= 0) return;
    char buffer[8192];
    for (;;) {
        // waitMs covers only the first datagram; from here the queue is emptied without blocking,
        // until recv fails. A result of 0 is an empty datagram, not an end, and is recorded with
        // priority -1.
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n < 0) return;
        lines_.push_back(ParseSyslogLine(std::string_view(buffer, static_cast<std::size_t>(n))));
    }
}

const std::vector<SyslogLine>& PrivateSyslog::Lines() {
    Receive(0);
    return lines_;
}

std::optional<SyslogLine> PrivateSyslog::WaitForLine(std::string_view text, std::size_t from,
                                                     int timeoutMs) {
    const long long start = console::MonotonicMs();
    for (;;) {
        // Looking before the deadline is checked lets a timeoutMs of 0 still find a line that has
        // already come.
        Receive(0);
        for (std::size_t i = from; i < lines_.size(); ++i) {
            if (lines_[i].text.find(text) != std::string::npos) return lines_[i];
        }
        const long long left = start + timeoutMs - console::MonotonicMs();
        if (left <= 0) break;
        Receive(static_cast<int>(std::min<long long>(left, 100)));
    }
    return std::nullopt;
}

std::vector<SyslogLine> PrivateSyslog::Matching(std::string_view text) {
    std::vector<SyslogLine> found;
    for (const auto& line : Lines()) {
        if (line.text.find(text) != std::string::npos) found.push_back(line);
    }
    return found;
}

std::string PrivateSyslog::Transcript() {
    std::string text = "the system log of the test received:\n";
    for (const auto& line : Lines()) {
        text += "<" + std::to_string(line.priority) + "> " + line.ident + "[" +
                std::to_string(line.pid) + "]: " + line.text + "\n";
    }
    return lines_.empty() ? text + "(nothing)\n" : text;
}

}  // namespace kestravon::daemons

#include "console/syslog_socket.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "console/terminal_signals.h"

namespace kestravon::console {

namespace {

constexpr std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

std::string SyslogHead(LogLevel level, std::time_t when, long pid, std::string_view ident) {
    std::tm local{};
    ::localtime_r(&when, &local);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%s %2d %02d:%02d:%02d",
                  kMonths[static_cast<std::size_t>(local.tm_mon) % kMonths.size()], local.tm_mday,
                  local.tm_hour, local.tm_min, local.tm_sec);
    return "<" + std::to_string(kLogFacility | static_cast<int>(level)) + ">" + stamp + " " +
           std::string(ident) + "[" + std::to_string(pid) + "]: ";
}

SyslogSocket::SyslogSocket(std::filesystem::path socket, std::string ident)
    : socket_(std::move(socket)), ident_(std::move(ident)) {
    Connect();
}

SyslogSocket::~SyslogSocket() {
    ForgetLastWords();
    if (fd_ >= 0) ::close(fd_);
}

bool SyslogSocket::Connect() {
    // The last words leave the descriptor before it closes: should no new one be made,
    // the next socket opened would take its number, and a dying program would say them
    // into that.
    if (!lastWords_.empty()) SetLastWords(-1, {});
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = socket_.string();
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    if (!lastWords_.empty()) ArmLastWords();
    return true;
}

bool SyslogSocket::Send(std::string_view datagram) {
    if (fd_ < 0) {
        errno = ENOTCONN;
        return false;
    }
    for (;;) {
        if (::send(fd_, datagram.data(), datagram.size(), MSG_DONTWAIT | MSG_NOSIGNAL) >= 0) {
            return true;
        }
        if (errno != EINTR) return false;
    }
}

void SyslogSocket::Write(LogLevel level, std::string_view text) {
    const std::string datagram =
        SyslogHead(level, std::time(nullptr), static_cast<long>(::getpid()), ident_) +
        OneLogLine(text);
    if (Send(datagram)) return;
    // The daemon gone and back (or not there when we started): once more on a new
    // connection.
    if (errno == EAGAIN || errno == EWOULDBLOCK) return;
    if (Connect()) Send(datagram);
}

void SyslogSocket::KeepLastWords(std::string_view text) {
    lastWords_ = OneLogLine(text);
    ArmLastWords();
}

void SyslogSocket::ArmLastWords() {
    // Without a time: the daemon stamps a line that has none with the time it came.
    const std::string head = "<" +
                             std::to_string(kLogFacility | static_cast<int>(LogLevel::kInfo)) +
                             ">" + ident_ + "[" + std::to_string(::getpid()) + "]: " + lastWords_;
    SetLastWords(fd_, head);
}

void SyslogSocket::ForgetLastWords() {
    if (lastWords_.empty()) return;
    lastWords_.clear();
    SetLastWords(-1, {});
}

}  // namespace kestravon::console

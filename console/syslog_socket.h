#pragma once
// The system log as syslog(3) writes it: one datagram a line, "<PRI>Mmm dd hh:mm:ss
// ident[pid]: text", on the local syslog socket, where journald (journalctl -t ident) or a
// syslog daemon (/var/log/syslog) takes it. Written by the program itself rather than by
// syslog(3), so that the last line of a session can still be sent from a signal handler,
// and so that a test can point it at a socket of its own.
//
// A line is sent without waiting: with no daemon listening, or one too busy to take it,
// the line is lost rather than the visitor's screen held up. A daemon restarted meanwhile
// is connected to again.

#include <filesystem>
#include <string>
#include <string_view>

#include "console/system_log.h"

namespace kestravon::console {

inline constexpr std::string_view kSystemLogSocket = "/dev/log";
// Names another socket than /dev/log: for tests, which read the lines back.
inline constexpr const char* kSystemLogSocketVariable = "KESTRAVON_SYSLOG_SOCKET";
inline constexpr std::string_view kLogIdent = "kestravon";
// LOG_DAEMON: the catalog is a service.
inline constexpr int kLogFacility = 3 << 3;

// "<30>Dec 25 21:41:05 kestravon[123]: ": the head of a line as syslog(3) writes it, the
// time in the local time zone, month names in English whatever the locale.
std::string SyslogHead(LogLevel level, std::time_t when, long pid, std::string_view ident);

class SyslogSocket final : public SystemLog {
  public:
    explicit SyslogSocket(std::filesystem::path socket = std::filesystem::path(kSystemLogSocket),
                          std::string ident = std::string(kLogIdent));
    ~SyslogSocket() override;
    SyslogSocket(const SyslogSocket&) = delete;
    SyslogSocket& operator=(const SyslogSocket&) = delete;

    void Write(LogLevel level, std::string_view text) override;
    void KeepLastWords(std::string_view text) override;
    void ForgetLastWords() override;

  private:
    bool Connect();
    bool Send(std::string_view datagram);
    void ArmLastWords();

    std::filesystem::path socket_;
    std::string ident_;
    int fd_ = -1;
    std::string lastWords_;  // empty: none kept
};

}  // namespace kestravon::console

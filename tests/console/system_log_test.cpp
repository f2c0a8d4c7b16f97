// The system log as the program writes it, read back through a syslog socket of the
// test's own: the lines syslog(3) would write, one event a line, and the last line of a
// program that dies.

#include "console/system_log.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "console/syslog_socket.h"
#include "console/terminal_signals.h"
#include "tests/daemons/private_syslog.h"

namespace kestravon::console {
namespace {

TEST(OneLogLine, ControlBytesAreSpacesAndALongTextIsCutBetweenCharacters) {
    EXPECT_EQ(OneLogLine("lp: no\r\ndestination\t\x1B[31m"), "lp: no  destination  [31m");
    EXPECT_EQ(OneLogLine("caf\xC3\xA9"), "caf\xC3\xA9");
    const std::string longText = std::string(kLongestLogText - 4, 'a') + "\xC3\xA9\xC3\xA9xyz";
    const std::string cut = OneLogLine(longText);
    EXPECT_LE(cut.size(), kLongestLogText);
    EXPECT_EQ(cut, std::string(kLongestLogText - 4, 'a') + "...");  // not half an é
    EXPECT_EQ(OneLogLine(std::string(kLongestLogText, 'b')), std::string(kLongestLogText, 'b'));
}

TEST(SyslogHead, AsSyslogWritesItInTheLocalTimeWithEnglishMonths) {
    const char* oldZone = std::getenv("TZ");
    const std::string saved = oldZone ? oldZone : "";
    ::setenv("TZ", "UTC0", 1);
    ::tzset();
    const std::time_t christmasEvening = 1798234865;  // 2026-12-25 21:41:05 UTC
    const std::time_t earlyJanuary = 1767488400;      // 2026-01-04 01:00:00 UTC
    const std::string christmas = SyslogHead(LogLevel::kInfo, christmasEvening, 123, "kestravon");
    const std::string january = SyslogHead(LogLevel::kError, earlyJanuary, 9, "kestravon");
    if (oldZone) {
        ::setenv("TZ", saved.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
    // LOG_DAEMON (3) * 8 + the level.
    EXPECT_EQ(christmas, "<30>Dec 25 21:41:05 kestravon[123]: ");
    EXPECT_EQ(january, "<27>Jan  4 01:00:00 kestravon[9]: ");
}

TEST(SyslogSocket, EachLineIsOneDatagramWithTheLevelTheIdentAndTheProcess) {
    daemons::PrivateSyslog syslog;
    SyslogSocket log(syslog.SocketPath());
    log.Write(LogLevel::kError, "printout failed: lp: exit status 1: lp: no\ndestination");
    log.Write(LogLevel::kInfo, "session start: catalog /srv/catalog");
    const auto failed = syslog.WaitForLine("printout failed");
    const auto started = syslog.WaitForLine("session start");
    ASSERT_TRUE(failed && started) << syslog.Transcript();
    EXPECT_EQ(failed->priority, 3 * 8 + 3);
    EXPECT_EQ(started->priority, 3 * 8 + 6);
    EXPECT_TRUE(failed->stamped);
    EXPECT_EQ(failed->ident, "kestravon");
    EXPECT_EQ(failed->pid, static_cast<long>(::getpid()));
    EXPECT_EQ(failed->text, "printout failed: lp: exit status 1: lp: no destination");
    EXPECT_EQ(syslog.Lines().size(), 2u);
}

TEST(SyslogSocket, ALogThatComesLateOrIsRestartedGetsTheLinesFromThenOn) {
    daemons::PrivateSyslog syslog;
    syslog.Stop();  // not there yet when the program starts
    SyslogSocket log(syslog.SocketPath());
    log.Write(LogLevel::kInfo, "lost");
    syslog.Start();
    errno = EAGAIN;  // what the program's last non-blocking read left, say
    log.Write(LogLevel::kInfo, "one");
    ASSERT_TRUE(syslog.WaitForLine("one")) << syslog.Transcript();
    EXPECT_TRUE(syslog.Matching("lost").empty());
    syslog.Restart();
    log.Write(LogLevel::kInfo, "two");
    EXPECT_TRUE(syslog.WaitForLine("two")) << syslog.Transcript();

    // No daemon at all: the lines go nowhere, and nothing else happens: the write returns,
    // and a log that has its daemon goes on, without the lost line.
    SyslogSocket nowhere(syslog.SocketPath().parent_path() / "no-such-socket");
    nowhere.Write(LogLevel::kError, "lost");
    log.Write(LogLevel::kInfo, "three");
    EXPECT_TRUE(syslog.WaitForLine("three")) << syslog.Transcript();
    EXPECT_TRUE(syslog.Matching("lost").empty());
}

// What a program that dies says: the line kept, sent once, by a child that then dies.
TEST(SyslogSocket, TheLastWordsAreSentOnceWhenTheProgramDiesAndNotAfterItsOwnEnd) {
    daemons::PrivateSyslog syslog;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SyslogSocket log(syslog.SocketPath());
        log.KeepLastWords("session end: ");
        SendLastWords("the terminal went away");
        SendLastWords("said twice");
        log.KeepLastWords("second session end: ");
        log.ForgetLastWords();
        SendLastWords("never said");
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    const auto last = syslog.WaitForLine("session end: the terminal went away");
    ASSERT_TRUE(last) << syslog.Transcript();
    EXPECT_EQ(last->pid, static_cast<long>(child));
    EXPECT_EQ(last->priority, 3 * 8 + 6);
    EXPECT_FALSE(last->stamped);  // the daemon stamps it as it comes
    EXPECT_EQ(syslog.Lines().size(), 1u) << syslog.Transcript();
}

TEST(SyslogSocket, AReconnectThatFailsLeavesNoLastWordsOnTheDescriptorItClosed) {
    daemons::PrivateSyslog syslog;
    SyslogSocket log(syslog.SocketPath());
    log.KeepLastWords("session end: ");
    syslog.Stop();
    log.Write(LogLevel::kInfo, "no daemon");  // the send fails, and so does the new connection
    // The next sockets take the closed descriptor's number.
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0, pair), 0);
    SendLastWords("the terminal went away");
    char byte = 0;
    for (const int end : pair) {
        EXPECT_EQ(::recv(end, &byte, 1, MSG_DONTWAIT), -1)
            << "the last words went to socket " << end;
        ::close(end);
    }
    log.ForgetLastWords();
}

}  // namespace
}  // namespace kestravon::console

#pragma once
// Signals while the terminal is in raw mode. A handler can reach nothing but process-wide
// state, so this is the one place that keeps some: the terminal settings to put back and a
// fixed restore string, prepared before the handlers are armed. The handlers only write
// that string, put the settings back and let the signal take its course, or set a flag and
// wake the main loop through a pipe; none of them allocates.
//
//   SIGTERM SIGHUP SIGINT SIGQUIT  restore, then die of the signal as before
//   SIGSEGV SIGBUS SIGFPE SIGILL SIGABRT  restore, then the earlier handler (or the default):
//                                  a fault meets it when the instruction runs again, a
//                                  signal sent from outside is raised once more
//   SIGTSTP                        restore, stop; SIGCONT then asks the loop to set up again
//   SIGWINCH                       ask the loop to look at the size again
// Keys typed at the keyboard raise none of these: raw mode turns ISIG off.
//
// Both kinds also send the system log's last line, when one is kept (SetLastWords).
// A terminating or fatal signal also ends the print command that is running, if one is:
// it runs in a process group of its own, which a hang-up of the terminal does not reach,
// and would outlive the program.

#include <sys/types.h>
#include <termios.h>

#include <string_view>

namespace kestravon::console {

// SIGTERM to every process of the group, and SIGCONT, since a stopped member could not act
// on SIGTERM. Async-signal-safe: kill(2) only.
void AskGroupToEnd(pid_t group);

// The process group of the print command now running (0: none), ended with SIGTERM by the
// handlers above before the program dies. Process-wide, as signals are.
void SetGroupToEndWithProgram(pid_t group);

// The system log's last line, for a program that dies without another word: sent on fd (a
// connected datagram socket; -1: none) as head followed by how the program ended, once, by
// the handlers of the terminating and fatal signals and by SendLastWords.
inline constexpr std::size_t kMaxLastWords = 1536;
void SetLastWords(int fd, std::string_view head);
// Sends the last line with how; async-signal-safe (memcpy and send(2) only).
void SendLastWords(std::string_view how);

class SignalGuard {
  public:
    // Arms the handlers for the terminal read on inputFd and written on outputFd. Only one
    // guard may be armed at a time. Throws std::runtime_error when it cannot be set up.
    SignalGuard(int inputFd, int outputFd, const termios& saved, std::string_view restore);
    ~SignalGuard();
    SignalGuard(const SignalGuard&) = delete;
    SignalGuard& operator=(const SignalGuard&) = delete;

    // Replaces the restore string (what the terminal needs changes once it is probed).
    void SetRestore(std::string_view restore);
    // Answers to a query may still be on their way: a handler reads them away before it
    // hands the terminal back, so they do not land at the shell prompt.
    void SetRepliesOutstanding(bool outstanding);

    // Flags set by the handlers, cleared by reading them.
    bool TakeResized();
    bool TakeContinued();

    // Readable once a handler has asked the loop for attention.
    int WakeFd() const;
    // Waits up to timeoutMs (-1: for ever) for a handler to ask for attention.
    bool WaitForSignal(int timeoutMs) const;
    void ClearWake() const;

    // Disarms: from now on the handlers restore nothing (the orderly end has done it).
    void Disarm();
    // Arms again, after a stop and continue has set the terminal up anew.
    void Rearm();

    static constexpr std::size_t kMaxRestore = 1024;
};

}  // namespace kestravon::console

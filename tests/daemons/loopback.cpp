/*
 * Opens, probes and talks to sockets that stay on the machine, so that a test can tell whether a
 * daemon is up, what it answers, or whether something it forwards arrived. The TCP parts share one
 * address builder, where port 0 asks the kernel for a free port and getsockname then tells which
 * one it gave. A trap binds and listens in its constructor, is only polled after that, and gives
 * up its descriptor and path in its destructor.
 */
#include "tests/daemons/loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <stdexcept>

namespace kestravon::daemons {

namespace {

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

}  // namespace

int FreeLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("no socket");
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(fd);
        throw std::runtime_error("no free loopback port");
    }
    // The socket never listens, and closing it frees the number for the daemon that is to bind it.
    close(fd);
    return ntohs(address.sin_port);
}

bool AcceptsConnections(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const sockaddr_in address = Loopback(port);
    const bool connected =
        connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}

}  // namespace kestravon::daemons

namespace kestravon::daemons {

TrapListener::TrapListener() {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd_, 8) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("cannot listen on loopback");
    }
    port_ = ntohs(address.sin_port);
}

TrapListener::TrapListener(const std::string& path) : path_(path) {
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The terminating zero must fit as well: with the 108 bytes Linux gives sun_path, 107
    // characters pass and 108 throw.
    if (path.size() >= sizeof address.sun_path) throw std::runtime_error("socket path too long");
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd_, 8) != 0) {
        throw std::runtime_error("cannot listen on " + path);
    }
}

TrapListener::~TrapListener() {
    if (fd_ >= 0) close(fd_);
    // Closing a Unix socket leaves its file behind, and a later bind to the same path would fail
    // on it.
    if (!path_.empty()) unlink(path_.c_str());
}

bool TrapListener::ReachedWithin(int timeoutMs) const {
    // A listening socket turns readable when a connection waits in its queue. Nothing here accepts
    // it, so asking again still finds it while it waits.
    pollfd fds{fd_, POLLIN, 0};
    return poll(&fds, 1, timeoutMs) > 0;
}

std::optional<std::string> Exchange(int port, const std::string& bytes, int timeoutMs) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return std::nullopt;
    const sockaddr_in address = Loopback(port);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return std::nullopt;
    }
    // MSG_NOSIGNAL turns a peer that has already closed into an error instead of a SIGPIPE that
    // would end the test. The empty string means connected but unanswered, unlike nullopt.
    if (!bytes.empty() && send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) < 0) {
        close(fd);
        return std::string();
    }
    std::string answer;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // The wait is worked out anew each round, so the limit covers the whole answer: with 1000
        // ms, bytes arriving after 400 leave about 600 for the rest.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              end - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) break;
        pollfd fds{fd, POLLIN, 0};
        if (poll(&fds, 1, static_cast<int>(left)) <= 0) break;
        char buffer[512];
        const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        answer.append(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
    return answer;
}

}  // namespace kestravon::daemons

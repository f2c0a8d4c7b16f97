#pragma once
// Loopback ports for the daemons a test starts.

#include <optional>

#include "tests/support/wait.h"

namespace kestravon::daemons {

// A TCP port on 127.0.0.1 that nothing listened on a moment ago.
int FreeLoopbackPort();
// Whether something accepts connections on 127.0.0.1:port.
bool AcceptsConnections(int port);

}  // namespace kestravon::daemons

#include <string>

namespace kestravon::daemons {

// A listening socket of the test's, on 127.0.0.1 at a free port or on a path: the place a
// forwarding would reach. It only notes whether anyone came.
class TrapListener {
  public:
    TrapListener();                                  // TCP on 127.0.0.1
    explicit TrapListener(const std::string& path);  // a Unix socket
    ~TrapListener();
    TrapListener(const TrapListener&) = delete;
    TrapListener& operator=(const TrapListener&) = delete;

    int Port() const { return port_; }
    // Whether a connection arrived within timeoutMs.
    bool ReachedWithin(int timeoutMs) const;

  private:
    int fd_ = -1;
    int port_ = 0;
    std::string path_;
};

// Connects to 127.0.0.1:port, sends bytes, and returns what comes back before the other end
// closes or timeoutMs pass; nothing when the connection is refused.
std::optional<std::string> Exchange(int port, const std::string& bytes,
                                    int timeoutMs = testing::kPatienceMs);

}  // namespace kestravon::daemons

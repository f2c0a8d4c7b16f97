#pragma once
// While it lives, files are opened with the rights of an ordinary user even when the
// tests run as root, so a file without read permission cannot be read by the code under
// test either. It sets the file-system user and group of the calling thread, which drops
// root's override of file modes; the directories the code reads must be open to others.

#include <sys/fsuid.h>
#include <unistd.h>

namespace kestravon::testing {

class OrdinaryFileAccess {
  public:
    OrdinaryFileAccess() : root_(::geteuid() == 0) {
        if (!root_) return;
        ::setfsgid(kNobody);
        ::setfsuid(kNobody);
    }
    ~OrdinaryFileAccess() {
        if (!root_) return;
        ::setfsuid(0);
        ::setfsgid(0);
    }
    OrdinaryFileAccess(const OrdinaryFileAccess&) = delete;
    OrdinaryFileAccess& operator=(const OrdinaryFileAccess&) = delete;

  private:
    static constexpr unsigned kNobody = 65534;
    bool root_;
};

}  // namespace kestravon::testing

#pragma once
// A print command's process group tied to the program's life. The signal handlers end the
// group before the program dies of a signal (SetGroupToEndWithProgram), but SIGKILL, which
// no handler sees, would leave the command running. So for as long as the tie holds, a
// small watcher process, forked from the program, waits on a pipe whose other end only the
// program holds: when the program ends, however it ends, the kernel closes that end, and
// the watcher ends the group as a given-up command is ended (SIGTERM, then SIGKILL after
// the grace). Released (the command ended, or the program ended it itself), the watcher is
// killed before it can act.

#include <sys/types.h>

namespace kestravon::console {

class GroupTie {
  public:
    // Ties the group; where no watcher can be started the signal handlers still end it.
    explicit GroupTie(pid_t group);
    ~GroupTie() { Release(); }
    GroupTie(const GroupTie&) = delete;
    GroupTie& operator=(const GroupTie&) = delete;

    // The group is the program's no more (called before its leader is reaped, while the
    // group id cannot yet belong to another group).
    void Release();

  private:
    pid_t group_;
    pid_t watcher_ = -1;
    int programEnd_ = -1;  // the program's end of the pipe the watcher waits on
};

}  // namespace kestravon::console

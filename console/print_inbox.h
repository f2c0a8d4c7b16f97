#pragma once
// Printing into a shared inbox: a directory where each printout becomes one file of its
// own, for readers such as a mail gateway. A printout is written under a temporary dot-name
// that readers pass over, put on the disk, and only then renamed to its own name (never
// over another file), and the directory is put on the disk after it: a reader sees whole
// printouts or none. The directory must exist; it is not made. A job that cannot be
// written whole (a full disk, a directory we may not write into) leaves nothing behind.
//
// Files are made with mode 0640, less what the umask takes away: a printout holds the
// details people typed in, so it is for the owner and the directory's group (a gateway in
// that group; a set-group-ID directory gives every printout its group), not for everyone.

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace kestravon::console {

inline constexpr std::string_view kInboxSuffix = ".prn";

// A printout's name: the time (UTC, to the second), the host, the process and its
// sequence number, as in 20261225T214105Z-catalog1-12345-0001.prn. Names sort by time
// and never repeat on one host.
std::string InboxFileName(std::time_t when, std::string_view host, long pid,
                          std::uint32_t sequence);
// The name a printout is written under until it is whole.
std::string InboxTemporaryName(std::string_view name);

// Writes the job as one new file in dir, named with the time when; sequence counts this
// program's printouts and moves on past a name already taken. True when the printout
// stands whole under its name; otherwise failure says what failed and the system's reason.
bool PrintIntoInbox(const std::string& dir, std::string_view job, std::time_t when,
                    std::uint32_t& sequence, std::string& failure);

}  // namespace kestravon::console

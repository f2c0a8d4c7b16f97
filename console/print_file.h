#pragma once
// Printing into a file that is appended to: each job whole under an exclusive lock of the
// file, so the printouts of several programs sharing it are never mixed.
//
// The lock is an open-file-description lock taken with fcntl (F_OFD_SETLK) on the whole
// file: it excludes the classic fcntl and lockf record locks that other tools take, NFS
// carries it to the server so programs on other machines are kept out too (flock, on Linux
// NFS, turns into such a lock there but not on a local disk), and it belongs to the open
// file, not to the process, so nothing else the program opens or closes can drop it. It
// is tried again and again rather than waited for, so the wait obeys Esc and the time-out
// like any other. A reader that wants whole printouts only takes a shared fcntl lock.
//
// Under the lock the file's size is where the job begins. A job that fails part-way (a full
// disk) is taken back, still under the lock, and only when the file is still the size the
// job left it: the bytes of someone who wrote without the lock are never cut. A FIFO or a
// device is opened and written without blocking, so one that nobody reads holds us no
// longer than we choose to wait; a FIFO without a reader yet is opened again until one
// comes. What a FIFO's reader has taken cannot be taken back.

#include <memory>
#include <string>

#include "console/print_handover.h"

namespace kestravon::console {

// The file itself may be created, never a folder on its way.
std::unique_ptr<PrintHandover> StartAppend(std::string path, std::string job);

}  // namespace kestravon::console

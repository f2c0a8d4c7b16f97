#include "console/print_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kestravon::console {

namespace {

bool IsFifo(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

class AppendHandover final : public PrintHandover {
  public:
    // rest_ is a view into job_, so job_ must be declared first, and a copied object would view
    // the wrong string.
    AppendHandover(std::string path, std::string job)
        : path_(std::move(path)), job_(std::move(job)), rest_(job_) {}
    ~AppendHandover() override {
        if (fd_ < 0) return;
        // Still under the lock, so no other locking writer can append between the size check and
        // the cut. A failed sync also ends here, with the whole job written.
        if (!finished_) TakeBack();
        ::close(fd_);  // lets the lock go
    }
    AppendHandover(const AppendHandover&) = delete;
    AppendHandover& operator=(const AppendHandover&) = delete;

  protected:
    State Advance(Wake& wake) override {
        if (fd_ < 0) {
            fd_ = ::open(path_.c_str(),
                         O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
            if (fd_ < 0) {
                // A FIFO that nobody reads yet: its reader may still come.
                if (errno == ENXIO && IsFifo(path_)) return State::kPending;
                return Failed(SystemReason("cannot open it", errno));
            }
        }
        if (!locked_) {
            struct flock whole {};
            whole.l_type = F_WRLCK;
            whole.l_whence = SEEK_SET;
            if (::fcntl(fd_, F_OFD_SETLK, &whole) != 0) {
                if (errno == EAGAIN || errno == EACCES || errno == EINTR) return State::kPending;
                return Failed(SystemReason("cannot lock it", errno));
            }
            locked_ = true;
            struct stat info {};
            if (::fstat(fd_, &info) != 0) return Failed(SystemReason("cannot look at it", errno));
            regular_ = S_ISREG(info.st_mode);
            start_ = info.st_size;
        }
        switch (WriteWhatFits(fd_, rest_)) {
            case WriteResult::kFailed:
                return Failed(SystemReason("cannot write it", errno));
            case WriteResult::kWouldBlock:
                wake[0] = pollfd{fd_, POLLOUT, 0};
                return State::kPending;
            case WriteResult::kAll:
                break;
        }
        // On the disk before the lock goes, so a write the file system only reports now
        // (NFS, a quota) can still be taken back.
        if (regular_ && ::fdatasync(fd_) != 0) {
            return Failed(SystemReason("cannot put it on the disk", errno));
        }
        finished_ = true;
        const bool closed = ::close(fd_) == 0;
        const int error = errno;
        fd_ = -1;
        return closed ? State::kPrinted : Failed(SystemReason("cannot close it", error));
    }

  private:
    void TakeBack() {
        if (!regular_ || !locked_) return;
        const auto written = static_cast<off_t>(job_.size() - rest_.size());
        struct stat info {};
        if (::fstat(fd_, &info) == 0 && info.st_size == start_ + written) {
            // A failed write may have left a piece: the file keeps what it had. When even
            // that fails the piece stays; the print has been reported as failed already.
            if (::ftruncate(fd_, start_) != 0) return;
        }
    }

    std::string path_;
    std::string job_;
    std::string_view rest_;
    int fd_ = -1;
    bool locked_ = false;
    bool regular_ = false;
    bool finished_ = false;
    off_t start_ = 0;
};

}  // namespace

std::unique_ptr<PrintHandover> StartAppend(std::string path, std::string job) {
    return std::make_unique<AppendHandover>(std::move(path), std::move(job));
}

}  // namespace kestravon::console

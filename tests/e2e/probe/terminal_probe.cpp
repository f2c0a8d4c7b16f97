// Runs the real Console on the real terminal back-end, for the end-to-end test (and for a
// look by hand): draws the probe screen, then logs every key as DOS codes to the file
// given as the first argument. Keys with a meaning here:
//   p  show the probe picture until a key, then the probe screen again
//   c  change one cell (the log tells the bytes it took)
//   v  show the cursor at column 10, row 20
//   q  end with code 0 and the message "probe finished"
//   x  end with code 3 and no message
//   E  throw an exception out of main's loop ("probe failure")
//   F  crash (a store into a read-only page)
//   A  abort()

#include <sys/mman.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "console/console.h"
#include "console/terminal_session.h"
#include "tests/e2e/probe/probe_screen.h"

using namespace kestravon;

namespace {

class Log {
  public:
    explicit Log(const char* path) : file_(std::fopen(path, "w")) {}
    ~Log() {
        if (file_) std::fclose(file_);
    }
    void Line(const std::string& text) {
        if (!file_) return;
        std::fputs((text + "\n").c_str(), file_);
        std::fflush(file_);
    }

  private:
    std::FILE* file_;
};

}  // namespace

// A real fault, a store into a read-only page: one that the sanitizers' own checks do not
// catch first (they end the program without a signal).
void Crash() {
    void* page = mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile char*>(page) = 1;
}

void RunProbe(console::TerminalBackend& backend, Log& log) {
    console::Console console(backend, console::CatalogDir("."));
    log.Line("setup depth=" + std::to_string(static_cast<int>(backend.ColourDepthInUse())) +
             " mono=" + std::to_string(backend.MonochromeDisplay()) + " pictures=" +
             std::string(console::PictureProtocolName(backend.PictureProtocolInUse())));
    log.Line(std::string("glyphs=") +
             (backend.GlyphSetInUse() == console::GlyphSet::kAscii ? "ascii" : "unicode"));

    console.SetCursorShape(0x26, 7);
    probe::DrawProbeScreen(console.Screen());
    auto before = backend.BytesWritten();
    console.Present();
    log.Line("frame bytes=" + std::to_string(backend.BytesWritten() - before));
    log.Line("ready");

    for (;;) {
        const int code = console.ReadKey();
        if (code == 0) {
            log.Line("key 0 " + std::to_string(console.ReadKey()));
            continue;
        }
        log.Line("key " + std::to_string(code));
        if (code == 'q') console.EndProgram(0, "probe finished");
        if (code == 'x') console.EndProgram(3);
        if (code == 'E') throw std::runtime_error("probe failure");
        if (code == 'F') Crash();
        if (code == 'A') std::abort();
        if (code == 'c') {
            console.Screen().SetCell(30, 20, console::Cell{'!', 0x4E});
            before = backend.BytesWritten();
            console.Present();
            log.Line("change bytes=" + std::to_string(backend.BytesWritten() - before));
        }
        if (code == 'v') {
            console.SetCursorShape(6, 7);
            console.Screen().GotoXy(10, 20);
            console.Present();
            log.Line("cursor shown");
        }
        if (code == 'p') {
            console.ShowPicture(probe::ProbePicture());
            log.Line("picture shown");
            console.WaitForKey();
            console.DiscardPendingKeys();
            console.SetTextMode(console::VideoMode::kColourText);
            console.SetCursorShape(0x26, 7);
            probe::DrawProbeScreen(console.Screen());
            console.Present();
            log.Line("picture closed");
        }
    }
}

int main(int argc, char** argv) {
    Log log(argc > 1 ? argv[1] : "/dev/null");
    return console::RunOnTerminal(
        [&](console::TerminalBackend& backend) { RunProbe(backend, log); });
}

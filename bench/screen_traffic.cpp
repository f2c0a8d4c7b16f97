#include "bench/screen_traffic.h"

#include "app/program.h"
#include "bench/screen_tour.h"
#include "console/files.h"

namespace kestravon::bench {

namespace {

console::ScreenModel modelOf(const console::Frame& frame) {
    console::ScreenModel screen;
    screen.writeBlock(frame.cells);
    return screen;
}

std::size_t leastBytesBetween(const console::ScreenModel& from, const console::ScreenModel& to,
                              console::ColourDepth depth) {
    std::size_t bytes = 0;
    for (int row = 1; row <= console::kRows; ++row) {
        for (int column = 1; column <= console::kColumns; ++column) {
            const console::Cell& b = to.cell(column, row);
            if (!console::showsSame(from.cell(column, row), b, depth)) {
                bytes += console::glyphUtf8(b.ch).size();
            }
        }
    }
    return bytes;
}

}  // namespace

Traffic trafficOf(console::ScreenPainter painter, const std::vector<console::Frame>& frames) {
    Traffic traffic;
    if (frames.empty()) return traffic;
    console::ScreenModel shown = modelOf(frames.front());
    painter.paint(shown, frames.front().cursor);
    for (std::size_t i = 1; i < frames.size(); ++i) {
        const console::ScreenModel next = modelOf(frames[i]);
        traffic.bytes += painter.paint(next, frames[i].cursor).size();
        traffic.leastBytes += leastBytesBetween(shown, next, painter.depth());
        shown = next;
    }
    return traffic;
}

std::vector<console::Frame> programFrames(const std::string& script, bool monochrome) {
    console::HeadlessBackend backend(script);
    std::vector<std::string> arguments;
    if (monochrome) arguments.push_back("m");
    try {
        app::runCatalog(
            backend,
            app::ProgramSetup{console::CatalogDir(KESTRAVON_BINARY_DIR "/catalog"), arguments});
    } catch (const console::ProgramExit&) {
    }
    std::vector<console::Frame> frames;
    for (const console::Frame& frame : backend.frames()) {
        if (!frame.picture) frames.push_back(frame);
    }
    return frames;
}

std::vector<console::Frame> framesOfChange(const std::string& before, const std::string& change,
                                           bool monochrome) {
    const std::size_t shownBefore = programFrames(before, monochrome).size();
    std::vector<console::Frame> all = programFrames(before + change, monochrome);
    if (shownBefore == 0 || shownBefore > all.size()) return {};
    return std::vector<console::Frame>(all.begin() + static_cast<std::ptrdiff_t>(shownBefore - 1),
                                       all.end());
}

console::Frame frameOf(const console::ScreenModel& screen, console::CursorState cursor) {
    console::Frame frame;
    frame.cells = screen.readBlock();
    frame.cursor = cursor;
    return frame;
}

}  // namespace kestravon::bench

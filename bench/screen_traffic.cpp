/*
 * Measures what a painter sends for a screen change and what its changed cells take as bare text,
 * and gathers the frames to measure by running the program on key scripts. ProgramChange runs it
 * twice and takes the frames the longer script adds; FrameOf wraps a screen drawn by hand.
 * TrafficOf takes either kind, plays the earlier frames to its painter and then counts the later
 * ones.
 */
#include "bench/screen_traffic.h"

#include "bench/screen_tour.h"
#include "tests/support/headless_run.h"

namespace kestravon::bench {

namespace {

void CountChanges(const console::ScreenModel& from, const console::ScreenModel& to,
                  console::ColourDepth depth, Traffic& traffic) {
    for (int row = 1; row <= console::kRows; ++row) {
        // Runs stop at the row's end, so a change in the last column and one in the next row's
        // first column count as two.
        bool inRun = false;
        for (int column = 1; column <= console::kColumns; ++column) {
            const console::Cell& b = to.CellAt(column, row);
            const bool changed = !console::ShowsSame(from.CellAt(column, row), b, depth);
            if (changed) traffic.leastBytes += console::GlyphUtf8(b.ch).size();
            if (changed && !inRun) ++traffic.changedRuns;
            inRun = changed;
        }
    }
}

}  // namespace

Traffic TrafficOf(console::ScreenPainter painter, const ScreenChange& change) {
    Traffic traffic;
    if (change.before.empty()) return traffic;
    console::ScreenModel shown;
    for (const console::Frame& frame : change.before) {
        shown = frame.Model();
        // The returned bytes are dropped; the call matters for the state it leaves in the painter.
        painter.Paint(shown, frame.cursor);
    }
    for (const console::Frame& frame : change.after) {
        const console::ScreenModel next = frame.Model();
        traffic.bytes += painter.Paint(next, frame.cursor).size();
        CountChanges(shown, next, painter.Depth(), traffic);
        // Each frame is compared with the one just before it, so a cell that changes and then
        // changes back counts twice.
        shown = next;
    }
    return traffic;
}

std::vector<console::Frame> ProgramFrames(const std::string& script, bool monochrome) {
    console::HeadlessBackend backend(script);
    std::vector<std::string> arguments;
    if (monochrome) arguments.push_back("m");
    testing::RunProgram(backend, kSampleCatalog, arguments);
    std::vector<console::Frame> frames;
    for (const console::Frame& frame : backend.Frames()) {
        if (!frame.picture) frames.push_back(frame);
    }
    return frames;
}

ScreenChange ProgramChange(const std::string& before, const std::string& change, bool monochrome) {
    ScreenChange result;
    result.before = ProgramFrames(before, monochrome);
    std::vector<console::Frame> all = ProgramFrames(before + change, monochrome);
    // The split goes by count and relies on both runs presenting the same frames for the shared
    // keys: 12 frames before and 14 in all leave the last 2. If nothing was added, after stays
    // empty.
    if (all.size() > result.before.size()) {
        result.after.assign(all.begin() + static_cast<std::ptrdiff_t>(result.before.size()),
                            all.end());
    }
    return result;
}

console::Frame FrameOf(const console::ScreenModel& screen, console::CursorState cursor) {
    console::Frame frame;
    frame.cells = screen.ReadBlock();
    frame.cursor = cursor;
    return frame;
}

}  // namespace kestravon::bench

/*
 * Plays the program without a terminal: scripted keys go in, and presented screens and pictures
 * come out as frames stamped with virtual time. Time moves only through ClockMs and SleepMs. The
 * run ends by a thrown ProgramExit, either from EndProgram or when a waiting read finds no keys
 * left.
 */
#include "console/headless_backend.h"

#include <utility>

namespace kestravon::console {

namespace {
// A cell takes two bytes, the character and then its attribute, hence the + 1 in AttrAt.
std::size_t CellOffset(int column, int row) { return CellIndex(column, row) * 2; }
}  // namespace

ScreenModel Frame::Model() const {
    ScreenModel screen;
    screen.WriteBlock(cells);
    return screen;
}

std::string Frame::RowText(int row) const {
    std::string text;
    for (int column = 1; column <= kColumns; ++column) {
        text.push_back(static_cast<char>(CharAt(column, row)));
    }
    return text;
}

std::uint8_t Frame::CharAt(int column, int row) const { return cells[CellOffset(column, row)]; }

std::uint8_t Frame::AttrAt(int column, int row) const { return cells[CellOffset(column, row) + 1]; }

HeadlessBackend::HeadlessBackend(std::string_view script, bool monochrome)
    : monochrome_(monochrome) {
    Type(script);
}

void HeadlessBackend::Type(std::string_view script) {
    for (auto& group : ParseKeyScript(script)) groups_.push_back(std::move(group));
}

void HeadlessBackend::Present(const ScreenModel& screen, const CursorState& cursor) {
    Frame frame;
    frame.cells = screen.ReadBlock();
    frame.cursor = cursor;
    frame.timeMs = nowMs_;
    Record(frame);
}

void HeadlessBackend::Record(const Frame& frame) {
    if (framesKept_ != 0 && frames_.size() >= framesKept_) {
        // Makes room for the new frame: with 5 frames and 3 to keep, 5 - 3 + 1 = 3 go, and the
        // push brings the 2 left back to 3.
        frames_.erase(frames_.begin(), frames_.begin() + static_cast<std::ptrdiff_t>(
                                                             frames_.size() - framesKept_ + 1));
    }
    frames_.push_back(frame);
}

std::optional<KeyPress> HeadlessBackend::NextKey(bool wait) {
    // Only a waiting call releases the next group of keys; a polling call gets what is left of the
    // group already released, so later groups stay unseen until the program waits.
    if (released_.empty() && wait) {
        if (groups_.empty()) throw ProgramExit{0, "key script ran out", true};
        for (const auto& key : groups_.front()) released_.push_back(key);
        groups_.pop_front();
    }
    if (released_.empty()) return std::nullopt;
    const KeyPress key = released_.front();
    released_.pop_front();
    return key;
}

long long HeadlessBackend::ClockMs() {
    nowMs_ += clockStepMs_;
    return nowMs_;
}

void HeadlessBackend::SleepMs(int milliseconds) {
    delays_.push_back(milliseconds);
    nowMs_ += milliseconds;
}

void HeadlessBackend::ShowPicture(const CgaImage& image) {
    Frame frame;
    frame.picture = true;
    frame.image = image;
    frame.timeMs = nowMs_;
    Record(frame);
}

void HeadlessBackend::EndProgram(int code, const std::string& message) {
    throw ProgramExit{code, message, false};
}

const Frame& HeadlessBackend::LastFrame() const {
    // Static, so the reference returned before any frame exists stays valid after the call.
    static const Frame kEmpty{};
    return frames_.empty() ? kEmpty : frames_.back();
}

std::size_t HeadlessBackend::KeysLeft() const {
    std::size_t count = released_.size();
    for (const auto& group : groups_) count += group.size();
    return count;
}

}  // namespace kestravon::console

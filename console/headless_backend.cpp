#include "console/headless_backend.h"

#include <utility>

namespace kestravon::console {

namespace {
std::size_t CellOffset(int column, int row) {
    return static_cast<std::size_t>(((row - 1) * kColumns + (column - 1)) * 2);
}
}  // namespace

ScreenModel Frame::model() const {
    ScreenModel screen;
    screen.writeBlock(cells);
    return screen;
}

std::string Frame::rowText(int row) const {
    std::string text;
    for (int column = 1; column <= kColumns; ++column) {
        text.push_back(static_cast<char>(charAt(column, row)));
    }
    return text;
}

std::uint8_t Frame::charAt(int column, int row) const { return cells[CellOffset(column, row)]; }

std::uint8_t Frame::attrAt(int column, int row) const { return cells[CellOffset(column, row) + 1]; }

HeadlessBackend::HeadlessBackend(std::string_view script, bool monochrome)
    : monochrome_(monochrome) {
    type(script);
}

void HeadlessBackend::type(std::string_view script) {
    for (auto& group : ParseKeyScript(script)) groups_.push_back(std::move(group));
}

void HeadlessBackend::present(const ScreenModel& screen, const CursorState& cursor) {
    Frame frame;
    frame.cells = screen.readBlock();
    frame.cursor = cursor;
    frame.timeMs = nowMs_;
    record(std::move(frame));
}

void HeadlessBackend::record(Frame frame) {
    if (framesKept_ != 0 && frames_.size() >= framesKept_) {
        frames_.erase(frames_.begin(), frames_.begin() + static_cast<std::ptrdiff_t>(
                                                             frames_.size() - framesKept_ + 1));
    }
    frames_.push_back(std::move(frame));
}

std::optional<KeyPress> HeadlessBackend::nextKey(bool wait) {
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

long long HeadlessBackend::clockMs() {
    nowMs_ += clockStepMs_;
    return nowMs_;
}

void HeadlessBackend::sleepMs(int milliseconds) {
    delays_.push_back(milliseconds);
    nowMs_ += milliseconds;
}

void HeadlessBackend::showPicture(const CgaImage& image) {
    Frame frame;
    frame.picture = true;
    frame.image = image;
    frame.timeMs = nowMs_;
    record(std::move(frame));
}

void HeadlessBackend::endProgram(int code, const std::string& message) {
    throw ProgramExit{code, message, false};
}

const Frame& HeadlessBackend::lastFrame() const {
    static const Frame kEmpty{};
    return frames_.empty() ? kEmpty : frames_.back();
}

std::size_t HeadlessBackend::keysLeft() const {
    std::size_t count = released_.size();
    for (const auto& group : groups_) count += group.size();
    return count;
}

}  // namespace kestravon::console

#pragma once
// The back-end for tests and replays: keys from a script, a virtual clock, and every frame
// the program presented kept with its virtual time.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/backend.h"
#include "console/key_script.h"

namespace kestravon::console {

struct Frame {
    ScreenBlock cells{};
    CursorState cursor{};
    long long timeMs = 0;
    bool picture = false;  // the graphics screen was shown, not the text screen
    CgaImage image{};      // the picture, when picture is set

    // Row (1..25) as text, or the character and attribute of a cell.
    std::string RowText(int row) const;
    std::uint8_t CharAt(int column, int row) const;
    std::uint8_t AttrAt(int column, int row) const;
    // The frame's cells as a screen, to paint or compare.
    ScreenModel Model() const;
};

class HeadlessBackend : public Backend {
  public:
    explicit HeadlessBackend(std::string_view script = {}, bool monochrome = false);

    // Appends more keys to the script.
    void Type(std::string_view script);

    bool MonochromeDisplay() const override { return monochrome_; }
    void Present(const ScreenModel& screen, const CursorState& cursor) override;
    std::optional<KeyPress> NextKey(bool wait) override;
    long long ClockMs() override;
    void SleepMs(int milliseconds) override;
    void Beep() override { ++beeps_; }
    void ShowPicture(const CgaImage& image) override;
    [[noreturn]] void EndProgram(int code, const std::string& message) override;

    long long NowMs() const { return nowMs_; }
    // Stands in for the time work takes: every reading of the clock advances it by this
    // much (0 by default, so time passes only in delays).
    void SetClockStepMs(int milliseconds) { clockStepMs_ = milliseconds; }
    // Keeps only the last `count` frames (0: all): a long replay holds no more than that.
    void KeepLastFrames(std::size_t count) { framesKept_ = count; }
    int Beeps() const { return beeps_; }
    const std::vector<Frame>& Frames() const { return frames_; }
    const Frame& LastFrame() const;
    // Delays in the order the program asked for them.
    const std::vector<int>& Delays() const { return delays_; }
    // Keys of the script not yet delivered (pending or still to come).
    std::size_t KeysLeft() const;

  private:
    void Record(const Frame& frame);

    bool monochrome_;
    std::deque<KeyGroup> groups_;
    std::deque<KeyPress> released_;
    std::vector<Frame> frames_;
    std::size_t framesKept_ = 0;
    std::vector<int> delays_;
    long long nowMs_ = 0;
    int clockStepMs_ = 0;
    int beeps_ = 0;
};

}  // namespace kestravon::console

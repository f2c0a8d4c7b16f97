#include "console/console.h"

#include <cstdlib>

namespace kestravon::console {

Console::Console(Backend& backend, CatalogDir catalog, PrinterSettings printer)
    : backend_(backend),
      catalog_(std::move(catalog)),
      printer_(std::move(printer)),
      mode_(startupVideoMode()) {
    if (mode_ == VideoMode::kMonoText) {
        cursorStart_ = 11;
        cursorEnd_ = 13;
    }
}

std::optional<PrintJob> Console::openPrinter(std::string_view device) {
    if (!IsPrinterDevice(device)) return std::nullopt;
    return PrintJob(printer_, *this);
}

void Console::begin() { printStartMs_ = backend_.clockMs(); }

bool Console::keepWaiting() {
    while (const auto key = backend_.nextKey(false)) {
        if (*key == PlainKey(code::kEsc)) return false;
        keepKey(*key);
    }
    return backend_.clockMs() - printStartMs_ < printer_.settings().timeoutSeconds * 1000LL;
}

VideoMode Console::startupVideoMode() const {
    return backend_.monochromeDisplay() ? VideoMode::kMonoText : VideoMode::kColourText;
}

void Console::fetchKey(bool wait) {
    if (wait) present();
    if (auto key = backend_.nextKey(wait)) keepKey(*key);
}

void Console::keepKey(const KeyPress& key) {
    pending_.push_back(key.code);
    if (key.extended()) pending_.push_back(key.scan);
}

std::uint8_t Console::readKey() {
    while (pending_.empty()) fetchKey(true);
    const std::uint8_t code = pending_.front();
    pending_.pop_front();
    return code;
}

bool Console::keyPressed() {
    if (pending_.empty()) {
        present();
        fetchKey(false);
    }
    return !pending_.empty();
}

void Console::waitForKey() {
    while (pending_.empty()) fetchKey(true);
}

void Console::discardPendingKeys() {
    while (keyPressed()) pending_.pop_front();
}

void Console::delay(int milliseconds) {
    present();
    backend_.sleepMs(milliseconds);
}

void Console::setCursorShape(std::uint8_t start, std::uint8_t end) {
    cursorStart_ = start;
    cursorEnd_ = end;
}

bool Console::cursorVisible() const {
    const int cellLines = mode_ == VideoMode::kMonoText ? 14 : 8;
    return (cursorStart_ & 0x20) == 0 && cursorStart_ < cellLines && cursorStart_ <= cursorEnd_;
}

void Console::setTextMode(VideoMode mode) {
    mode_ = mode == VideoMode::kMonoText ? VideoMode::kMonoText : VideoMode::kColourText;
    screen_.reset();
    if (mode_ == VideoMode::kMonoText) {
        setCursorShape(11, 13);
    } else {
        setCursorShape(6, 7);
    }
    // The graphics screen goes away with the mode switch; the next frame is drawn whole.
    presentedGeneration_ = ~std::uint64_t{0};
}

void Console::showPicture(const CgaImage& image) {
    mode_ = VideoMode::kCgaGraphics;
    backend_.showPicture(image);
    presentedGeneration_ = ~std::uint64_t{0};
}

void Console::present() {
    for (int beeps = screen_.takeBeeps(); beeps > 0; --beeps) backend_.beep();
    if (mode_ == VideoMode::kCgaGraphics) return;  // the picture stays until text returns
    const CursorState cursor{cursorVisible(), screen_.cursorColumn(), screen_.cursorRow()};
    if (screen_.generation() == presentedGeneration_ && cursor == presentedCursor_) return;
    backend_.present(screen_, cursor);
    presentedGeneration_ = screen_.generation();
    presentedCursor_ = cursor;
    lastPresentMs_ = backend_.clockMs();
}

void Console::presentIfDue() {
    if (backend_.clockMs() - lastPresentMs_ >= 30) present();
}

void Console::endProgram(int code, const std::string& message) {
    present();
    backend_.endProgram(code, message);
    std::abort();  // a back-end's endProgram does not return
}

}  // namespace kestravon::console

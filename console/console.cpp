/*
 * Ties the text screen, keyboard, picture mode, printer and system log to one back-end. Keys from
 * the back-end go through KeepKey into one queue of DOS codes, which the reading methods empty.
 * Present sends a frame only if the screen's generation or the cursor differs from what was last
 * sent, and the methods that wait for a key or a delay call it first. For a print job the console
 * is also the PrinterWait: Begin sets the start time that KeepWaiting and GaveUp measure from.
 */
#include "console/console.h"

#include <cstdlib>

#include "console/printer_device.h"

namespace kestravon::console {

namespace {

std::filesystem::path RealPath(const std::filesystem::path& dir) {
    std::error_code error;
    auto real = std::filesystem::canonical(dir, error);
    // canonical fails on a path that does not exist; absolute needs no existing file, so the log
    // can still name a full path.
    return error ? std::filesystem::absolute(dir, error) : real;
}

}  // namespace

// Members are initialised in the order the class declares them: catalogRealPath_ reads catalog_,
// and mode_ asks backend_, so both must stay declared after what they use.
Console::Console(Backend& backend, CatalogDir catalog, PrinterSettings printer, SystemLog& log)
    : backend_(backend),
      catalog_(std::move(catalog)),
      catalogRealPath_(catalog_.Held() ? catalog_.Release() : RealPath(catalog_.Root())),
      log_(log),
      printer_(std::move(printer)),
      mode_(StartupVideoMode()) {
    if (mode_ == VideoMode::kMonoText) {
        cursorStart_ = 11;
        cursorEnd_ = 13;
    }
}

std::optional<PrintJob> Console::OpenPrinter(std::string_view device) {
    if (!IsPrinterDevice(device)) return std::nullopt;
    return PrintJob(printer_, *this);
}

void Console::Begin() {
    printStartMs_ = backend_.ClockMs();
    // Otherwise an Esc from an earlier job would make GaveUp report a time-out as given up by key.
    printGivenUpByKey_ = false;
}

bool Console::KeepWaiting() {
    // Takes the keys already typed without blocking. Those before an Esc are kept, the Esc itself
    // is dropped, and later ones stay with the back-end.
    while (const auto key = backend_.NextKey(false)) {
        if (*key == PlainKey(code::kEsc)) {
            printGivenUpByKey_ = true;
            return false;
        }
        KeepKey(*key);
    }
    return backend_.ClockMs() - printStartMs_ < printer_.Settings().timeoutSeconds * 1000LL;
}

void Console::Failed(std::string_view why) {
    log_.Write(LogLevel::kError, "printout failed: " + std::string(why));
}

void Console::GaveUp(std::string_view printer) {
    const long long waitedMs = backend_.ClockMs() - printStartMs_;
    // Rounded to the nearest second: 1499 ms gives 1 s, 1500 ms gives 2 s.
    const std::string waited = std::to_string((waitedMs + 500) / 1000) + " s";
    if (printGivenUpByKey_) {
        log_.Write(LogLevel::kWarning, "printout given up with Esc after " + waited + ": " +
                                           std::string(printer) + " had not taken it");
    } else {
        log_.Write(LogLevel::kError, "printout failed: " + std::string(printer) +
                                         " had not taken it within " +
                                         std::to_string(printer_.Settings().timeoutSeconds) +
                                         " s (the printer time-out)");
    }
}

VideoMode Console::StartupVideoMode() const {
    return backend_.MonochromeDisplay() ? VideoMode::kMonoText : VideoMode::kColourText;
}

void Console::FetchKey(bool wait) {
    if (wait) Present();
    if (auto key = backend_.NextKey(wait)) KeepKey(*key);
}

void Console::KeepKey(const KeyPress& key) {
    pending_.push_back(key.code);
    // An extended key takes two places in the queue, so two calls of ReadKey are needed to read
    // it.
    if (key.Extended()) pending_.push_back(key.scan);
}

std::uint8_t Console::ReadKey() {
    while (pending_.empty()) FetchKey(true);
    const std::uint8_t code = pending_.front();
    pending_.pop_front();
    return code;
}

bool Console::KeyPressed() {
    if (pending_.empty()) {
        // A program that polls for a key in a loop never blocks, so its screen has to be shown
        // here.
        Present();
        FetchKey(false);
    }
    return !pending_.empty();
}

void Console::WaitForKey() {
    while (pending_.empty()) FetchKey(true);
}

// KeyPressed asks the back-end again whenever the queue runs empty, so keys not yet fetched are
// dropped too.
void Console::DiscardPendingKeys() {
    while (KeyPressed()) pending_.pop_front();
}

void Console::Delay(int milliseconds) {
    Present();
    backend_.SleepMs(milliseconds);
}

void Console::SetCursorShape(std::uint8_t start, std::uint8_t end) {
    cursorStart_ = start;
    cursorEnd_ = end;
}

bool Console::CursorVisible() const {
    const int cellLines = mode_ == VideoMode::kMonoText ? 14 : 8;
    return (cursorStart_ & 0x20) == 0 && cursorStart_ < cellLines && cursorStart_ <= cursorEnd_;
}

void Console::SetTextMode(VideoMode mode) {
    // Any mode other than mono, graphics included, becomes colour text.
    mode_ = mode == VideoMode::kMonoText ? VideoMode::kMonoText : VideoMode::kColourText;
    screen_.Reset();
    if (mode_ == VideoMode::kMonoText) {
        SetCursorShape(11, 13);
    } else {
        SetCursorShape(6, 7);
    }
    // The graphics screen goes away with the mode switch; the next frame is drawn whole.
    presentedGeneration_ = ~std::uint64_t{0};
}

void Console::ShowPicture(const CgaImage& image) {
    mode_ = VideoMode::kCgaGraphics;
    backend_.ShowPicture(image);
    presentedGeneration_ = ~std::uint64_t{0};
}

void Console::Present() {
    // Beeps come before the early returns, so they sound even over a picture or an unchanged
    // screen.
    for (int beeps = screen_.TakeBeeps(); beeps > 0; --beeps) backend_.Beep();
    if (mode_ == VideoMode::kCgaGraphics) return;  // the picture stays until text returns
    const CursorState cursor{CursorVisible(), screen_.CursorColumn(), screen_.CursorRow()};
    // The cursor is compared as well, because SetCursorShape changes it without touching the
    // screen's generation.
    if (screen_.Generation() == presentedGeneration_ && cursor == presentedCursor_) return;
    backend_.Present(screen_, cursor);
    presentedGeneration_ = screen_.Generation();
    presentedCursor_ = cursor;
    lastPresentMs_ = backend_.ClockMs();
}

void Console::PresentIfDue() {
    if (backend_.ClockMs() - lastPresentMs_ >= 30) Present();
}

void Console::EndProgram(int code, const std::string& message) {
    log_.Write(LogLevel::kInfo, "session end: exit " + std::to_string(code));
    log_.ForgetLastWords();
    // The last frame must go out now, as nothing after the back-end's EndProgram runs.
    Present();
    backend_.EndProgram(code, message);
    std::abort();  // a back-end's EndProgram does not return
}

}  // namespace kestravon::console

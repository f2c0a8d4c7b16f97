#pragma once
// The platform as the program uses it: the text screen, the keyboard one DOS code at a
// time, video modes, the cursor shape, delays, memory queries, the catalog files and the
// printer.
// Output is lazy: the back-end is asked to show the screen only when the program waits.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "console/backend.h"
#include "console/files.h"
#include "console/heap_budget.h"
#include "console/printer.h"
#include "console/screen_model.h"
#include "console/system_log.h"

namespace kestravon::console {

enum class VideoMode : std::uint8_t { kColourText = 3, kCgaGraphics = 4, kMonoText = 7 };

// While the printer takes a job, the console watches the keyboard and its clock: Esc or
// the printer's time-out gives the job up, and every other key typed meanwhile is kept, in
// order, for the screens after it. A job that is not printed is written to the system log
// with the reason; so is the end of the program.
class Console : private PrinterWait {
  public:
    Console(Backend& backend, CatalogDir catalog, PrinterSettings printer = {},
            SystemLog& log = NoSystemLog());

    ScreenModel& Screen() { return screen_; }
    const ScreenModel& Screen() const { return screen_; }
    HeapBudget& Heap() { return heap_; }
    const CatalogDir& Catalog() const { return catalog_; }
    SystemLog& Log() { return log_; }
    // The catalog directory as the system log names it: its real path, links resolved,
    // taken when the program started.
    const std::filesystem::path& CatalogRealPath() const { return catalogRealPath_; }

    // A print job on the named device; nullopt for a name that is not the printer.
    std::optional<PrintJob> OpenPrinter(std::string_view device);
    // Whether this run has printed as many printouts as it may (--printer-limit).
    bool PrinterLimitReached() const { return printer_.LimitReached(); }
    int PrinterLimit() const { return printer_.Settings().limit; }

    // The video mode the display starts in: 7 on a display without colours.
    VideoMode StartupVideoMode() const;

    // Keyboard, as DOS gives it: one code per read, an extended key as 0 then its scan code.
    std::uint8_t ReadKey();
    bool KeyPressed();
    // Waits until a key is pending, without reading it.
    void WaitForKey();
    // Reads and discards every code still pending.
    void DiscardPendingKeys();

    void Delay(int milliseconds);

    // Cursor shape as start and end scan line; bit 0x20 of start, or a start below the
    // character cell, hides the cursor.
    void SetCursorShape(std::uint8_t start, std::uint8_t end);
    bool CursorVisible() const;

    // Resets the display to a text mode: screen cleared in 0x07, whole-screen window,
    // cursor top-left in the mode's default shape.
    void SetTextMode(VideoMode mode);
    // Switches to the four-colour graphics mode and shows the image.
    void ShowPicture(const CgaImage& image);

    // Shows what changed; long work that waits for nothing calls this now and then, and
    // it sends at most one frame every 30 ms.
    void PresentIfDue();
    void Present();

    // Ends the program with the exit code, "session end: exit CODE" in the system log;
    // message, when given, is printed once the terminal is restored.
    [[noreturn]] void EndProgram(int code, const std::string& message = {});

  private:
    void FetchKey(bool wait);
    void KeepKey(const KeyPress& key);
    void Begin() override;
    bool KeepWaiting() override;
    void Failed(std::string_view why) override;
    void GaveUp(std::string_view printer) override;

    Backend& backend_;
    CatalogDir catalog_;
    std::filesystem::path catalogRealPath_;
    SystemLog& log_;
    Printer printer_;
    ScreenModel screen_;
    HeapBudget heap_;
    std::deque<std::uint8_t> pending_;
    std::uint8_t cursorStart_ = 6;
    std::uint8_t cursorEnd_ = 7;
    VideoMode mode_;
    long long lastPresentMs_ = 0;
    long long printStartMs_ = 0;
    bool printGivenUpByKey_ = false;
    std::uint64_t presentedGeneration_ = ~std::uint64_t{0};
    CursorState presentedCursor_{};
};

}  // namespace kestravon::console

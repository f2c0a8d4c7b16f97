#pragma once
// An X server of the run's own (Xvfb on a free display) and what the terminal runs need of
// it: the terminal's window, its pixels, keys typed into it (xdotool, through the XTEST
// extension, as a keyboard would), a paste, a resize and a close as a window manager asks
// for one.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/daemons/spawned_process.h"

// After the others: Xlib defines Bool and None as macros, which gtest, reached through the
// tests' waits, uses as names.
#include <X11/Xlib.h>

namespace kestravon::terminals {

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};
// The larger of the three channel differences.
int Distance(Rgb a, Rgb b);
std::string Hex(Rgb colour);

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;
    Rgb At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
    // As a PPM file, for a person to look at when a check fails.
    void Save(const std::filesystem::path& path) const;
};

struct WindowPlace {
    Window id = 0;
    int x = 0, y = 0, width = 0, height = 0;
};

class XServer {
  public:
    explicit XServer(const std::filesystem::path& logDir);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const std::string& DisplayName() const { return name_; }
    // The largest top-level window shown, where it stands now.
    std::optional<WindowPlace> LargestWindow();
    // Every top-level window shown.
    std::vector<WindowPlace> Windows();
    // A window shown now that was not among those (a question, a menu), if there is one.
    std::optional<WindowPlace> NewWindow(const std::vector<WindowPlace>& before);
    Picture Shot(const WindowPlace& place);
    void Focus(const WindowPlace& place);
    // Keys by xdotool's names ("F1", "alt+1", "shift+Tab"), typed one after another.
    void Keys(const std::vector<std::string>& keys);
    // The text made the primary selection, then pasted with the middle button.
    void PastePrimary(const std::string& text, const WindowPlace& place);
    void Resize(const WindowPlace& place, int width, int height);
    // WM_DELETE_WINDOW, as a window manager sends it when the close button is pressed.
    void AskToClose(const WindowPlace& place);

  private:
    std::filesystem::path logDir_;
    std::string name_;
    std::unique_ptr<daemons::SpawnedProcess> server_;
    std::unique_ptr<daemons::SpawnedProcess> selectionOwner_;
    Display* display_ = nullptr;
};

}  // namespace kestravon::terminals

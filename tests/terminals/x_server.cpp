/*
 * Runs a private Xvfb display and acts as the user sitting at it: it finds windows, photographs
 * them, types, pastes, resizes and asks them to close. Xlib requests go over one connection held
 * from constructor to destructor, while key presses and clicks are made by xdotool, a separate
 * client of the same display. Input goes to whatever has the focus, so a window is found first,
 * focused next and typed into last. Windows are passed around as snapshots of id and rectangle,
 * which go stale once a window moves or is resized.
 */
#include "tests/terminals/x_server.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "tests/support/file_text.h"

namespace kestravon::terminals {

// The largest difference in a single channel, not a sum: (10, 20, 30) against (12, 15, 30) gives
// 5.
int Distance(Rgb a, Rgb b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// The buffer holds exactly "#", six digits and the terminating zero, so each channel must lie in
// 0..255; a larger one takes three digits and the end is cut off.
std::string Hex(Rgb colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.r, colour.g, colour.b);
    return text;
}

// Binary PPM: a text header, then three bytes a pixel, row by row from the top. The stream is
// binary so that no byte equal to a newline is translated.
void Picture::Save(const std::filesystem::path& path) const {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    for (const Rgb& p : pixels) {
        out.put(static_cast<char>(p.r)).put(static_cast<char>(p.g)).put(static_cast<char>(p.b));
    }
}

namespace {

// Windows come and go while they are looked at (a menu closing, a terminal ending): a
// request about one that has gone fails, and the answer says so. Xlib's own handler would
// end the whole run.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

void Run(const std::vector<std::string>& argv, const std::string& display) {
    std::string output;
    if (daemons::RunToEnd(argv, {{"DISPLAY", display}}, &output, 20000) != 0) {
        throw std::runtime_error(argv[0] + " failed: " + output);
    }
}

}  // namespace

XServer::XServer(const std::filesystem::path& logDir) : logDir_(logDir) {
    // The handler holds for the whole process, so a failed request shows only in the return value
    // of calls that have one.
    XSetErrorHandler(IgnoreError);
    // A display number no other server holds.
    int number = 140;
    // Either the lock file or the socket marks a number as taken: with 140 and 141 in use the
    // display becomes ":142".
    while (std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock") ||
           std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number))) {
        ++number;
    }
    name_ = ":" + std::to_string(number);
    server_ = std::make_unique<daemons::SpawnedProcess>(
        std::vector<std::string>{"Xvfb", name_, "-screen", "0", "1600x1200x24", "-nolisten", "tcp",
                                 "-br"},
        std::map<std::string, std::string>{}, logDir / "xvfb.log");
    server_->WaitUntilReady(
        [&] {
            // The attempt that succeeds leaves its connection in display_, the one the other
            // methods use.
            display_ = XOpenDisplay(name_.c_str());
            return display_ != nullptr;
        },
        "Xvfb", "Xvfb does not answer", [&] { return testing::ReadFileText(logDir / "xvfb.log"); });
}

// Clients go before the server: Xlib ends the process when it finds its connection broken, and
// IgnoreError does not cover that case.
XServer::~XServer() {
    selectionOwner_.reset();
    if (display_) XCloseDisplay(display_);
    server_.reset();
}

// Looks only at direct children of the root, whose positions are therefore screen coordinates, and
// lists them from the bottom of the stack to the top. Unmapped windows and those narrower than 50
// pixels are left out.
std::vector<WindowPlace> XServer::Windows() {
    std::vector<WindowPlace> places;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    XSync(display_, False);
    if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
        return places;
    }
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display_, children[i], &attributes)) continue;
        if (attributes.map_state != IsViewable || attributes.width < 50) continue;
        places.push_back(WindowPlace{children[i], attributes.x, attributes.y, attributes.width,
                                     attributes.height});
    }
    if (children) XFree(children);
    return places;
}

// Compares ids alone, so a window that has merely moved or changed size since `before` was taken
// is not new.
std::optional<WindowPlace> XServer::NewWindow(const std::vector<WindowPlace>& before) {
    for (const WindowPlace& place : Windows()) {
        if (std::none_of(before.begin(), before.end(),
                         [&](const WindowPlace& old) { return old.id == place.id; })) {
            return place;
        }
    }
    return std::nullopt;
}

std::optional<WindowPlace> XServer::LargestWindow() {
    std::optional<WindowPlace> largest;
    for (const WindowPlace& place : Windows()) {
        if (!largest || place.width * place.height > largest->width * largest->height) {
            largest = place;
        }
    }
    return largest;
}

// Reads the rectangle from the root, so anything lying over the window is in the picture too. A
// rectangle reaching past the screen's edge makes XGetImage fail, which ends in the exception.
Picture XServer::Shot(const WindowPlace& place) {
    Picture picture;
    const Window root = DefaultRootWindow(display_);
    XSync(display_, False);
    XImage* image = XGetImage(display_, root, place.x, place.y, static_cast<unsigned>(place.width),
                              static_cast<unsigned>(place.height), AllPlanes, ZPixmap);
    if (!image) throw std::runtime_error("no screenshot of the window");
    picture.width = place.width;
    picture.height = place.height;
    picture.pixels.reserve(static_cast<std::size_t>(place.width) *
                           static_cast<std::size_t>(place.height));
    for (int y = 0; y < place.height; ++y) {
        for (int x = 0; x < place.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            // At this screen's depth of 24 a pixel is 0xRRGGBB: 0x1A2B3C gives 26, 43, 60.
            picture.pixels.push_back(Rgb{static_cast<int>((pixel >> 16) & 0xFF),
                                         static_cast<int>((pixel >> 8) & 0xFF),
                                         static_cast<int>(pixel & 0xFF)});
        }
    }
    XDestroyImage(image);
    return picture;
}

// The pointer goes to the window's centre as well, which is where the click in PastePrimary lands.
void XServer::Focus(const WindowPlace& place) {
    XWarpPointer(display_, None, DefaultRootWindow(display_), 0, 0, 0, 0, place.x + place.width / 2,
                 place.y + place.height / 2);
    XSetInputFocus(display_, place.id, RevertToPointerRoot, CurrentTime);
    XSync(display_, False);
}

void XServer::Keys(const std::vector<std::string>& keys) {
    std::vector<std::string> argv{"xdotool", "key", "--delay", "30"};
    argv.insert(argv.end(), keys.begin(), keys.end());
    Run(argv, name_);
}

void XServer::PastePrimary(const std::string& text, const WindowPlace& place) {
    const auto file = logDir_ / "selection.txt";
    testing::WriteText(file, text);
    // xclip serves the selection from the background until another client takes it.
    selectionOwner_.reset();
    selectionOwner_ = std::make_unique<daemons::SpawnedProcess>(
        std::vector<std::string>{"xclip", "-quiet", "-selection", "primary", "-i", file.string()},
        std::map<std::string, std::string>{{"DISPLAY", name_}}, logDir_ / "xclip.log");
    // Any owner satisfies this test, which is why the previous xclip has to be gone before the new
    // one starts.
    selectionOwner_->WaitUntilReady(
        [&] { return XGetSelectionOwner(display_, XA_PRIMARY) != None; }, "xclip",
        "xclip does not hold the selection",
        [&] { return testing::ReadFileText(logDir_ / "xclip.log"); });
    Focus(place);
    // Button 2 is the middle button, which by X convention pastes the primary selection.
    Run({"xdotool", "click", "2"}, name_);
}

// The size is in pixels, not in character cells.
void XServer::Resize(const WindowPlace& place, int width, int height) {
    XResizeWindow(display_, place.id, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(display_, False);
}

// Sends the message a window manager sends for a click on the close button. The program decides
// what follows, so it may ask a question first, and the window can still be there on return.
void XServer::AskToClose(const WindowPlace& place) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = place.id;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, place.id, False, NoEventMask, &event);
    XSync(display_, False);
}

}  // namespace kestravon::terminals

#include "tests/terminals/terminal_kinds.h"

namespace kestravon::terminals {

namespace {

std::vector<std::string> With(std::vector<std::string> front,
                              const std::vector<std::string>& inner) {
    front.insert(front.end(), inner.begin(), inner.end());
    return front;
}

// PuTTY's F-keys as they come ("ESC[n~"): Shift+F1 and Shift+F2 send F11 and F12, as on a
// VT220 keyboard, and Ctrl leaves an F-key as it is.
std::map<std::string, std::string> PuttyKeyboard() {
    std::map<std::string, std::string> same{{"shift+F1", "F11"}, {"shift+F2", "F12"}};
    for (int n = 1; n <= 10; ++n) same["ctrl+F" + std::to_string(n)] = "F" + std::to_string(n);
    return same;
}

}  // namespace

const std::vector<TerminalKind>& TerminalKinds() {
    static const std::vector<TerminalKind> kKinds{
        // As it comes but for the font: the default bitmap font has no box-drawing glyphs
        // in UTF-8, so DejaVu Sans Mono (Debian's fonts-dejavu-core).
        {.name = "xterm",
         .package = "xterm",
         .command =
             [](const std::vector<std::string>& inner) {
                 return With(
                     {"xterm", "-geometry", "80x25", "-fa", "DejaVu Sans Mono", "-fs", "11", "-e"},
                     inner);
             }},
        // Its window belongs to gnome-terminal-server, which the session bus starts.
        {.name = "gnome-terminal",
         .package = "gnome-terminal",
         .engine = "libvte-2.91-0",
         .kept = {"F10", "F11", "shift+F10"},
         .command =
             [](const std::vector<std::string>& inner) {
                 return With({"gnome-terminal", "--wait", "--geometry=80x25", "--"}, inner);
             }},
        // F1 opens its help, F10 its menu, F11 full screen, Shift+F10 the context menu.
        {.name = "xfce4-terminal",
         .package = "xfce4-terminal",
         .engine = "libvte-2.91-0",
         .kept = {"F1", "F10", "F11", "shift+F10"},
         .command =
             [](const std::vector<std::string>& inner) {
                 return With({"xfce4-terminal", "--disable-server", "--geometry=80x25", "-x"},
                             inner);
             }},
        // F11 full screen, Shift+F1 "What's This?"; asks before a paste with control
        // characters ("Paste everything": Alt+P) and before closing a window with a program
        // running ("Close Window": Alt+W; Cancel is the default).
        {.name = "konsole",
         .package = "konsole",
         .kept = {"F11", "shift+F1", "shift+F2"},
         .pasteAnswer = {"alt+p"},
         .closeAnswer = {"alt+w"},
         .command =
             [](const std::vector<std::string>& inner) {
                 return With({"konsole", "--nofork", "--separate", "-p", "TerminalColumns=80", "-p",
                              "TerminalRows=25", "-e"},
                             inner);
             }},
        // Shift+F1 and Shift+F2 send what F11 and F12 send, as on a VT220 keyboard; its
        // confirm-paste extension asks before a paste with control characters (y/n).
        {.name = "rxvt-unicode",
         .package = "rxvt-unicode",
         .sameAs = {{"shift+F1", "F11"}, {"shift+F2", "F12"}},
         .pasteAnswer = {"y"},
         .command =
             [](const std::vector<std::string>& inner) {
                 return With({"urxvt", "-geometry", "80x25", "-e"}, inner);
             }},
        {.name = "pterm",
         .package = "pterm",
         .sameAs = PuttyKeyboard(),
         .command =
             [](const std::vector<std::string>& inner) {
                 return With({"pterm", "-geometry", "80x25", "-e"}, inner);
             }},
        // The command is the connection: the run puts ssh's part in.
        {.name = "putty-ssh",
         .package = "putty",
         .sameAs = PuttyKeyboard(),
         .overSsh = true,
         .command =
             [](const std::vector<std::string>& inner) {
                 return With({"putty", "-geometry", "80x25"}, inner);
             }},
    };
    return kKinds;
}

}  // namespace kestravon::terminals

#include "tests/terminals/terminal_kinds.h"

namespace kestravon::terminals {

namespace {

std::vector<std::string> With(std::vector<std::string> front,
                              const std::vector<std::string>& inner) {
    front.insert(front.end(), inner.begin(), inner.end());
    return front;
}

}  // namespace

const std::vector<TerminalKind>& TerminalKinds() {
    static const std::vector<TerminalKind> kKinds{
        // F1 opens its help, F10 its menu, F11 full screen, Shift+F10 the context menu.
        {"xfce4-terminal",
         "xfce4-terminal",
         {"F1", "F10", "F11", "shift+F10"},
         {},
         false,
         [](const std::vector<std::string>& inner) {
             return With({"xfce4-terminal", "--disable-server", "--geometry=80x25",
                          "--hide-menubar", "--hide-toolbar", "--hide-scrollbar", "-x"},
                         inner);
         }},
        // F11 full screen, Shift+F1 "What's This?"; Shift+F2 gives nothing either.
        {"konsole",
         "konsole",
         {"F11", "shift+F1", "shift+F2"},
         {},
         false,
         [](const std::vector<std::string>& inner) {
             return With(
                 {"konsole", "--nofork", "--separate", "--hide-menubar", "--hide-tabbar", "-p",
                  "TerminalColumns=80", "-p", "TerminalRows=25", "-p", "ScrollBarPosition=2", "-e"},
                 inner);
         }},
        // Shift+F1 and Shift+F2 send what F11 and F12 send, as on a VT220 keyboard.
        {"rxvt-unicode",
         "rxvt-unicode",
         {},
         {{"shift+F1", "F11"}, {"shift+F2", "F12"}},
         false,
         [](const std::vector<std::string>& inner) {
             return With({"urxvt", "-geometry", "80x25", "+sb", "-e"}, inner);
         }},
        {"pterm",
         "pterm",
         {},
         {},
         false,
         [](const std::vector<std::string>& inner) {
             return With({"pterm", "-geometry", "80x25", "+sb", "-e"}, inner);
         }},
        // The command is the connection: the run puts ssh's part in.
        {"putty-ssh",
         "putty",
         {},
         {},
         true,
         [](const std::vector<std::string>& inner) {
             return With({"putty", "-geometry", "80x25", "+sb"}, inner);
         }},
    };
    return kKinds;
}

}  // namespace kestravon::terminals

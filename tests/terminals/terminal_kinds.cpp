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
         false,
         [](const std::vector<std::string>& inner) {
             return With({"xfce4-terminal", "--disable-server", "--geometry=80x25",
                          "--hide-menubar", "--hide-toolbar", "--hide-scrollbar", "-x"},
                         inner);
         }},
        {"konsole",
         "konsole",
         {},
         false,
         [](const std::vector<std::string>& inner) {
             return With(
                 {"konsole", "--nofork", "--separate", "--hide-menubar", "--hide-tabbar", "-p",
                  "TerminalColumns=80", "-p", "TerminalRows=25", "-p", "ScrollBarPosition=2", "-e"},
                 inner);
         }},
        {"rxvt-unicode",
         "rxvt-unicode",
         {},
         false,
         [](const std::vector<std::string>& inner) {
             return With({"urxvt", "-geometry", "80x25", "+sb", "-e"}, inner);
         }},
        {"pterm",
         "putty",
         {},
         false,
         [](const std::vector<std::string>& inner) {
             return With({"pterm", "-geometry", "80x25", "+sb", "-e"}, inner);
         }},
        // The command is the connection: the run puts ssh's part in.
        {"putty-ssh",
         "putty",
         {},
         true,
         [](const std::vector<std::string>& inner) {
             return With({"putty", "-geometry", "80x25", "+sb"}, inner);
         }},
    };
    return kKinds;
}

}  // namespace kestravon::terminals

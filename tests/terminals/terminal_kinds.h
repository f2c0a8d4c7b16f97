#pragma once
// The terminals the runs try, each as it comes (its own menus, scroll bar and settings):
// how it is started on a command in an 80 x 25 window, which keys it keeps for itself
// (they never reach a program in it), what it asks before a paste or a close, and whether
// the catalog reaches it over SSH.

#include <map>
#include <string>
#include <vector>

namespace kestravon::terminals {

struct TerminalKind {
    std::string name{};     // the column of the table
    std::string package{};  // the Debian package whose version is reported
    std::string engine{};   // and the package of the emulator it is built on, if another
    // Keys as xdotool names them that the terminal takes for itself as it comes: typed all
    // the same, and nothing may arrive.
    std::vector<std::string> kept{};
    // Keys the terminal sends as another key's bytes, so that they cannot be told apart:
    // xdotool's name and the name of the key they arrive as.
    std::map<std::string, std::string> sameAs{};
    // The keys that answer its question before it pastes control characters ("paste them
    // all"), in a window of its own or in its own cells; empty when it does not ask.
    std::vector<std::string> pasteAnswer{};
    // The keys that answer its question before it closes a window with a program running
    // ("close it"), typed in the question's window.
    std::vector<std::string> closeAnswer{"Return"};
    bool overSsh = false;  // the catalog through the shipped sshd snippet, the terminal its client
    // The command that opens an 80 x 25 window running `sh script` (over SSH: connecting).
    std::vector<std::string> (*command)(const std::vector<std::string>& inner) = nullptr;
};

// Every kind tried, in the table's order.
const std::vector<TerminalKind>& TerminalKinds();

}  // namespace kestravon::terminals

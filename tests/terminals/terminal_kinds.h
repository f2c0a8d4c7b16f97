#pragma once
// The terminals the runs try: how each is started on a command (80 x 25, no scroll bar or
// menu bar over the cells), which keys it keeps for itself (they never reach a program in
// it, so they are not typed), and whether the catalog reaches it over SSH.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace kestravon::terminals {

struct TerminalKind {
    std::string name;     // the column of the table
    std::string package;  // the Debian package whose version is reported
    // Keys as xdotool names them that the terminal takes for itself as it comes.
    std::vector<std::string> kept;
    // Keys the terminal sends as another key's bytes, so that they cannot be told apart:
    // xdotool's name and the name of the key they arrive as.
    std::map<std::string, std::string> sameAs;
    bool overSsh = false;  // the catalog through the shipped sshd snippet, the terminal its client
    // The command that opens an 80 x 25 window running `sh script` (over SSH: connecting).
    std::vector<std::string> (*command)(const std::vector<std::string>& inner);
};

// Every kind tried, in the table's order.
const std::vector<TerminalKind>& TerminalKinds();

}  // namespace kestravon::terminals

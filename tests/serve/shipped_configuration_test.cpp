// The snippet as sshd reads it: what it allows the visitor, and that it changes nothing for
// anyone else.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "tests/serve/remote_catalog.h"
#include "tests/support/file_text.h"

namespace kestravon::serve {
namespace {

// Splits at each newline and drops it. Blank lines in the middle stay as empty strings, but a
// final newline adds none: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Compares whole lines, case included, so "maxsessions 1" is not found in a text that has only
// "maxsessions 10".
bool HasLine(const std::string& text, const std::string& wanted) {
    return std::ranges::any_of(LinesOf(text),
                               [&wanted](const auto& line) { return line == wanted; });
}

TEST(ShippedConfiguration, TheVisitorGetsATerminalAndTheCatalogAndNoForwardingOfAnyKind) {
    CatalogServer server;
    const std::string visitor = server.sshd.EffectiveConfiguration();
    ASSERT_TRUE(HasLine(visitor, "permittty yes")) << visitor;
    for (const char* line :
         {"disableforwarding yes", "allowtcpforwarding no", "allowagentforwarding no",
          "allowstreamlocalforwarding no", "x11forwarding no", "permittunnel no",
          "permitlisten none", "permitopen none", "gatewayports no", "permituserrc no",
          "permituserenvironment no", "authenticationmethods publickey", "maxsessions 1"}) {
        EXPECT_TRUE(HasLine(visitor, line)) << line << "\n" << visitor;
    }
    EXPECT_TRUE(HasLine(visitor, "forcecommand exec " + kProgram.string() + " --catalog=" +
                                     (server.sshd.Dir() / "catalog/current").string() +
                                     " --printer-dir=" + server.inboxDir.Path().string()))
        << visitor;
    // Exactly the locale is accepted from the client.
    std::vector<std::string> accepted;
    // Gathers every acceptenv line instead of looking for the two wanted ones, so one variable too
    // many fails the comparison as well.
    for (const auto& line : LinesOf(visitor)) {
        if (line.starts_with("acceptenv ")) accepted.push_back(line);
    }
    EXPECT_EQ(accepted, (std::vector<std::string>{"acceptenv LANG", "acceptenv LC_*"}));
}

// Every line of the snippet's Match block, as sshd derives the visitor's configuration:
// none is overridden, misspelt or refused inside Match without a word.
TEST(ShippedConfiguration, SshdAppliesEveryLineOfTheSnippet) {
    CatalogServer server;
    const std::string visitor = server.sshd.EffectiveConfiguration();
    // Filled in with this server's own user and paths, since the values are compared as text with
    // what sshd reports for it.
    const std::string snippet =
        daemons::FillInSnippet(testing::ReadFileText(daemons::ShippedSnippet()),
                               {server.sshd.User(), kProgram, server.sshd.Dir() / "catalog",
                                server.inboxDir.Path(), server.sshd.Dir() / "authorized_keys"});
    bool inMatch = false;
    int checked = 0;
    for (const auto& line : LinesOf(snippet)) {
        // Only leading spaces are skipped. A blank line gives npos, which has to be tested before
        // line[start] is read.
        const auto start = line.find_first_not_of(' ');
        if (start == std::string::npos || line[start] == '#') continue;
        std::istringstream words(line.substr(start));
        std::string keyword;
        words >> keyword;
        std::string rest;
        // std::ws eats the gap after the keyword; spaces within the value stay, so a command with
        // arguments remains one value.
        std::getline(words >> std::ws, rest);
        if (keyword == "Match") {
            inMatch = true;
            continue;
        }
        // A setting ahead of Match would reach every user, not just the visitor, so the test stops
        // there.
        ASSERT_TRUE(inMatch) << "a line outside the Match block: " << line;
        // sshd -T prints keywords in lower case, while values keep their spelling. The inner cast
        // is needed because tolower is undefined for negative char values.
        for (auto& c : keyword) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // sshd -T lists each variable AcceptEnv names on a line of its own.
        std::vector<std::string> values{rest};
        // "AcceptEnv LANG LC_*" becomes two values, looked up as "acceptenv LANG" and "acceptenv
        // LC_*".
        if (keyword == "acceptenv") {
            values.clear();
            std::istringstream names(rest);
            for (std::string name; names >> name;) values.push_back(name);
        }
        for (const auto& value : values) {
            EXPECT_TRUE(HasLine(visitor, keyword + " " + value))
                << line << "\nsshd -T for the visitor:\n"
                << visitor;
        }
        // Counts lines, not values: an AcceptEnv with two names adds one.
        ++checked;
    }
    // Without a minimum, an empty or truncated snippet would pass with nothing compared.
    EXPECT_GE(checked, 20);
}

TEST(ShippedConfiguration, EveryoneElseKeepsTheMainFilesSettings) {
    CatalogServer server;
    // Any name but the visitor's will do. The values expected below differ from the visitor's
    // (maxsessions 10 against 1, forwarding yes against no), so a setting leaking out of the Match
    // block shows up.
    const std::string other = server.sshd.EffectiveConfiguration("kestravon-someone-else");
    EXPECT_TRUE(HasLine(other, "forcecommand none")) << other;
    EXPECT_TRUE(HasLine(other, "x11forwarding yes")) << other;
    EXPECT_TRUE(HasLine(other, "allowtcpforwarding yes")) << other;
    EXPECT_TRUE(HasLine(other, "maxsessions 10")) << other;
}

TEST(ShippedConfiguration, AKeyRestrictedAsTheReadmeSaysStillGetsTheCatalog) {
    // "restrict" takes away the terminal along with forwarding, and "pty" gives it back; the
    // catalog's screens need one.
    CatalogServer server({}, {}, "restrict,pty");
    RemoteCatalog visitor(server.sshd);
    EXPECT_TRUE(visitor.ToTheMenuBar());
}

}  // namespace
}  // namespace kestravon::serve

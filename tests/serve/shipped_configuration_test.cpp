// The snippet as sshd reads it: what it allows the visitor, and that it changes nothing for
// anyone else.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/serve/remote_catalog.h"

namespace kestravon::serve {
namespace {

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool HasLine(const std::string& text, const std::string& wanted) {
    for (const auto& line : LinesOf(text)) {
        if (line == wanted) return true;
    }
    return false;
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
    for (const auto& line : LinesOf(visitor)) {
        if (line.starts_with("acceptenv ")) accepted.push_back(line);
    }
    EXPECT_EQ(accepted, (std::vector<std::string>{"acceptenv LANG", "acceptenv LC_*"}));
}

TEST(ShippedConfiguration, EveryoneElseKeepsTheMainFilesSettings) {
    CatalogServer server;
    const std::string other = server.sshd.EffectiveConfiguration("kestravon-someone-else");
    EXPECT_TRUE(HasLine(other, "forcecommand none")) << other;
    EXPECT_TRUE(HasLine(other, "x11forwarding yes")) << other;
    EXPECT_TRUE(HasLine(other, "allowtcpforwarding yes")) << other;
    EXPECT_TRUE(HasLine(other, "maxsessions 10")) << other;
}

TEST(ShippedConfiguration, AKeyRestrictedAsTheReadmeSaysStillGetsTheCatalog) {
    CatalogServer server({}, {}, "restrict,pty");
    RemoteCatalog visitor(server.sshd);
    EXPECT_TRUE(visitor.ToTheMenuBar());
}

}  // namespace
}  // namespace kestravon::serve

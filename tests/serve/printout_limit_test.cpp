// One visitor cannot fill the shared inbox for everybody: over one connection, a visitor
// who prints again and again gets the run's limit of printouts into the inbox and then a
// message that says why nothing more is printed.

#include <gtest/gtest.h>

#include "console/printer_settings.h"
#include "tests/serve/remote_catalog.h"
#include "tests/support/file_text.h"

namespace kestravon::serve {
namespace {

TEST(PrintoutLimit, ASessionPrintsItsLimitIntoTheInboxAndIsThenToldSo) {
    CatalogServer server;
    RemoteCatalog visitor(server.sshd);
    ASSERT_TRUE(visitor.ToTheMenuBar());
    ASSERT_TRUE(visitor.ToThePrintItem("Ann Example"));
    for (int printout = 1; printout <= console::kDefaultPrinterLimit; ++printout) {
        ASSERT_TRUE(visitor.Print()) << "printout " << printout << ":\n" << visitor.Screen();
    }
    visitor.Terminal().Key(VTERM_KEY_ENTER);
    ASSERT_TRUE(visitor.WaitShowing("as many as one session may print"));
    EXPECT_FALSE(visitor.Showing("Printer Not Ready"));
    const auto printouts = server.Printouts();
    EXPECT_EQ(printouts.size(), static_cast<std::size_t>(console::kDefaultPrinterLimit));
    for (const auto& printout : printouts) {
        EXPECT_NE(testing::ReadFileText(printout).find("Name: Ann Example"), std::string::npos);
    }
    visitor.Terminal().Character('x');
    EXPECT_TRUE(visitor.WaitShowing("Print the Form"));
    EXPECT_EQ(server.Printouts().size(), printouts.size());
}

}  // namespace
}  // namespace kestravon::serve

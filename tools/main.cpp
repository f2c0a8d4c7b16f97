// kestravon-data: builds a catalog from its sources, dumps a catalog back into sources,
// and checks a catalog for what would break the program's screens.

#include <iostream>
#include <string_view>

#include "tools/build_catalog.h"
#include "tools/check_catalog.h"
#include "tools/dump_catalog.h"

namespace {

int usage() {
    std::cerr << "usage: kestravon-data build SRC OUT   compile the sources in SRC into the catalog OUT\n"
                 "       kestravon-data dump BIN OUT    write the catalog BIN back as sources into OUT\n"
                 "       kestravon-data check DIR       report what is wrong with the catalog DIR\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kestravon::tools;
    if (argc < 3) return usage();
    const std::string_view command = argv[1];
    Diagnostics diagnostics;
    bool ok = false;
    if (command == "build" && argc == 4) {
        ok = buildCatalog(argv[2], argv[3], diagnostics);
    } else if (command == "dump" && argc == 4) {
        ok = dumpCatalog(argv[2], argv[3], diagnostics);
    } else if (command == "check" && argc == 3) {
        checkCatalog(argv[2], diagnostics);
        ok = !diagnostics.hasErrors();
        diagnostics.print(std::cout);
        std::cout << argv[2] << ": " << diagnostics.errorCount() << " error(s), "
                  << diagnostics.warningCount() << " warning(s)\n";
        return ok ? 0 : 1;
    } else {
        return usage();
    }
    diagnostics.print(std::cerr);
    return ok ? 0 : 1;
}

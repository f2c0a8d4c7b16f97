#pragma once
// Runs the whole program on the headless back-end with a key script.

#include <string>
#include <string_view>
#include <vector>

#include "app/run_catalog.h"
#include "console/headless_backend.h"

namespace kestravon::testing {

struct RunResult {
    console::ProgramExit exit;
};

inline RunResult RunProgram(console::HeadlessBackend& backend, const std::filesystem::path& dir,
                            std::vector<std::string> arguments = {},
                            console::PrinterSettings printer = {}) {
    try {
        app::RunCatalog(backend, app::ProgramSetup{console::CatalogDir(dir), std::move(arguments),
                                                   std::move(printer)});
    } catch (const console::ProgramExit& exit) {
        return RunResult{exit};
    }
}

}  // namespace kestravon::testing

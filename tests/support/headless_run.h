#pragma once
// Runs the whole program on the headless back-end with a key script.

#include <string>
#include <string_view>
#include <vector>

#include "app/run_catalog.h"
#include "console/headless_backend.h"
#include "shell/catalog_location.h"

namespace kestravon::testing {

struct RunResult {
    console::ProgramExit exit;
};

// log: where the session's lines go.
inline RunResult RunProgram(console::HeadlessBackend& backend, const std::filesystem::path& dir,
                            std::vector<std::string> arguments = {},
                            console::PrinterSettings printer = {},
                            console::SystemLog& log = console::NoSystemLog()) {
    // The catalog held as the program holds it.
    auto held = shell::HoldCatalog(dir.string());
    if (const auto* problem = std::get_if<std::string>(&held)) {
        return RunResult{console::ProgramExit{1, *problem, false}};
    }
    try {
        app::RunCatalog(backend,
                        app::ProgramSetup{std::get<console::CatalogDir>(std::move(held)),
                                          std::move(arguments),
                                          std::move(printer),
                                          {}},
                        log);
    } catch (const console::ProgramExit& exit) {
        return RunResult{exit};
    }
}

// The last screen the program shows on the catalog at dir after the keys: what a real
// terminal is compared with.
inline console::ScreenModel HeadlessScreen(const std::filesystem::path& dir,
                                           const std::string& keys, bool monochrome) {
    console::HeadlessBackend backend(keys, monochrome);
    RunProgram(backend, dir);
    return backend.LastFrame().Model();
}

}  // namespace kestravon::testing

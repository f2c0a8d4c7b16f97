#pragma once
// What the fuzz targets share: a scratch catalog directory kept for the whole process
// (making one per input would cost more than most inputs take), a shell over the headless
// back-end, and the runs in which the program may end.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/headless_backend.h"
#include "shell/program.h"
#include "tests/support/fixture_catalog.h"

namespace kestravon::fuzz {

inline std::span<const std::uint8_t> BytesOf(const std::uint8_t* data, std::size_t size) {
    return {data, size};
}
inline std::string_view TextOf(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The directory every input of this process is written to. A target that writes the same
// names for every input overwrites them; one whose names vary empties it first.
inline testing::FixtureCatalog& ScratchCatalog() {
    static testing::FixtureCatalog catalog;
    return catalog;
}
inline testing::FixtureCatalog& EmptyScratchCatalog() {
    auto& catalog = ScratchCatalog();
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(catalog.Dir(), ignored)) {
        std::filesystem::remove_all(entry.path(), ignored);
    }
    return catalog;
}

// Runs f, in which the program may end: a refused file ends it with its message, and the
// keys given to the back-end may run out. Only ProgramExit is an orderly end.
template <typename F>
void UntilProgramEnds(F&& f) {
    try {
        f();
    } catch (const console::ProgramExit&) {
    }
}

// The subsystems above the shell are not part of these runs.
struct NoActions : shell::ProgramActions {
    void RunLookup(shell::Program&, std::uint8_t) override {}
    void RunMailForm(shell::Program&) override {}
    void RunParametricInquiry(shell::Program&) override {}
};

struct FuzzShell {
    explicit FuzzShell(const std::filesystem::path& dir, std::string_view keys = {},
                       bool monochrome = false)
        : backend(keys, monochrome),
          console(backend, console::CatalogDir(dir)),
          program(console, actions) {
        program.display.MonoDisplay = monochrome;
    }

    console::HeadlessBackend backend;
    console::Console console;
    NoActions actions;
    shell::Program program;
};

}  // namespace kestravon::fuzz

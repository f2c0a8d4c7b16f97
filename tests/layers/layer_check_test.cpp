/*
 * Runs CheckLayers over the real source tree and over small trees written to a temporary folder.
 * The made-up trees all start from one set of files that keeps its layers. A table then replaces
 * or adds a file per case and looks for the exact problem lines that must come out. Those lines
 * carry line numbers, so the texts of the small tree and the expected messages have to be changed
 * together.
 */
#include "tests/layers/layer_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/support/table_case.h"
#include "tests/support/temp_dir.h"

namespace kestravon::layers {
namespace {

namespace fs = std::filesystem;

// Gives each problem a line of its own for the failure messages; an empty list gives an empty
// text.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

// The source tree itself: this is the test that fails the suite on a crossing.
TEST(LayerCheckTest, TheSourceTreeKeepsTheLayersOfItsArchitecture) {
    // KESTRAVON_SOURCE_DIR is a macro the build has to define. The check reads the tree as it is
    // on disk when the test runs, so a crossing shows up without a change to this file.
    const auto problems = CheckLayers(KESTRAVON_SOURCE_DIR);
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

// The arrows of a small tree laid out as ours: a platform with a second library of the
// files that need libpng, a shell above it, the program, tests. The first block is not
// the arrows.
constexpr const char* kArrows =
    "app     -> shell, console\n"               // line 10
    "shell   -> console (the screen model),\n"  // line 11
    "           console_png\n"                  //
    "console_png -> console\n"                  // line 13
    "console -> (nothing of ours)\n"            // line 14
    "tests   -> *\n";                           // line 15

std::string Architecture(const std::string& arrows) {
    return "# Notes\n"
           "\n"
           "```\n"
           "console/   the platform\n"
           "```\n"
           "\n"
           "The arrows:\n"
           "\n"
           "```\n" +
           arrows + "```\n";
}

using Files = std::map<std::string, std::string>;

// A tree that must give no problem, with some near misses in it: an include inside a comment, one
// of a folder that is not in the tree (toml++), a link to a library that is not ours
// (PkgConfig::LIBPNG), and a build tree whose folder has no arrow. console/png.h belongs to
// console_png, not to console, because the FILES of that library name png.cpp.
Files KeptLayers() {
    return {
        {"ARCHITECTURE.md", Architecture(kArrows)},
        {"console/CMakeLists.txt",
         "# The platform.\n"
         "kestravon_library(console_png console PkgConfig::LIBPNG\n"
         "                  FILES png.cpp)\n"
         "kestravon_library(console)\n"},
        {"console/screen.h", "#pragma once\n"},
        {"console/screen.cpp", "#include \"console/screen.h\"\n"},
        {"console/png.h", "#pragma once\n#include \"console/screen.h\"\n"},
        {"console/png.cpp", "#include \"console/png.h\"\n"},
        {"shell/CMakeLists.txt", "kestravon_library(shell console_png console)\n"},
        {"shell/menu.h",
         "#pragma once\n#include \"console/screen.h\"\n#include \"console/png.h\"\n"},
        {"shell/menu.cpp",
         "#include \"shell/menu.h\"\n\n#include <vector>\n\n"
         "// #include \"app/options.h\" in a comment is no include\n"},
        {"app/CMakeLists.txt", "kestravon_library(app shell console)\n"},
        {"app/options.h", "#pragma once\n"},
        {"app/main.cpp",
         "#include \"app/options.h\"\n#include \"shell/menu.h\"\n#include \"toml++/toml.h\"\n"},
        {"tests/app_test.cpp", "#include \"app/options.h\"\n#include \"console/png.h\"\n"},
        // A build tree in the source tree is not read.
        {"build/CMakeCache.txt", ""},
        {"build/generated.cpp", "#include \"app/options.h\"\n"},
    };
}

// A name may hold folders, so the parent is made first; for a file at the top that is the root
// itself, which already exists and is no error.
std::vector<std::string> CheckTree(const Files& files) {
    testing::TempDir root;
    for (const auto& [name, text] : files) {
        fs::create_directories((root.Path() / name).parent_path());
        // The stream is a temporary that closes at the end of this statement, so each text is on
        // disk before CheckLayers reads it.
        std::ofstream(root.Path() / name) << text;
    }
    // The result is built while root still exists; the problems are plain strings and stay valid
    // after it is gone.
    return CheckLayers(root.Path());
}

// The table below only looks for the lines it expects, so a false problem in the unchanged tree
// would go unnoticed there; this test catches it.
TEST(LayerCheckTest, ATreeThatKeepsItsLayersPasses) {
    const auto problems = CheckTree(KeptLayers());
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

TEST(LayerCheckTest, EachCrossingIsNamedWithItsFileLineAndArrow) {
    const testing::NamedCase<Files, std::vector<std::string>> cases[] = {
        {"the shell includes the program",
         {{"shell/menu.cpp", "#include \"shell/menu.h\"\n#include \"app/options.h\"\n"}},
         {"shell/menu.cpp:2: #include \"app/options.h\" breaks \"shell -> console, console_png\" "
          "(ARCHITECTURE.md line 11)"}},
        {"the platform includes the shell",
         {{"console/screen.cpp", "#include \"console/screen.h\"\n#include \"shell/menu.h\"\n"}},
         {"console/screen.cpp:2: #include \"shell/menu.h\" breaks \"console -> nothing\" "
          "(ARCHITECTURE.md line 14)"}},
        {"a folder's library includes the folder's second library",
         {{"console/screen.h", "#pragma once\n#include \"console/png.h\"\n"}},
         {"console/screen.h:2: #include \"console/png.h\" breaks \"console -> nothing\" "
          "(ARCHITECTURE.md line 14)"}},
        {"the program includes the second library, which its arrow does not name",
         {{"app/main.cpp",
           "#include \"app/options.h\"\n#include \"shell/menu.h\"\n\n#include "
           "\"console/png.h\"\n"}},
         {"app/main.cpp:4: #include \"console/png.h\" breaks \"app -> shell, console\" "
          "(ARCHITECTURE.md line 10)"}},
        {"a link the arrows do not allow",
         {{"shell/CMakeLists.txt", "\nkestravon_library(shell console_png console app)\n"}},
         {"shell/CMakeLists.txt:2: shell links app, which breaks \"shell -> console, "
          "console_png\" (ARCHITECTURE.md line 11)"}},
        {"a library that includes what it does not link",
         {{"shell/CMakeLists.txt", "kestravon_library(shell console)\n"}},
         {"shell/menu.h:3: #include \"console/png.h\": shell does not link console_png "
          "(shell/CMakeLists.txt:1)"}},
        {"a folder without an arrow",
         {{"extra/tool.cpp", "#include \"console/screen.h\"\n"}},
         {"extra/: a folder of C++ files that ARCHITECTURE.md's arrows do not name"}},
        {"a library without an arrow",
         {{"console/CMakeLists.txt",
           "kestravon_library(console_png console FILES png.cpp)\n"
           "kestravon_library(console)\n"
           "kestravon_library(console_gif console FILES gif.cpp)\n"}},
         {"console/CMakeLists.txt:3: the library console_gif has no line in ARCHITECTURE.md's "
          "arrows"}},
        {"arrows that let the shell include the program",
         {{"ARCHITECTURE.md", Architecture("app     -> shell, console\n"
                                           "shell   -> console, console_png, app\n"
                                           "console_png -> console\n"
                                           "console -> (nothing of ours)\n"
                                           "tests   -> *\n")}},
         {"ARCHITECTURE.md:11: \"shell -> console, console_png, app\": nothing includes app/"}},
        {"arrows that let the platform include the shell",
         {{"ARCHITECTURE.md", Architecture("app     -> shell, console\n"
                                           "shell   -> console, console_png\n"
                                           "console_png -> console\n"
                                           "console -> shell\n"
                                           "tests   -> *\n")}},
         {"ARCHITECTURE.md:13: \"console -> shell\": console/ includes none of ours",
          "ARCHITECTURE.md: the arrows go round: shell -> console -> shell"}},
        {"an arrow to a name without a line",
         {{"ARCHITECTURE.md", Architecture("app     -> shell, console, lookup\n"
                                           "shell   -> console, console_png\n"
                                           "console_png -> console\n"
                                           "console -> (nothing of ours)\n"
                                           "tests   -> *\n")}},
         {"ARCHITECTURE.md:10: \"app -> shell, console, lookup\": lookup has no line of its own"}},
        {"no arrows at all",
         {{"ARCHITECTURE.md", "# Notes\n\n```\nconsole/   the platform\n```\n"}},
         {"ARCHITECTURE.md: no block of arrows"}},
    };
    for (const auto& c : cases) {
        Files files = KeptLayers();
        // Assigning replaces the whole text of a file already in the tree, or adds a new one such
        // as extra/tool.cpp; insert would keep the old text and the case would change nothing.
        for (const auto& [name, text] : c.input) files[name] = text;
        const auto problems = CheckTree(files);
        // One change can break several rules, so further problems and their order do not matter,
        // only that each expected line is there word for word.
        for (const auto& expected : c.expected) {
            EXPECT_NE(std::find(problems.begin(), problems.end(), expected), problems.end())
                << c.name << ": expected\n  " << expected << "\namong\n"
                << Joined(problems);
        }
    }
}

}  // namespace
}  // namespace kestravon::layers

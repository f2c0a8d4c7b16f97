// Makes the whole-program seeds: the compiled sample catalog with each key script.
//   fuzz_program_seeds OUT CATALOG SCRIPT...
// A script file holds key-script text over any number of lines (joined), "# ..." comment
// lines, and optionally an "ARGS ..." line with the command-line arguments.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "fuzz/support/program_input.h"
#include "tools/source_files.h"

using namespace kestravon;

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s OUT CATALOG SCRIPT...\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    fuzz::ProgramInput base;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(argv[2])) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        base.files.emplace_back(file.filename().string(), tools::ReadWholeFile(file).value_or(""));
    }
    for (int i = 3; i < argc; ++i) {
        fuzz::ProgramInput input = base;
        std::istringstream lines(tools::ReadWholeFile(argv[i]).value_or(""));
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with("#")) continue;
            if (line.starts_with(fuzz::kArgsTag)) {
                input.arguments = fuzz::SplitWords(line.substr(fuzz::kArgsTag.size()));
            } else {
                input.keys += line;
            }
        }
        const auto name = std::filesystem::path(argv[i]).stem().string() + ".seed";
        std::ofstream(out / name, std::ios::binary) << fuzz::PackProgramInput(input);
    }
    return 0;
}

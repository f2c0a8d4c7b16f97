#include "app/options.h"

#include <array>
#include <filesystem>

namespace kestravon::app {

namespace {

struct ValueOption {
    std::string_view name;
    void (*store)(Options&, std::string_view);
};

constexpr std::array kValueOptions{
    ValueOption{"--catalog", [](Options& o, std::string_view v) { o.catalogDir = v; }},
};

}  // namespace

Options parseOptions(const std::vector<std::string_view>& arguments) {
    Options options;
    for (std::string_view argument : arguments) {
        if (argument == "--help") {
            options.showHelp = true;
            continue;
        }
        if (argument == "--version") {
            options.showVersion = true;
            continue;
        }
        bool taken = false;
        for (const auto& option : kValueOptions) {
            if (argument == option.name) {
                options.error = std::string(option.name) +
                                " needs a value: " + std::string(option.name) + "=VALUE";
                taken = true;
            } else if (argument.starts_with(option.name) && argument.size() > option.name.size() &&
                       argument[option.name.size()] == '=') {
                const auto value = argument.substr(option.name.size() + 1);
                if (value.empty()) {
                    options.error = std::string(option.name) + " needs a value";
                } else {
                    option.store(options, value);
                }
                taken = true;
            }
        }
        if (!taken) options.programArguments.emplace_back(argument);
    }
    return options;
}

std::string usageText() {
    return "Usage: kestravon [--catalog=DIR] [m]\n"
           "\n"
           "The KESTRAVON Catalog of Vorlan trimming potentiometers.\n"
           "\n"
           "  --catalog=DIR          read the catalog from DIR (default: the current directory)\n"
           "  m, mono, ...           any argument beginning with M or m: monochrome colours\n"
           "                         and no pictures\n"
           "  --help                 show this text\n"
           "  --version              show the version\n";
}

std::optional<std::string> catalogDirectoryProblem(const std::string& dir) {
    std::error_code error;
    if (std::filesystem::is_directory(dir, error)) return std::nullopt;
    const bool exists = std::filesystem::exists(dir, error);
    return "the catalog directory " + dir + (exists ? " is not a directory" : " does not exist");
}

}  // namespace kestravon::app

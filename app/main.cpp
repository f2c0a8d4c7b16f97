// kestravon: the catalog in the terminal.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/key_tester.h"
#include "app/options.h"
#include "app/run_catalog.h"
#include "console/syslog_socket.h"
#include "console/terminal_session.h"
#include "shell/catalog_location.h"
#include "shell/startup_files.h"

// Settles everything that can fail with a plain message before RunOnTerminal takes the screen. A
// wrong option ends with 2, a record or catalog that cannot be used with 1. The order of the
// checks decides which request wins when several are given.
int main(int argc, char** argv) {
    using namespace kestravon;
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    std::optional<std::string_view> catalogVariable;
    // A string_view cannot be made from a null pointer, so an unset variable stays nullopt.
    if (const char* value = std::getenv(shell::kCatalogVariable)) catalogVariable = value;
    const app::Options options = app::ParseOptions(arguments, catalogVariable);
    // Tested before the other requests: --help together with a mistyped option reports the mistake
    // and ends with 2.
    if (options.error) {
        std::fprintf(stderr, "kestravon: %s\n%s", options.error->c_str(), app::UsageText().c_str());
        return 2;
    }
    if (options.showHelp) {
        std::fputs(app::UsageText().c_str(), stdout);
        return 0;
    }
    if (options.showVersion) {
        std::printf("kestravon %s\n", std::string(app::kVersion).c_str());
        return 0;
    }
    if (options.showKeys) {
        std::FILE* record = nullptr;
        if (!options.keysRecord.empty()) {
            // Mode "w" empties a record left by an earlier run. RunKeyTester takes the open file
            // over and closes it.
            record = std::fopen(options.keysRecord.c_str(), "w");
            if (!record) {
                std::fprintf(stderr, "kestravon: cannot write the key record %s: %s\n",
                             options.keysRecord.c_str(), std::strerror(errno));
                return 1;
            }
        }
        return console::RunOnTerminal(
            [&](console::TerminalBackend& backend) { app::RunKeyTester(backend, record); });
    }
    const char* logSocket = std::getenv(console::kSystemLogSocketVariable);
    // A variable that is set but empty counts as unset and gives the usual socket.
    console::SyslogSocket log(logSocket && *logSocket
                                  ? std::filesystem::path(logSocket)
                                  : std::filesystem::path(console::kSystemLogSocket));
    // Without a catalog there is nothing to show: say so before the terminal is taken
    // over, and where the installed sample catalog is; and tell the administrator, for
    // whom a visitor's session that never starts is otherwise silent.
    const auto hint = [] {
        return shell::InstalledCatalogHint(shell::RunningExecutable(), "kestravon",
                                           "start it with");
    };
    // The catalog is held from here to the end: a new one published meanwhile is for the
    // programs started after.
    auto held = shell::HoldCatalog(options.catalogDir);
    // HoldCatalog answers with either the text of a problem or the held directory, so the text has
    // to be ruled out before std::get asks for the directory.
    if (const auto* problem = std::get_if<std::string>(&held)) {
        log.Write(console::LogLevel::kError, "start refused: " + *problem);
        std::fprintf(stderr, "kestravon: %s%s\n", problem->c_str(), hint().c_str());
        return 1;
    }
    // Moves the directory out of held, which must not be read after this.
    const console::CatalogDir catalog = std::get<console::CatalogDir>(std::move(held));
    // A directory that could be held may still lack the menu file, so that is checked separately.
    if (!catalog.Find(shell::kMenuFileName)) {
        const std::string problem =
            shell::FileProblemText(catalog.Root(), shell::kMenuFileName, shell::kNotFoundProblem);
        log.Write(console::LogLevel::kError, "start refused: file problem: " + problem);
        // The log and the user get differently built lines about the same root, file and problem;
        // only the user's carries the hint.
        const std::string line = shell::StartupFailureLine(catalog.Root(), shell::kMenuFileName,
                                                           shell::kNotFoundProblem);
        std::fprintf(stderr, "%s%s\n", line.c_str(), hint().c_str());
        return 1;
    }
    const char* connection = std::getenv("SSH_CONNECTION");
    // Without the variable SshClient gets an empty text and returns an empty client, which
    // SessionStartLine then leaves out.
    const app::ProgramSetup setup{catalog, options.programArguments, options.printer,
                                  app::SshClient(connection ? connection : "")};
    // The lambda holds setup and log by reference; both live in main until RunOnTerminal is done.
    return console::RunOnTerminal(
        [&](console::TerminalBackend& backend) { app::RunCatalog(backend, setup, log); });
}

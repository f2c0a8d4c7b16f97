/*
 * Puts the console, the menu actions and the program together, runs them, and frames the run with
 * a start and an end in the system log. The start line is written first and the last words are set
 * after it, before the program can end. SshClient is called beforehand by whoever fills
 * ProgramSetup, and its result reaches SessionStartLine as the client.
 */
#include "app/run_catalog.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "app/catalog_actions.h"
#include "console/console.h"
#include "shell/program.h"
#include "shell/startup.h"

namespace kestravon::app {

namespace {

// An address or a port as SSH_CONNECTION holds them: digits, hexadecimal letters, dots,
// colons and the % of a scoped address.
bool AddressText(std::string_view word) {
    // The empty word needs its own test, because all_of is true for it. The narrow set of
    // characters also keeps line breaks out of the log line.
    return !word.empty() && word.size() <= 64 && std::all_of(word.begin(), word.end(), [](char c) {
        return std::isxdigit(static_cast<unsigned char>(c)) || c == '.' || c == ':' || c == '%';
    });
}

}  // namespace

std::string SshClient(std::string_view connection) {
    std::vector<std::string_view> words;
    // Five words are enough to know that there are not four, so a long text is not split to its
    // end. Two spaces in a row make an empty word, which AddressText refuses.
    while (!connection.empty() && words.size() < 5) {
        const auto space = connection.find(' ');
        words.push_back(connection.substr(0, space));
        connection =
            space == std::string_view::npos ? std::string_view() : connection.substr(space + 1);
    }
    if (words.size() != 4 || !std::all_of(words.begin(), words.end(), AddressText)) return {};
    return std::string(words[0]) + " port " + std::string(words[1]);
}

std::string SessionStartLine(const std::filesystem::path& real, const std::filesystem::path& given,
                             std::string_view client) {
    std::string line = "session start: catalog " + real.string();
    // The given path is added only when it differs from the real one, as with a symbolic link.
    if (given != real) line += " (as " + given.string() + ")";
    if (!client.empty()) line += ", from " + std::string(client);
    return line;
}

void RunCatalog(console::Backend& backend, const ProgramSetup& setup, console::SystemLog& log) {
    console::Console console(backend, setup.catalog, setup.printer, log);
    log.Write(console::LogLevel::kInfo,
              SessionStartLine(console.CatalogRealPath(), setup.catalog.Root(), setup.client));
    log.KeepLastWords("session end: ");
    CatalogActions actions;
    shell::Program program(console, actions);
    const std::vector<std::string_view> arguments(setup.arguments.begin(), setup.arguments.end());
    try {
        shell::RunProgram(program, arguments);
    } catch (const std::exception& error) {
        // The orderly ends say theirs through EndProgram; an error that ends the program
        // says it here.
        log.Write(console::LogLevel::kError, std::string("session end: ") + error.what());
        // The error line already tells the session's end, so the kept words are dropped before the
        // error travels on.
        log.ForgetLastWords();
        throw;
    }
}

}  // namespace kestravon::app

#pragma once
// The catalog as a visitor gets it: an sshd of the test's own with the shipped snippet, and
// ssh -tt in a terminal of the test's (libvterm in a pseudo-terminal). The program at the
// far end is found by a tag the session carries (an LC_ variable, which the server accepts
// and the program ignores).

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/daemons/private_sshd.h"
#include "tests/daemons/proc_status.h"
#include "tests/e2e/vterm_pty.h"
#include "tests/support/temp_dir.h"

namespace kestravon::serve {

inline const std::filesystem::path kBinary = KESTRAVON_BINARY_DIR;
inline const std::filesystem::path kProgram = std::filesystem::canonical(kBinary / "kestravon");
inline const std::filesystem::path kCatalog = kBinary / "catalog";

// An sshd serving the sample catalog, printouts into a fresh inbox.
struct CatalogServer {
    explicit CatalogServer(std::string mainLines = {}, std::string beforeSnippet = {})
        : sshd(daemons::SshdSetup{kProgram, kCatalog, inboxDir.path(), std::move(mainLines),
                                  std::move(beforeSnippet)}) {}

    std::vector<std::filesystem::path> printouts() const {
        std::vector<std::filesystem::path> out;
        for (const auto& entry : std::filesystem::directory_iterator(inboxDir.path())) {
            out.push_back(entry.path());
        }
        return out;
    }

    testing::TempDir inboxDir;
    daemons::PrivateSshd sshd;
};

inline std::string uniqueTag() {
    static std::atomic<int> counter{0};
    return std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

class RemoteCatalog {
  public:
    // `sent` are the variables the client sends (SetEnv); the tag is added to them.
    RemoteCatalog(const daemons::PrivateSshd& sshd, const std::string& term = "xterm-256color",
                  std::map<std::string, std::string> sent = {{"LANG", "C.UTF-8"}},
                  const std::vector<std::string>& options = {},
                  const std::vector<std::string>& command = {}, int columns = 80, int rows = 25,
                  std::map<std::string, std::string> clientEnvironment = {})
        : rows_(rows),
          tag_(uniqueTag()),
          terminal_(sshd.terminalCommand(withTag(std::move(sent), tag_), options, command),
                    withClient(e2e::terminalEnvironment(term, "", "", ""), clientEnvironment),
                    columns, rows) {}

    e2e::VtermPty& terminal() { return terminal_; }
    // The client's terminal resized: ssh tells the server, which resizes the far end's.
    void resize(int columns, int rows) {
        rows_ = rows;
        terminal_.resize(columns, rows);
    }

    bool showing(const std::string& text) const {
        for (int row = 1; row <= rows_; ++row) {
            if (terminal_.rowText(row).find(text) != std::string::npos) return true;
        }
        return false;
    }
    std::string screen() const {
        std::string text;
        for (int row = 1; row <= rows_; ++row) text += terminal_.rowText(row) + "\n";
        return text;
    }
    bool waitShowing(const std::string& text, int timeoutMs = 10000) {
        if (terminal_.waitFor([&] { return showing(text); }, timeoutMs)) return true;
        ADD_FAILURE() << "never showed \"" << text << "\":\n" << screen();
        return false;
    }

    // The far end's program, once it runs.
    std::optional<pid_t> program(int timeoutMs = 10000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end) {
            if (const auto pid = daemons::findProcess(kProgram.string(), tagEntry())) return pid;
            terminal_.pump(20);
        }
        return std::nullopt;
    }
    std::string tagEntry() const { return std::string(kTagVariable) + "=" + tag_; }

    // The picture, the notice and the terms, to the menu bar.
    bool toTheMenuBar(const std::string& pictureMark = "\xe2\x96") {
        if (!waitShowing(pictureMark)) return false;
        terminal_.character('x');
        if (!waitShowing("NOTICE")) return false;
        terminal_.character(' ');
        if (!waitShowing("Press [F7]")) return false;
        terminal_.functionKey(7);
        return waitShowing("Spring 1990");
    }

    // From the menu bar into the information form, the fields typed, to its menu's Print
    // item (Esc on the form opens the menu).
    bool toThePrintItem(const std::string& name) {
        terminal_.character('m');
        terminal_.key(VTERM_KEY_ENTER);
        if (!waitShowing("Fill in the Form")) return false;
        terminal_.key(VTERM_KEY_ENTER);
        if (!waitShowing("Mail/Fax Information Form")) return false;
        for (char ch : std::string("12/22/26") + name) terminal_.character(static_cast<unsigned char>(ch));
        for (int field = 2; field < 10; ++field) terminal_.key(VTERM_KEY_ENTER);
        for (char ch : std::string("01890")) terminal_.character(static_cast<unsigned char>(ch));
        if (!waitShowing("ZIP Code: 01890") || !waitShowing("Name: " + name)) return false;
        terminal_.key(VTERM_KEY_ESCAPE);
        return waitShowing("Print the Form");
    }

    static constexpr const char* kTagVariable = "LC_KESTRAVON_TEST";

  private:
    static std::map<std::string, std::string> withClient(std::map<std::string, std::string> env,
                                                         const std::map<std::string, std::string>& more) {
        env.insert(more.begin(), more.end());
        return env;
    }
    static std::map<std::string, std::string> withTag(std::map<std::string, std::string> sent,
                                                      const std::string& tag) {
        sent[kTagVariable] = tag;
        return sent;
    }

    int rows_;
    std::string tag_;
    e2e::VtermPty terminal_;
};

// Waits until the process has ended; the milliseconds it took, or nothing after timeoutMs.
inline std::optional<long> millisecondsUntilEnded(pid_t pid, int timeoutMs) {
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::milliseconds(timeoutMs);
    while (!daemons::hasEnded(pid)) {
        if (std::chrono::steady_clock::now() > end) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start)
        .count();
}

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace kestravon::serve

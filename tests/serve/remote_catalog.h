#pragma once
// The catalog as a visitor gets it: an sshd of the test's own with the shipped snippet, and
// ssh -tt in a terminal of the test's (libvterm in a pseudo-terminal). The program at the
// far end is found by a tag the session carries (an LC_ variable, which the server accepts
// and the program ignores).

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/daemons/private_sshd.h"
#include "tests/daemons/proc_status.h"
#include "tests/e2e/vterm_pty.h"
#include "tests/support/catalog_terminal.h"
#include "tests/support/temp_dir.h"

namespace kestravon::serve {

inline const std::filesystem::path kBinary = KESTRAVON_BINARY_DIR;
inline const std::filesystem::path kProgram = std::filesystem::canonical(kBinary / "kestravon");
inline const std::filesystem::path kCatalog = kBinary / "catalog";

// An sshd serving the sample catalog, printouts into a fresh inbox.
struct CatalogServer {
    explicit CatalogServer(std::string mainLines = {}, std::string beforeSnippet = {},
                           std::string keyOptions = {})
        : sshd(daemons::SshdSetup{kProgram, kCatalog, inboxDir.Path(), std::move(mainLines),
                                  std::move(keyOptions), std::move(beforeSnippet)}) {}

    std::vector<std::filesystem::path> Printouts() const {
        std::vector<std::filesystem::path> out;
        for (const auto& entry : std::filesystem::directory_iterator(inboxDir.Path())) {
            out.push_back(entry.path());
        }
        return out;
    }

    testing::TempDir inboxDir;
    daemons::PrivateSshd sshd;
};

inline std::string UniqueTag() {
    static std::atomic<int> counter{0};
    return std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

// The catalog through ssh -tt in a terminal of the test's.
class RemoteCatalog : public testing::CatalogTerminal {
  public:
    // `sent` are the variables the client sends (SetEnv); the tag is added to them.
    RemoteCatalog(const daemons::PrivateSshd& sshd, const std::string& term = "xterm-256color",
                  std::map<std::string, std::string> sent = {{"LANG", "C.UTF-8"}},
                  const std::vector<std::string>& options = {},
                  const std::vector<std::string>& command = {},
                  const std::map<std::string, std::string>& clientEnvironment = {})
        : RemoteCatalog(UniqueTag(), sshd, term, std::move(sent), options, command,
                        clientEnvironment) {}

    // The far end's program, once it runs.
    std::optional<pid_t> Program() {
        std::optional<pid_t> pid;
        Terminal().WaitFor([&] {
            pid = daemons::FindProcess(kProgram.string(), TagEntry());
            return pid.has_value();
        });
        return pid;
    }
    std::string TagEntry() const { return std::string(kTagVariable) + "=" + tag_; }

    static constexpr const char* kTagVariable = "LC_KESTRAVON_TEST";

  protected:
    std::optional<pid_t> ProgramPid() override { return Program(); }

  private:
    RemoteCatalog(std::string tag, const daemons::PrivateSshd& sshd, const std::string& term,
                  std::map<std::string, std::string> sent, const std::vector<std::string>& options,
                  const std::vector<std::string>& command,
                  const std::map<std::string, std::string>& clientEnvironment)
        : CatalogTerminal(
              sshd.TerminalCommand(WithTag(std::move(sent), tag), options, command),
              WithClient(e2e::TerminalEnvironment(term, "", "", ""), clientEnvironment)),
          tag_(std::move(tag)) {}

    static std::map<std::string, std::string> WithClient(
        std::map<std::string, std::string> env, const std::map<std::string, std::string>& more) {
        env.insert(more.begin(), more.end());
        return env;
    }
    static std::map<std::string, std::string> WithTag(std::map<std::string, std::string> sent,
                                                      const std::string& tag) {
        sent[kTagVariable] = tag;
        return sent;
    }

    std::string tag_;
};

// How long a process of the session takes to end, as the tests here ask it.
using daemons::MillisecondsUntilEnded;

}  // namespace kestravon::serve

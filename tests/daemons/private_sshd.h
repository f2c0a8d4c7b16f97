#pragma once
// An sshd of the test's own: the catalog's snippet as it is shipped, its places filled in,
// included from a main configuration like Debian's, on 127.0.0.1 at a free port, with a
// host key and a visitor's key made for the run in a temporary directory.
//
// The visitor is, where the test can make one, an account as docs/serving.md sets it up: a
// system account `catalog` with /bin/sh for its shell, a home folder root's and empty, no
// password (`*`, as sshd's UsePAM no wants it), that owns the inbox and nothing else. Run as
// root, sshd runs in a mount namespace of its own (below), and there the account is added
// to copies of /etc/passwd, /etc/group and /etc/shadow bound over the system's; nothing of
// the system's own files changes. Where that cannot be (an ordinary user, no namespaces,
// or a build the account could not reach), the visitor is the user running the test and
// the Match block names that user; that user's login shell runs the ForceCommand, and
// Debian's bash, run by sshd, reads ~/.bashrc first (which may print, or take a good part
// of a second), so a drop-in read before the snippet sets SHLVL=1 for the visitor, which
// bash takes for a shell started from another and reads nothing.
//
// Run as root, sshd wants its privilege separation folder /run/sshd, which only a running
// system sshd has, and writes every login into the system's records. So as root it runs in
// a mount namespace of its own, where /run is a fresh tmpfs and the login records are the
// run's files; where namespaces are not allowed (a container without the right), it falls
// back to creating /run/sshd as Debian's start script does. Nothing of a system sshd is used
// or touched.

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/daemons/spawned_process.h"
#include "tests/support/temp_dir.h"

namespace kestravon::daemons {

// The places the shipped snippet leaves open.
struct SnippetPlaces {
    std::string visitor;
    std::filesystem::path program;
    std::filesystem::path catalog;
    std::filesystem::path inbox;
    std::filesystem::path authorizedKeys;
};

// The snippet as it is installed, from the source tree.
std::filesystem::path ShippedSnippet();
// The snippet's text with its places filled in; throws when one is left.
std::string FillInSnippet(std::string text, const SnippetPlaces& places);

struct SshdSetup {
    std::filesystem::path program;  // the catalog program the snippet runs
    std::filesystem::path catalog;
    std::filesystem::path inbox;
    // Global lines of the main configuration besides those it always has.
    std::string mainLines;
    // Options in front of the visitor's key in the key file (restrict,pty).
    std::string keyOptions;
    // A drop-in file read before the snippet: a Match block there wins over the snippet's
    // own values (sshd keeps the first value it finds). @KESTRAVON_VISITOR@ stands for the
    // visitor's name.
    std::string beforeSnippet;
};

class PrivateSshd {
  public:
    explicit PrivateSshd(const SshdSetup& setup);
    ~PrivateSshd();
    PrivateSshd(const PrivateSshd&) = delete;
    PrivateSshd& operator=(const PrivateSshd&) = delete;

    int Port() const { return port_; }
    const std::filesystem::path& Dir() const { return dir_.Path(); }
    // The visitor's account name.
    const std::string& User() const { return user_; }
    uid_t VisitorUid() const { return visitorUid_; }
    // Whether the visitor is an account of the run's own, as docs/serving.md makes it (and not
    // the user running the test).
    bool VisitorHasItsOwnAccount() const { return ownAccount_; }
    // Whether this process can make such an account (root, with mount namespaces).
    static bool AccountsCanBeMade();
    pid_t ListenerPid() const { return listener_->Pid(); }

    // ssh's options that make it talk to this daemon alone, with the run's key: no user
    // configuration, no agent, the host key known ahead. Without the port option.
    std::vector<std::string> ClientOptions() const;
    // ssh [ClientOptions] -p PORT [options] USER@127.0.0.1 [command...]
    std::vector<std::string> SshCommand(const std::vector<std::string>& options = {},
                                        const std::vector<std::string>& command = {}) const;
    std::string Destination() const { return user_ + "@127.0.0.1"; }
    // Throws with the reason when this sshd cannot give a session a terminal here: run by
    // an ordinary user, sshd hands the new pseudo-terminal to the tty group, which only
    // works where /dev/pts gives new terminals that group already (Debian mounts it with
    // gid=5) or the user belongs to it.
    static void CheckTerminalsCanBeHandedOver();

    // ssh -tt for a terminal of the test's, the variables given sent along (SetEnv; only
    // those the server accepts arrive). argv[0] is ssh's full path.
    std::vector<std::string> TerminalCommand(const std::map<std::string, std::string>& sent = {},
                                             const std::vector<std::string>& options = {},
                                             const std::vector<std::string>& command = {}) const;

    // The configuration sshd would apply to a connection of that user (sshd -T); the
    // visitor's by default.
    std::string EffectiveConfiguration(const std::string& user = {}) const;
    std::string Log() const;

    // Ends the listener and starts a new one on the same port: sessions already open keep
    // their own processes.
    void RestartListener();
    // Ends every connection's processes that this daemon started and that still run.
    void EndConnections();
    // Those processes: of the listener now, and of the listeners before it.
    std::vector<pid_t> ConnectionsRunning();
    // Reaps the connections of listeners before this one that have ended, where they came
    // to this process (a child subreaper); no other process is waited for.
    void ReapFormerConnections();

  private:
    std::vector<std::string> SshdCommand(const std::vector<std::string>& arguments) const;
    // Makes the visitor's account for sshd's namespace, where it can; false otherwise.
    bool MakeVisitorAccount(const SshdSetup& setup);
    void StartListener();
    void RememberConnections();

    // First, so that it goes after the listener, also when the constructor throws.
    testing::TempDir dir_;
    std::string user_;
    bool ownAccount_ = false;
    uid_t visitorUid_ = 0;
    int port_ = 0;
    std::unique_ptr<SpawnedProcess> listener_;
    // Per-connection processes of earlier listeners: pid and start time (against reuse).
    std::vector<std::pair<pid_t, unsigned long long>> connections_;
};

// The name of the user running this process.
std::string CurrentUser();

}  // namespace kestravon::daemons

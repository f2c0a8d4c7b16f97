/*
 * Sets up, runs and tears down an sshd for a test, and builds the ssh command lines that reach it.
 * The constructor settles who the visitor is first, because the folder's mode, the filled-in
 * snippet and the extra Match block depend on it; then it writes keys and configuration and starts
 * the listener. Each run of sshd, whether a check, the listener or a query, goes through
 * SshdCommand and needs KESTRAVON_SSHD_DIR in its environment for the namespace script. Client
 * commands build on one another, from ClientOptions through SshCommand to TerminalCommand.
 * Connections outlive a listener that is restarted, so their processes are noted in connections_
 * before it stops and are ended or reaped from there.
 */
#include "tests/daemons/private_sshd.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "console/find_on_path.h"
#include "tests/daemons/loopback.h"
#include "tests/daemons/proc_status.h"
#include "tests/support/file_text.h"

namespace kestravon::daemons {

using testing::ReadFileText;
using testing::WriteText;

namespace {

// A full path, because sshd executes itself again for connections and refuses to start under a
// relative name.
constexpr const char* kSshd = "/usr/sbin/sshd";

// Writes the private key to the path and the public one beside it with .pub added. The empty
// passphrase lets sshd and a batch-mode ssh use the keys without a prompt. The path must be new,
// as ssh-keygen asks before it overwrites a key.
void MakeKey(const std::filesystem::path& path) {
    std::string output;
    if (RunToEnd({"ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-C", "kestravon-test", "-f",
                  path.string()},
                 {}, &output) != 0) {
        throw std::runtime_error("ssh-keygen failed: " + output);
    }
}

// Whether this process may make a mount namespace of its own (root outside a restricted
// container).
bool NamespacesAllowed() {
    // Found out by trying: unshare runs `true` in such a namespace. The static keeps the first
    // answer for the life of the process, so the account, the fallback for /run/sshd and the sshd
    // command lines all go by the same one.
    static const bool kAllowed =
        RunToEnd({"unshare", "--mount", "--propagation", "private", "true"}, {}) == 0;
    return kAllowed;
}

// Run as root in its own mount namespace: a fresh /run with the privilege separation
// folder, the login records bound to the run's own files, and the account files with the
// visitor's account in them bound over the system's where the run made them.
constexpr const char* kNamespaceScript =
    "set -e\n"
    "mount -t tmpfs -o mode=0755 tmpfs /run\n"
    "mkdir -m 0755 /run/sshd\n"
    "for record in wtmp btmp lastlog; do\n"
    "  if [ -e /var/log/$record ]; then\n"
    "    : > \"$KESTRAVON_SSHD_DIR/$record\"\n"
    "    mount --bind \"$KESTRAVON_SSHD_DIR/$record\" /var/log/$record\n"
    "  fi\n"
    "done\n"
    "for accounts in passwd group shadow; do\n"
    "  if [ -e \"$KESTRAVON_SSHD_DIR/accounts/$accounts\" ]; then\n"
    "    mount --bind \"$KESTRAVON_SSHD_DIR/accounts/$accounts\" /etc/$accounts\n"
    "  fi\n"
    "done\n"
    "exec \"$@\"\n";

// The account name of docs/serving.md, unless the system has an account of that name already.
std::string VisitorAccountName() {
    return getpwnam("catalog") == nullptr ? "catalog" : "kestravon-catalog";
}

// A system account's id that neither a user nor a group of the system has (useradd
// --system takes them from 999 down).
std::optional<uid_t> FreeSystemId() {
    // The one number serves as both user and group id, so it must be free as both: if 999 is taken
    // by a group only, it is skipped and 998 is tried. With 900 to 999 all taken there is no id,
    // and MakeVisitorAccount gives up.
    for (uid_t id = 999; id >= 900; --id) {
        if (getpwuid(id) == nullptr && getgrgid(static_cast<gid_t>(id)) == nullptr) return id;
    }
    return std::nullopt;
}

// Whether the account can run the program, read the catalog and write into the inbox: a
// build in a folder only root may enter cannot be served to it.
bool AccountReaches(uid_t id, const SshdSetup& setup) {
    // The identity is changed in a child, since a process that has given up root cannot take it
    // back.
    const pid_t child = fork();
    if (child == 0) {
        const gid_t group = static_cast<gid_t>(id);
        // The order matters: setgroups and setgid need root, which setuid gives away. As root,
        // setuid changes the real id too, and that is the one access() checks by.
        const bool reaches = setgroups(0, nullptr) == 0 && setgid(group) == 0 && setuid(id) == 0 &&
                             access(setup.program.c_str(), X_OK) == 0 &&
                             access((setup.catalog / "ts.mnu").c_str(), R_OK) == 0 &&
                             access(setup.inbox.c_str(), W_OK | X_OK) == 0;
        // _exit, so that the child does not run the parent's exit handlers or flush its copied
        // output buffers.
        _exit(reaches ? 0 : 1);
    }
    int status = 0;
    // A failed fork, a child ended by a signal and a nonzero exit all count as not reaching.
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

void Replace(std::string& text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text does not loop forever. The searched text must not be empty.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

}  // namespace

std::string CurrentUser() {
    // Goes by the real user id. The entry lies in storage that later lookups may overwrite, so the
    // name is returned as a copy.
    const passwd* entry = getpwuid(getuid());
    if (entry == nullptr) throw std::runtime_error("the user running the test has no name");
    return entry->pw_name;
}

std::filesystem::path ShippedSnippet() {
    return std::filesystem::path(KESTRAVON_SOURCE_DIR) / "packaging" / "kestravon-sshd.conf.in";
}

std::string FillInSnippet(std::string text, const SnippetPlaces& places) {
    Replace(text, "@KESTRAVON_VISITOR@", places.visitor);
    Replace(text, "@KESTRAVON_PROGRAM@", places.program.string());
    Replace(text, "@KESTRAVON_CATALOG@", places.catalog.string());
    Replace(text, "@KESTRAVON_INBOX@", places.inbox.string());
    Replace(text, "@KESTRAVON_AUTHORIZED_KEYS@", places.authorizedKeys.string());
    // Looks for a leftover once all five places are filled, so a placeholder newly added to the
    // snippet fails here by name and not later inside sshd. For text starting with
    // @KESTRAVON_PORT@, left is 0, the closing @ is at 15, and the 16 characters between them go
    // into the message.
    if (const auto left = text.find("@KESTRAVON_"); left != std::string::npos) {
        throw std::runtime_error("the snippet has a place the test does not fill: " +
                                 text.substr(left, text.find('@', left + 1) - left + 1));
    }
    return text;
}

// The user id is checked first, so an ordinary user does not start unshare for nothing.
bool PrivateSshd::AccountsCanBeMade() { return getuid() == 0 && NamespacesAllowed(); }

bool PrivateSshd::MakeVisitorAccount(const SshdSetup& setup) {
    if (!AccountsCanBeMade()) return false;
    const auto id = FreeSystemId();
    if (!id) return false;
    const std::string name = VisitorAccountName();
    const std::string number = std::to_string(*id);
    const auto home = Dir() / "home";  // root's and empty, as /var/lib/kestravon
    std::filesystem::create_directory(home);
    chmod(home.c_str(), 0755);
    // The inbox as docs/serving.md makes it: the account's, set-group-ID, for it and its group.
    if (chown(setup.inbox.c_str(), *id, static_cast<gid_t>(*id)) != 0 ||
        chmod(setup.inbox.c_str(), 02770) != 0 || !AccountReaches(*id, setup)) {
        return false;
    }
    // Written only after the account is known to reach its files: the namespace script binds
    // whatever it finds in this folder, so a refused account must leave none here.
    const auto accounts = Dir() / "accounts";
    // With id 999 the added line begins catalog:x:999:999:: and goes on with the home folder and
    // the shell. It is appended directly, so it counts on the system's file ending in a newline.
    WriteText(accounts / "passwd", ReadFileText("/etc/passwd") + name + ":x:" + number + ":" +
                                       number + "::" + home.string() + ":/bin/sh\n");
    WriteText(accounts / "group", ReadFileText("/etc/group") + name + ":x:" + number + ":\n");
    WriteText(accounts / "shadow", ReadFileText("/etc/shadow") + name + ":*:20000:0:99999:7:::\n");
    chmod((accounts / "shadow").c_str(), 0640);
    // Set last: on each return of false above, the user name and id from the constructor's
    // initializers still stand, and the visitor is the user running the test.
    user_ = name;
    visitorUid_ = *id;
    return true;
}

PrivateSshd::PrivateSshd(const SshdSetup& setup)
    : dir_("kestravon-sshd-", "/tmp"), user_(CurrentUser()), visitorUid_(getuid()) {
    // Needs Dir() and comes before anything that names the visitor. The result also picks the
    // folder's mode: 0711 lets another account pass through to a file whose path it knows, without
    // listing the folder.
    ownAccount_ = MakeVisitorAccount(setup);
    // The run's private keys are in it; sshd reads the key file as the visitor.
    chmod(Dir().c_str(), ownAccount_ ? 0711 : 0700);
    MakeKey(Dir() / "host_key");
    MakeKey(Dir() / "visitor_key");
    // Options stand before the key on the same line, parted by one space: restrict,pty gives a
    // line starting "restrict,pty ssh-ed25519". Without options the line is the public key as it
    // is.
    WriteText(Dir() / "authorized_keys", (setup.keyOptions.empty() ? "" : setup.keyOptions + " ") +
                                             ReadFileText(Dir() / "visitor_key.pub"));
    chmod((Dir() / "authorized_keys").c_str(), 0644);
    // The snippet reads the `current` release of a folder of releases: here one of the
    // run's own, whose `current` leads to the catalog served.
    const auto releases = Dir() / "catalog";
    std::filesystem::create_directories(releases);
    // Made absolute because a relative link target is resolved from the link's own folder, not
    // from the working directory.
    std::filesystem::create_directory_symlink(std::filesystem::absolute(setup.catalog),
                                              releases / "current");
    // The catalog place gets the folder of releases, not setup.catalog, which is reached through
    // the link.
    const SnippetPlaces places{user_, setup.program, releases, setup.inbox,
                               Dir() / "authorized_keys"};
    WriteText(Dir() / "sshd_config.d" / "kestravon.conf",
              FillInSnippet(ReadFileText(ShippedSnippet()), places));
    // Include reads the files in lexical order, so 00-before.conf comes ahead of kestravon.conf
    // and its values win. Without an account of the run's own, the text begins with a Match block,
    // so lines of beforeSnippet ahead of a Match of their own belong to that block and are not
    // global.
    WriteText(Dir() / "sshd_config.d" / "00-before.conf",
              FillInSnippet((ownAccount_ ? "" : "Match User " + user_ + "\n    SetEnv SHLVL=1\n") +
                                setup.beforeSnippet,
                            places));
    // Chosen once and kept: the configuration, known_hosts and the client commands all carry this
    // number, so a restarted listener must come back on it.
    port_ = FreeLoopbackPort();
    // Debian's main file: the drop-in folder first, then its own lines. StrictModes is
    // off because the key file lies under /tmp (whatever TMPDIR says), which everyone may
    // write to; a real installation keeps it on (its key file is under /etc/ssh).
    WriteText(Dir() / "sshd_config", "Include " + (Dir() / "sshd_config.d").string() +
                                         "/*.conf\n"
                                         "KbdInteractiveAuthentication no\n"
                                         "X11Forwarding yes\n"
                                         "PrintMotd no\n"
                                         "AcceptEnv LANG LC_*\n"
                                         "Subsystem sftp /usr/lib/openssh/sftp-server\n"
                                         "Port " +
                                         std::to_string(port_) +
                                         "\n"
                                         "ListenAddress 127.0.0.1\n"
                                         "HostKey " +
                                         (Dir() / "host_key").string() +
                                         "\n"
                                         "PidFile " +
                                         (Dir() / "sshd.pid").string() +
                                         "\n"
                                         "UsePAM no\n"
                                         "StrictModes no\n"
                                         "LogLevel VERBOSE\n" +
                                         setup.mainLines + "\n");
    WriteText(Dir() / "known_hosts",
              "[127.0.0.1]:" + std::to_string(port_) + " " + ReadFileText(Dir() / "host_key.pub"));
    // Has to come before StartListener, as sshd wants the folder even when it only checks its
    // configuration.
    if (getuid() == 0 && !NamespacesAllowed()) {
        // As Debian's start script does for the system sshd.
        std::filesystem::create_directories("/run/sshd");
        chmod("/run/sshd", 0755);
    }
    StartListener();
}

PrivateSshd::~PrivateSshd() {
    // Before the listener stops, since its open connections are found as children of its pid.
    EndConnections();
    if (listener_) listener_->Stop();
    listener_.reset();
}

std::vector<std::string> PrivateSshd::SshdCommand(const std::vector<std::string>& arguments) const {
    std::vector<std::string> argv;
    // The word sh after the script becomes $0, and sshd with its arguments becomes "$@", which the
    // script executes at its end. unshare and the shell each replace themselves, so the process
    // started ends up as sshd itself, under the same pid; finding its connections by that pid
    // depends on this.
    if (getuid() == 0 && NamespacesAllowed()) {
        argv = {"unshare", "--mount", "--propagation",  "private", "--",
                "/bin/sh", "-c",      kNamespaceScript, "sh"};
    }
    argv.push_back(kSshd);
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return argv;
}

void PrivateSshd::StartListener() {
    const auto config = (Dir() / "sshd_config").string();
    std::string check;
    // A trial run with -t first, so that a mistake in the configuration is reported in sshd's own
    // words and not as a listener that does not come up.
    if (RunToEnd(SshdCommand({"-t", "-f", config}), {{"KESTRAVON_SSHD_DIR", Dir().string()}},
                 &check) != 0) {
        throw std::runtime_error("sshd refuses the configuration: " + check);
    }
    // -D keeps sshd in the foreground; otherwise it would detach and the process held here would
    // end at once. -E sends its messages to the file that Log() reads.
    listener_ = std::make_unique<SpawnedProcess>(
        SshdCommand({"-D", "-f", config, "-E", (Dir() / "sshd.log").string()}),
        std::map<std::string, std::string>{{"KESTRAVON_SSHD_DIR", Dir().string()}},
        Dir() / "sshd.out");
    listener_->WaitUntilReady([&] { return AcceptsConnections(port_); }, "sshd", "does not listen",
                              [&] { return Log(); });
}

std::vector<std::string> PrivateSshd::ClientOptions() const {
    // With -F, ssh leaves out the system's configuration as well as the user's. BatchMode makes it
    // fail where it would otherwise wait for an answer. ConnectTimeout takes whole seconds, so the
    // division drops the rest: 2500 ms would give 2.
    return {"-F", "/dev/null",
            "-o", "UserKnownHostsFile=" + (Dir() / "known_hosts").string(),
            "-o", "GlobalKnownHostsFile=/dev/null",
            "-o", "StrictHostKeyChecking=yes",
            "-o", "UpdateHostKeys=no",
            "-o", "BatchMode=yes",
            "-o", "IdentitiesOnly=yes",
            "-o", "IdentityAgent=none",
            "-o", "IdentityFile=" + (Dir() / "visitor_key").string(),
            "-o", "ConnectTimeout=" + std::to_string(testing::kPatienceMs / 1000),
            "-o", "LogLevel=ERROR"};
}

std::vector<std::string> PrivateSshd::SshCommand(const std::vector<std::string>& options,
                                                 const std::vector<std::string>& command) const {
    std::vector<std::string> argv{"ssh"};
    const auto client = ClientOptions();
    // These come ahead of the caller's options, and for a single-valued option ssh keeps the first
    // value it gets: a BatchMode=no in `options` has no effect.
    argv.insert(argv.end(), client.begin(), client.end());
    argv.push_back("-p");
    argv.push_back(std::to_string(port_));
    argv.insert(argv.end(), options.begin(), options.end());
    argv.push_back(Destination());
    // ssh joins these words with spaces into one command line for the other side, so an argument
    // that contains spaces needs quoting by the caller.
    argv.insert(argv.end(), command.begin(), command.end());
    return argv;
}

void PrivateSshd::CheckTerminalsCanBeHandedOver() {
    // Root may give a terminal to any group.
    if (getuid() == 0) return;
    const group* tty = getgrnam("tty");
    if (tty == nullptr) return;  // sshd then keeps the user's own group
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0) throw std::runtime_error("no pseudo-terminal can be opened");
    // The terminal's group is read while the master is still open, as its device entry goes away
    // once the master is closed.
    struct stat slave {};
    const bool known =
        grantpt(master) == 0 && unlockpt(master) == 0 && stat(ptsname(master), &slave) == 0;
    close(master);
    // If the group could not be read, nothing is claimed here and the session is left to show what
    // happens.
    if (!known || slave.st_gid == tty->gr_gid) return;
    // The first call only counts the groups, the second fills the list, and the list is then cut
    // to the number really returned. A failure gives -1, which max turns into an empty list.
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(0, getgroups(0, nullptr))));
    groups.resize(static_cast<std::size_t>(
        std::max(0, getgroups(static_cast<int>(groups.size()), groups.data()))));
    if (std::find(groups.begin(), groups.end(), tty->gr_gid) != groups.end()) return;
    throw std::runtime_error("sshd run by " + CurrentUser() +
                             " cannot hand a terminal to a session here: new "
                             "pseudo-terminals get group " +
                             std::to_string(slave.st_gid) + ", not tty (" +
                             std::to_string(tty->gr_gid) +
                             "), and the user is not in the tty group. Mount "
                             "/dev/pts with gid=5 as Debian does, or run the tests as root.");
}

std::vector<std::string> PrivateSshd::TerminalCommand(
    const std::map<std::string, std::string>& sent, const std::vector<std::string>& options,
    const std::vector<std::string>& command) const {
    CheckTerminalsCanBeHandedOver();
    // Given twice, -t asks for a terminal even when ssh's own input is not one.
    std::vector<std::string> all{"-tt"};
    if (!sent.empty()) {
        // All variables go into one option, since ssh keeps only the first SetEnv it meets: LANG=C
        // and LC_TIME=POSIX become "SetEnv=LANG=C LC_TIME=POSIX". ssh splits the list at spaces,
        // so a value must not contain any. For the same reason a SetEnv in `options` is ignored
        // when `sent` is not empty.
        std::string list;
        for (const auto& [name, value] : sent)
            list += (list.empty() ? "" : " ") + name + "=" + value;
        all.insert(all.end(), {"-o", "SetEnv=" + list});
    }
    all.insert(all.end(), options.begin(), options.end());
    auto argv = SshCommand(all, command);
    // Null when PATH is not set, which must not be passed on as a string.
    const char* path = std::getenv("PATH");
    const auto ssh = console::FindOnPath("ssh", path ? path : "");
    if (!ssh) throw std::runtime_error("ssh is not on the PATH (openssh-client)");
    argv[0] = ssh->string();
    return argv;
}

std::string PrivateSshd::EffectiveConfiguration(const std::string& user) const {
    std::string output;
    // -C describes the connection, without which the Match blocks would not be weighed. The exit
    // status is not looked at: callers get whatever output was collected.
    RunToEnd(
        SshdCommand({"-T", "-f", (Dir() / "sshd_config").string(), "-C",
                     "user=" + (user.empty() ? user_ : user) + ",host=localhost,addr=127.0.0.1"}),
        {{"KESTRAVON_SSHD_DIR", Dir().string()}}, &output);
    return output;
}

std::string PrivateSshd::Log() const { return ReadFileText(Dir() / "sshd.log"); }

void PrivateSshd::RememberConnections() {
    // Only works while the listener lives, because the children are looked up by its pid. The
    // start time is kept because a pid may later belong to another process.
    for (pid_t child : ChildrenOf(listener_->Pid())) {
        connections_.emplace_back(child, StartTimeOf(child));
    }
}

void PrivateSshd::RestartListener() {
    // Before Stop: afterwards the open sessions are no longer the listener's children and could
    // not be found.
    RememberConnections();
    listener_->Stop();
    StartListener();
}

void PrivateSshd::EndConnections() {
    if (listener_) RememberConnections();
    for (const auto& [pid, started] : connections_) {
        // Signals only the process that was noted: if pid 4321 was recorded with start time 88000
        // and now shows 91500, it is another one and is left alone. A recorded 0 identifies no
        // process and is skipped.
        if (started != 0 && StartTimeOf(pid) == started) kill(pid, SIGTERM);
    }
    // While the listener still runs it reaps them; give them the moment they need.
    testing::WaitUntil([&] {
        // A connection counts as over when its pid is gone or has passed to another process, or
        // when the process has ended and merely waits to be reaped.
        return std::all_of(connections_.begin(), connections_.end(), [](const auto& connection) {
            return StartTimeOf(connection.first) != connection.second || HasEnded(connection.first);
        });
    });
    connections_.clear();
}

std::vector<pid_t> PrivateSshd::ConnectionsRunning() {
    std::vector<pid_t> out;
    // Needs a listener. Its present children come first, then those noted at restarts; the two do
    // not overlap, since noted processes belonged to listeners that have been stopped.
    for (pid_t child : ChildrenOf(listener_->Pid())) {
        if (!HasEnded(child)) out.push_back(child);
    }
    for (const auto& [pid, started] : connections_) {
        if (started != 0 && StartTimeOf(pid) == started && !HasEnded(pid)) out.push_back(pid);
    }
    return out;
}

void PrivateSshd::ReapFormerConnections() {
    for (const auto& [pid, started] : connections_) {
        const auto stat = ReadProcStat(pid);
        // Reaps only an ended process that is the very one noted and is now this process's own
        // child. Waiting for that one pid leaves the exit statuses of other children to whoever
        // started them, and WNOHANG keeps the call from blocking.
        if (stat && stat->startTime == started && stat->parent == getpid() && stat->state == 'Z') {
            waitpid(pid, nullptr, WNOHANG);
        }
    }
}

}  // namespace kestravon::daemons

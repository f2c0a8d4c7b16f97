#include "tests/daemons/private_cupsd.h"

#include <sys/stat.h>

#include <stdexcept>

#include "tests/support/file_text.h"

namespace kestravon::daemons {

using testing::ReadFileText;
using testing::WriteText;

namespace {

constexpr const char* kCupsd = "/usr/sbin/cupsd";

// The device: DEVICE_URI is kestravon-file:PATH. Without arguments a backend lists the
// devices it can find: none. The job is in the file named by the sixth argument; its title,
// the third, goes on a line of PATH.titles.
constexpr const char* kFileBackend =
    "#!/bin/sh\n"
    "[ $# -eq 0 ] && exit 0\n"
    "out=${DEVICE_URI#kestravon-file:}\n"
    "printf '%s\\n' \"$3\" >> \"$out.titles\"\n"
    "if [ -n \"$6\" ]; then cat -- \"$6\" >> \"$out\"; else cat >> \"$out\"; fi\n";

}  // namespace

// In /tmp whatever TMPDIR says, so that the socket's path stays short and the lp user can
// reach the folder: run as root, cupsd hands the spool to the lp group and runs filters as
// lp, which must reach their folders through this one.
PrivateCupsd::PrivateCupsd() : dir_("kestravon-cups-", "/tmp") {
    chmod(Dir().c_str(), 0755);
    for (const char* sub : {"conf/ppd", "conf/ssl", "spool/tmp", "cache", "state", "logs",
                            "serverbin/backend", "home"}) {
        std::filesystem::create_directories(Dir() / sub);
    }
    // The scheduler's own helpers from the system, the backend of ours. Run as root it
    // runs a backend that only its owner may touch as root, as here (0700).
    for (const char* sub : {"daemon", "filter", "notifier"}) {
        std::filesystem::create_directory_symlink(std::filesystem::path("/usr/lib/cups") / sub,
                                                  Dir() / "serverbin" / sub);
    }
    const auto backend = Dir() / "serverbin/backend/kestravon-file";
    WriteText(backend, kFileBackend);
    chmod(backend.c_str(), 0700);
    const std::string d = Dir().string();
    WriteText(Dir() / "conf/cupsd.conf",
              "Listen " + d +
                  "/cups.sock\n"
                  "LogLevel debug\n"
                  "Browsing No\n"
                  "BrowseLocalProtocols none\n"
                  "WebInterface No\n"
                  "DefaultAuthType None\n"
                  "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                  "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
                  "<Policy default>\n  <Limit All>\n    Order allow,deny\n    Allow all\n"
                  "  </Limit>\n</Policy>\n");
    WriteText(Dir() / "conf/cups-files.conf", "ServerRoot " + d +
                                                  "/conf\n"
                                                  "RequestRoot " +
                                                  d +
                                                  "/spool\n"
                                                  "TempDir " +
                                                  d +
                                                  "/spool/tmp\n"
                                                  "CacheDir " +
                                                  d +
                                                  "/cache\n"
                                                  "StateDir " +
                                                  d +
                                                  "/state\n"
                                                  "ServerBin " +
                                                  d +
                                                  "/serverbin\n"
                                                  "DataDir /usr/share/cups\n"
                                                  "ErrorLog " +
                                                  d +
                                                  "/logs/error_log\n"
                                                  "AccessLog " +
                                                  d +
                                                  "/logs/access_log\n"
                                                  "PageLog " +
                                                  d + "/logs/page_log\n");
    daemon_ = std::make_unique<SpawnedProcess>(
        std::vector<std::string>{kCupsd, "-f", "-c", d + "/conf/cupsd.conf", "-s",
                                 d + "/conf/cups-files.conf"},
        std::map<std::string, std::string>{}, Dir() / "cupsd.out");
    // Ready once it answers on its socket.
    daemon_->WaitUntilReady(
        [&] {
            std::string answer;
            return std::filesystem::exists(Dir() / "cups.sock") &&
                   RunToEnd({"lpstat", "-r"}, ClientEnvironment(), &answer, 5000) == 0 &&
                   answer.find("is running") != std::string::npos;
        },
        "cupsd", "does not answer", [&] { return Log(); });
}

PrivateCupsd::~PrivateCupsd() { Stop(); }

std::map<std::string, std::string> PrivateCupsd::ClientEnvironment() const {
    return {{"CUPS_SERVER", (Dir() / "cups.sock").string()},
            {"CUPS_SERVERROOT", (Dir() / "conf").string()},
            {"HOME", (Dir() / "home").string()},
            {"LPDEST", ""},
            {"PRINTER", ""}};
}

void PrivateCupsd::Administer(const std::vector<std::string>& argv) {
    std::string output;
    if (RunToEnd(argv, ClientEnvironment(), &output) != 0) {
        throw std::runtime_error(argv.front() + " failed: " + output);
    }
}

void PrivateCupsd::AddFileQueue(const std::string& name, const std::filesystem::path& device) {
    Administer({"lpadmin", "-p", name, "-v", "kestravon-file:" + device.string(), "-E"});
}

void PrivateCupsd::MakeDefault(const std::string& name) { Administer({"lpadmin", "-d", name}); }

void PrivateCupsd::Stop() {
    if (daemon_) daemon_->Stop();
    daemon_.reset();
}

std::string PrivateCupsd::Log() const { return ReadFileText(Dir() / "logs/error_log"); }

}  // namespace kestravon::daemons

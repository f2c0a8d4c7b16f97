#pragma once
// A CUPS scheduler of the test's own: its configuration, spool, state, logs and socket in a
// temporary directory, nothing on the network, and lp and lpadmin pointed at it by the
// environment. Its queues are raw (no filters) and their device is a small backend of the
// test's that appends each job to a file: cupsd copies nothing itself for a raw queue on a
// file: device URI, a filter or a backend has to.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/daemons/spawned_process.h"
#include "tests/support/temp_dir.h"

namespace kestravon::daemons {

class PrivateCupsd {
  public:
    PrivateCupsd();
    ~PrivateCupsd();
    PrivateCupsd(const PrivateCupsd&) = delete;
    PrivateCupsd& operator=(const PrivateCupsd&) = delete;

    // What lp needs to print here and nowhere else: the socket, a client configuration of
    // its own (no client.conf, no lpoptions of the system's or the user's), and no
    // destination chosen by the environment.
    std::map<std::string, std::string> ClientEnvironment() const;

    // A raw queue whose device appends each job to `device`, and its title as a line to
    // `device`.titles.
    void AddFileQueue(const std::string& name, const std::filesystem::path& device);
    void MakeDefault(const std::string& name);
    // An administration command (cupsreject, cupsenable, ...) run against this daemon;
    // throws when it fails.
    void Administer(const std::vector<std::string>& argv);

    // The daemon gone.
    void Stop();
    std::string Log() const;

  private:
    const std::filesystem::path& Dir() const { return dir_.Path(); }

    // First, so that it goes after the daemon, also when the constructor throws.
    testing::TempDir dir_;
    std::unique_ptr<SpawnedProcess> daemon_;
};

}  // namespace kestravon::daemons

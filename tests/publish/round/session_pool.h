#pragma once
// The sessions of a round: each a kestravon-paced-session process, its output in a file of
// its own; what each holds once it says so, and how each ended.

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/daemons/spawned_process.h"

namespace kestravon::publish {

struct SessionSettings {
    std::filesystem::path catalog;  // what --catalog would name: DIR/current
    int tours = 2;
    int pauseMs = 6;
    // Every tenth session, the first among them, goes on touring until this file is there:
    // those hold their releases through everything published meanwhile.
    std::filesystem::path endOfRound;
};

// The release `current` leads to (its folder's name).
std::string CurrentRelease(const std::filesystem::path& link);

struct Session {
    int number = 0;
    std::unique_ptr<daemons::SpawnedProcess> process;
    std::filesystem::path output;
    bool toursToTheEnd = false;          // goes on until the end of the round
    std::string startedOn;               // the release current led to when it was started
    std::optional<std::string> release;  // the folder it holds, once it has said so
    // It has said its last line, after which it lets its catalog go before it ends (a
    // sanitizer build then checks for leaks for a while): no longer sure to hold.
    bool finishing = false;
    bool ended = false;
    int status = -1;
    std::chrono::steady_clock::time_point endedAt;
};

class SessionPool {
  public:
    SessionPool(std::filesystem::path folder, SessionSettings settings)
        : folder_(std::move(folder)), settings_(std::move(settings)) {}

    void Start();
    // Reads what the running sessions said and reaps those that ended.
    void Poll();
    // Tells the sessions that tour to the end of the round that it has come.
    void EndRound();
    // Polls until every session has ended, at most `seconds`; false when some still run.
    bool WaitForAll(int seconds);
    // Kills what still runs.
    void StopAll();

    std::vector<Session>& Sessions() { return sessions_; }
    int Running() const;
    // The problems the ended sessions reported, each with its session's number.
    std::vector<std::string> Problems() const;
    // The release session says it showed ("release N, ..."), or -1.
    static int ShownRelease(const Session& session);

  private:
    std::filesystem::path folder_;
    SessionSettings settings_;
    std::vector<Session> sessions_;
};

}  // namespace kestravon::publish

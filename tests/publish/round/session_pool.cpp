/*
 * Starts paced session processes and follows each through its output file and its exit status.
 * Start adds a running session; Poll has to be called again and again to turn what was written,
 * and the process's end, into the Session fields that Running and Problems go by. EndRound lets
 * the sessions that keep touring finish, so it belongs before WaitForAll, whose time they would
 * otherwise use up.
 */
#include "tests/publish/round/session_pool.h"

#include <sys/wait.h>

#include "tests/support/file_text.h"
#include "tests/support/wait.h"

namespace kestravon::publish {

namespace {

const std::string kSession = std::string(KESTRAVON_BINARY_DIR) + "/tests/kestravon-paced-session";

}  // namespace

std::string CurrentRelease(const std::filesystem::path& link) {
    std::error_code error;
    // A link that is missing or unreadable gives an empty path and so an empty name, not an
    // exception.
    return std::filesystem::read_symlink(link, error).filename().string();
}

void SessionPool::Start() {
    Session session;
    session.number = static_cast<int>(sessions_.size()) + 1;
    session.startedOn = CurrentRelease(settings_.catalog);
    session.output = folder_ / ("session-" + std::to_string(session.number) + ".out");
    std::vector<std::string> argv{
        kSession, settings_.catalog.string(), std::to_string(settings_.tours),
        std::to_string(settings_.pauseMs), std::to_string(session.number)};
    // Numbers start at 1, so sessions 1, 11, 21 and so on tour to the end; without an end-of-round
    // file none does.
    session.toursToTheEnd = session.number % 10 == 1 && !settings_.endOfRound.empty();
    if (session.toursToTheEnd) argv.push_back("--until=" + settings_.endOfRound.string());
    session.process = std::make_unique<daemons::SpawnedProcess>(
        argv, std::map<std::string, std::string>{}, session.output);
    sessions_.push_back(std::move(session));
}

void SessionPool::Poll() {
    for (Session& session : sessions_) {
        if (session.ended) continue;
        if (!session.release || !session.finishing) {
            for (const auto& line : testing::ReadFileLines(session.output)) {
                if (line.starts_with("holding ")) session.release = line.substr(8);
                if (line.starts_with("release ")) session.finishing = true;
            }
        }
        if (!session.process->Running()) {
            session.ended = true;
            session.endedAt = std::chrono::steady_clock::now();
            session.status = session.process->WaitForExit(0).value_or(-1);
            // The session may have written its holding line and ended between the read above and
            // the Running check, so the file is read once more.
            if (!session.release) {
                for (const auto& line : testing::ReadFileLines(session.output)) {
                    if (line.starts_with("holding ")) session.release = line.substr(8);
                }
            }
        }
    }
}

void SessionPool::EndRound() {
    // Paced sessions look for the file's existence, not its content, so an empty one is signal
    // enough.
    if (!settings_.endOfRound.empty()) testing::WriteText(settings_.endOfRound, "");
}

bool SessionPool::WaitForAll(int seconds) {
    return static_cast<bool>(testing::WaitUntil(
        [&] {
            Poll();
            return Running() == 0;
        },
        seconds * 1000));
}

void SessionPool::StopAll() {
    for (Session& session : sessions_) {
        if (!session.ended) session.process->Stop(500);
    }
    // Without this poll the sessions just stopped would still count as running.
    Poll();
}

int SessionPool::Running() const {
    int running = 0;
    for (const Session& session : sessions_) running += session.ended ? 0 : 1;
    return running;
}

std::vector<std::string> SessionPool::Problems() const {
    std::vector<std::string> problems;
    for (const Session& session : sessions_) {
        if (!session.ended) continue;
        const std::string text = testing::ReadFileText(session.output);
        // This is a raw wait status: a session killed by a signal fails WIFEXITED and is reported,
        // even though it has no exit code.
        const bool exited = WIFEXITED(session.status) && WEXITSTATUS(session.status) == 0;
        if (exited) continue;
        std::string said;
        for (const auto& line : testing::TextLines(text)) {
            if (!line.starts_with("holding ")) said += "\n    " + line;
        }
        problems.push_back("session " + std::to_string(session.number) + " ended with status " +
                           std::to_string(session.status) + ":" + said);
    }
    return problems;
}

int SessionPool::ShownRelease(const Session& session) {
    for (const auto& line : testing::ReadFileLines(session.output)) {
        // std::stoi stops at the comma: "release 7, 40 steps" gives 7.
        if (line.starts_with("release ")) return std::stoi(line.substr(8));
    }
    return -1;
}

}  // namespace kestravon::publish

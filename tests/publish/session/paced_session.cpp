// kestravon-paced-session: one session of the publish test. The real program, with the
// catalog held as kestravon holds it, on the headless back-end, paced in real time: a pause
// before each step's keys, so that releases are published while it runs. It takes the tour
// of tests/publish/support/session_tour.h again and again and checks every screen: each step shows
// its marks of the session's release (the one its first picture shows), no screen shows a
// mark of another release, and none a file problem.
//
//   kestravon-paced-session CATALOG TOURS PAUSE_MS SEED [--until=FILE] [--trace]
//
// With --until it goes on touring after TOURS until FILE is there. It writes "holding
// RELEASE" once the catalog is held, then "release N, S steps" or one "problem: ..." line
// for each problem; exit status 0 when there was none.

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/run_catalog.h"
#include "console/headless_backend.h"
#include "shell/catalog_location.h"
#include "tests/publish/support/marked_release.h"
#include "tests/publish/support/session_tour.h"

namespace {

using namespace kestravon;
using publish::TourStep;

// The marks' kinds; a mark is one of these and two digits.
const char* const kMarkKinds[] = {"MNU", "HLP",   "DOC",   "NTC",  "HDR",
                                  "DAT", "ASELF", "AXREF", "ZIPD", "MAIL"};

class PacedSession : public console::HeadlessBackend {
  public:
    PacedSession(std::vector<TourStep> steps, std::optional<std::filesystem::path> until,
                 int pauseMs, unsigned seed, bool trace)
        : steps_(std::move(steps)),
          until_(std::move(until)),
          pauseMs_(pauseMs),
          random_(seed),
          trace_(trace) {
        KeepLastFrames(1);
    }

    // The program waits for a key with none left: the step typed last is done, and its
    // screen is checked; a step without keys is a check of the same screen.
    std::optional<console::KeyPress> NextKey(bool wait) override {
        while (wait && KeysLeft() == 0 && next_ < steps_.size()) {
            if (typed_) Check(steps_[next_++]);
            typed_ = false;
            if (next_ == steps_.size()) More();
            if (next_ == steps_.size()) break;
            if (steps_[next_].keys.empty()) {
                typed_ = true;
                continue;
            }
            std::uniform_int_distribution<int> pause(pauseMs_ / 2, pauseMs_ * 3 / 2);
            std::this_thread::sleep_for(std::chrono::milliseconds(pause(random_)));
            Type(steps_[next_].keys);
            typed_ = true;
        }
        return HeadlessBackend::NextKey(wait);
    }

    void Present(const console::ScreenModel& screen, const console::CursorState& cursor) override {
        HeadlessBackend::Present(screen, cursor);
        const std::string text = ScreenText();
        if (text.find("File problem") != std::string::npos) Problem("a file problem shown", text);
        if (release_ < 0) return;
        for (const char* kind : kMarkKinds) {
            const std::string k = kind;
            for (std::size_t at = text.find(k); at != std::string::npos;
                 at = text.find(k, at + 1)) {
                const std::string digits = text.substr(at + k.size(), 2);
                if (digits.size() == 2 && std::isdigit(static_cast<unsigned char>(digits[0])) &&
                    std::isdigit(static_cast<unsigned char>(digits[1])) &&
                    std::stoi(digits) != release_ % 100) {
                    Problem("a screen shows " + k + digits + " of another release", text);
                }
            }
        }
    }

    void ShowPicture(const console::CgaImage& image) override {
        HeadlessBackend::ShowPicture(image);
        const int mark = image.memory[0];
        if (release_ < 0) release_ = mark;  // the first picture says which release this is
        if (mark != publish::PictureMark(release_)) {
            Problem("a picture of release " + std::to_string(mark), "");
        }
    }

    int Release() const { return release_; }
    std::size_t StepsChecked() const { return checked_; }
    std::size_t StepsPlanned() const { return steps_.size(); }
    const std::vector<std::string>& Problems() const { return problems_; }

  private:
    // The tours done: another while FILE is not there yet, else the way out.
    void More() {
        if (closed_) return;
        std::error_code error;
        const bool again = until_ && !std::filesystem::exists(*until_, error);
        for (auto& step : again ? publish::TourSteps() : publish::ClosingSteps()) {
            steps_.push_back(std::move(step));
        }
        closed_ = !again;
    }

    std::string ScreenText() const {
        std::string text;
        if (Frames().empty()) return text;
        for (int row = 1; row <= console::kRows; ++row) text += LastFrame().RowText(row) + "\n";
        return text;
    }

    void Check(const TourStep& step) {
        ++checked_;
        const bool picture = !Frames().empty() && LastFrame().picture;
        if (trace_) {
            std::printf("after %s (%s):\n%s", step.what.c_str(), step.keys.c_str(),
                        picture ? "(a picture)\n" : ScreenText().c_str());
        }
        if (step.picture) {
            if (!picture) Problem("no picture at " + step.what, ScreenText());
            return;
        }
        if (picture) {
            Problem("a picture at " + step.what, "");
            return;
        }
        const std::string text = ScreenText();
        for (const std::string& shown : step.shows(release_)) {
            if (text.find(shown) == std::string::npos) {
                Problem(step.what + " does not show " + shown, text);
            }
        }
    }

    void Problem(const std::string& what, const std::string& screen) {
        if (problems_.size() < 10)
            problems_.push_back(what + (screen.empty() ? "" : ":\n" + screen));
    }

    std::vector<TourStep> steps_;
    std::optional<std::filesystem::path> until_;
    bool closed_ = false;   // the way out is among the steps
    std::size_t next_ = 0;  // the step typed last, or to be typed
    bool typed_ = false;
    int pauseMs_;
    std::mt19937 random_;
    bool trace_;
    int release_ = -1;
    std::size_t checked_ = 0;
    std::vector<std::string> problems_;
};

int Run(int argc, char** argv) {
    if (argc < 5) {
        std::fputs(
            "usage: kestravon-paced-session CATALOG TOURS PAUSE_MS SEED [--until=FILE] "
            "[--trace]\n",
            stderr);
        return 2;
    }
    const int tours = std::stoi(argv[2]);
    const int pauseMs = std::stoi(argv[3]);
    const auto seed = static_cast<unsigned>(std::stoul(argv[4]));
    bool trace = false;
    std::optional<std::filesystem::path> until;
    for (int i = 5; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--trace") {
            trace = true;
        } else if (argument.starts_with("--until=")) {
            until = argument.substr(8);
        }
    }

    auto held = shell::HoldCatalog(argv[1]);
    if (const auto* problem = std::get_if<std::string>(&held)) {
        std::printf("problem: %s\n", problem->c_str());
        return 1;
    }
    const auto& catalog = std::get<console::CatalogDir>(held);
    std::printf("holding %s\n", catalog.Release().c_str());
    std::fflush(stdout);

    std::vector<TourStep> steps = publish::OpeningSteps();
    for (int i = 0; i < tours; ++i) {
        for (auto& step : publish::TourSteps()) steps.push_back(std::move(step));
    }
    PacedSession session(std::move(steps), until, pauseMs, seed, trace);
    console::ProgramExit exit;
    try {
        app::RunCatalog(session, app::ProgramSetup{catalog, {}, {}, {}}, console::NoSystemLog());
    } catch (const console::ProgramExit& ended) {
        exit = ended;
    }
    bool clean = session.Problems().empty();
    for (const auto& problem : session.Problems()) std::printf("problem: %s\n", problem.c_str());
    if (exit.code != 0 || exit.outOfKeys) {
        std::printf("problem: the program ended with %d%s %s\n", exit.code,
                    exit.outOfKeys ? " (out of keys)" : "", exit.message.c_str());
        clean = false;
    }
    // The last key ends the program: nothing is left to check after it.
    if (session.StepsChecked() + 1 != session.StepsPlanned()) {
        std::printf("problem: %zu of %zu steps taken\n", session.StepsChecked() + 1,
                    session.StepsPlanned());
        clean = false;
    }
    std::printf("release %d, %zu steps\n", session.Release(), session.StepsChecked() + 1);
    // Said before the catalog is let go at the return, so that a round counting holders
    // knows this one may no longer hold.
    std::fflush(stdout);
    return clean ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // A number argument that is no number (std::stoi throws) is a wrong use, said as a
    // problem like the others, not an abort.
    try {
        return Run(argc, argv);
    } catch (const std::exception& error) {
        std::printf("problem: %s\n", error.what());
        return 2;
    }
}

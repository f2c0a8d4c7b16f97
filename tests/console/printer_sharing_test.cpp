// Several programs printing at the same moment into one file or one inbox: every printout
// arrives whole, byte for byte, never mixed with another.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <set>

#include "console/print_inbox.h"
#include "console/printer_settings.h"
#include "tests/support/print_helpers.h"
#include "tests/support/temp_dir.h"

namespace kestravon::console {
namespace {

using Kind = PrinterSettings::Kind;
using testing::ReadFileText;

// Job i: a first line that names it, then size bytes of its own pattern, so a piece of
// one job inside another shows.
std::string DistinctJob(int i, std::size_t size) {
    std::string job = "JOB " + std::to_string(i) + "\r\n";
    for (std::size_t k = 0; job.size() < size; ++k) {
        job += static_cast<char>('A' + (i + static_cast<int>(k % 7)) % 26);
        if (k % 70 == 69) job += "\r\n";
    }
    return job + "\x0C\r\n";
}

TEST(PrinterSharing, TwentyProgramsAppendingToOneFileGiveTwentyWholeJobs) {
    testing::TempDir dir;
    const auto path = dir.Path() / "shared.prn";
    constexpr int kPrograms = 20;
    // Each several writes long: without the lock, other jobs land between them.
    const auto job = [](int i) { return DistinctJob(i, 300 * 1024 + 97 * i); };
    ASSERT_EQ(testing::PrintAtOnce(PrinterSettings{Kind::kFile, path.string()}, kPrograms, job),
              kPrograms);

    const std::string file = ReadFileText(path);
    std::set<int> found;
    std::size_t at = 0;
    while (at < file.size()) {
        const auto lineEnd = file.find("\r\n", at);
        ASSERT_TRUE(file.compare(at, 4, "JOB ") == 0 && lineEnd != std::string::npos)
            << "no job begins at byte " << at;
        const int i = std::stoi(file.substr(at + 4, lineEnd - at - 4));
        const std::string expected = job(i);
        ASSERT_EQ(file.compare(at, expected.size(), expected), 0)
            << "job " << i << " at byte " << at << " is not whole";
        EXPECT_TRUE(found.insert(i).second) << "job " << i << " twice";
        at += expected.size();
    }
    EXPECT_EQ(found.size(), static_cast<std::size_t>(kPrograms));
}

TEST(PrinterSharing, TwoHundredProgramsPrintingIntoOneInboxGiveTwoHundredWholeFiles) {
    testing::TempDir dir;
    constexpr int kPrograms = 200;
    const auto job = [](int i) { return DistinctJob(i, 100 * 1024 + 31 * i); };
    // A reader of the inbox, while they print, finds whole printouts under their names only.
    std::set<std::string> seenWhole;
    const auto readInbox = [&] {
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(".") || seenWhole.contains(name)) continue;
            const std::string text = ReadFileText(entry.path());
            const auto lineEnd = text.find("\r\n");
            const bool whole = text.starts_with("JOB ") && lineEnd != std::string::npos &&
                               text == job(std::stoi(text.substr(4, lineEnd - 4)));
            EXPECT_TRUE(whole) << name << " was seen unfinished";
            if (whole) seenWhole.insert(name);
        }
    };
    const mode_t mask = ::umask(022);
    ASSERT_EQ(testing::PrintAtOnce(PrinterSettings{Kind::kInbox, dir.Path().string()}, kPrograms,
                                   job, readInbox),
              kPrograms);
    ::umask(mask);
    EXPECT_FALSE(seenWhole.empty());  // the reader did look while they printed

    std::map<std::string, int> nameOf;  // the file of each job
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        ++files;
        const std::string name = entry.path().filename().string();
        ASSERT_TRUE(name.ends_with(".prn") && name.front() != '.') << name << " left behind";
        const std::string text = ReadFileText(entry.path());
        const auto lineEnd = text.find("\r\n");
        ASSERT_TRUE(text.starts_with("JOB ") && lineEnd != std::string::npos) << name;
        const int i = std::stoi(text.substr(4, lineEnd - 4));
        EXPECT_EQ(text, job(i)) << name;
        EXPECT_TRUE(nameOf.emplace(name, i).second) << name;
        struct stat info {};
        ::stat(entry.path().c_str(), &info);
        EXPECT_EQ(info.st_mode & 0777, 0640u) << name;
    }
    EXPECT_EQ(files, static_cast<std::size_t>(kPrograms));
    std::set<int> jobs;
    for (const auto& [name, i] : nameOf) jobs.insert(i);
    EXPECT_EQ(jobs.size(), static_cast<std::size_t>(kPrograms));
}

}  // namespace
}  // namespace kestravon::console

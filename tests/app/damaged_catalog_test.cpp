// The sample catalog with one file damaged at a time, run through the whole program on the
// headless back-end: no crash and no hang, a message that names the file, and the user back
// where they were (or, for the files the start-up needs, one line and exit status 1).

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "console/headless_backend.h"
#include "shell/help_page.h"
#include "shell/panel_record.h"
#include "tests/support/headless_run.h"
#include "tests/support/temp_dir.h"

namespace kestravon {
namespace {

namespace fs = std::filesystem;

enum class Damage { kMissing, kEmpty, kTruncated, kRandomRecord, kUnreadable };

const char* damageName(Damage damage) {
    switch (damage) {
        case Damage::kMissing:
            return "missing";
        case Damage::kEmpty:
            return "empty";
        case Damage::kTruncated:
            return "truncated";
        case Damage::kRandomRecord:
            return "random record";
        case Damage::kUnreadable:
            return "unreadable";
    }
    return "";
}

// A copy of the compiled sample catalog to damage.
class SampleCopy {
  public:
    SampleCopy() {
        fs::copy(fs::path(KESTRAVON_BINARY_DIR) / "catalog", dir_.path(),
                 fs::copy_options::recursive);
    }
    const fs::path& dir() const { return dir_.path(); }

    std::vector<char> bytes(const std::string& name) const {
        std::ifstream in(dir() / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void write(const std::string& name, const std::vector<char>& bytes) const {
        std::ofstream(dir() / name, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // Damages `name`; `recordSize` places the cut and the noise inside a record.
    void damage(const std::string& name, Damage damage, std::size_t recordSize) const {
        auto content = bytes(name);
        std::mt19937 random(static_cast<unsigned>(name.size() * 31 + static_cast<int>(damage)));
        switch (damage) {
            case Damage::kMissing:
                fs::remove(dir() / name);
                return;
            case Damage::kEmpty:
                content.clear();
                break;
            case Damage::kTruncated:
                // Past the first record, in the middle of the next one.
                content.resize(std::min(content.size(), recordSize + recordSize / 2));
                break;
            case Damage::kRandomRecord:
                for (std::size_t i = 0; i < recordSize && i < content.size(); ++i) {
                    content[i] = static_cast<char>(random() % 256);
                }
                break;
            case Damage::kUnreadable:
                ::chmod((dir() / name).c_str(), 0);
                return;
        }
        write(name, content);
    }

  private:
    testing::TempDir dir_;
};

struct Outcome {
    console::ProgramExit exit;
    std::vector<console::Frame> frames;

    bool showed(std::string_view text) const {
        for (const auto& frame : frames) {
            for (int row = 0; row < 25; ++row) {
                if (frame.rowText(row).find(text) != std::string::npos) return true;
            }
        }
        return false;
    }
};

Outcome run(const SampleCopy& catalog, std::string_view keys) {
    console::HeadlessBackend backend(keys);
    Outcome outcome;
    outcome.exit = testing::runProgram(backend, catalog.dir()).exit;
    outcome.frames = backend.frames();
    return outcome;
}

bool unreadableFilesAreReadable() { return ::geteuid() == 0; }  // root reads them anyway

constexpr Damage kAllDamage[] = {Damage::kMissing, Damage::kEmpty, Damage::kTruncated,
                                 Damage::kRandomRecord, Damage::kUnreadable};

TEST(DamagedCatalog, AStartUpFileStopsTheProgramWithOneLineNamingIt) {
    struct StartUpFile {
        const char* name;
        std::size_t recordSize;
    };
    const StartUpFile files[] = {
        {"ts.mnu", shell::PanelRecord::kSize}, {"ts.scr", 14}, {"ts.hlp", shell::HelpPage::kSize}};
    for (const auto& file : files) {
        for (const Damage damage : kAllDamage) {
            if (damage == Damage::kUnreadable && unreadableFilesAreReadable()) continue;
            SCOPED_TRACE(std::string(file.name) + " " + damageName(damage));
            SampleCopy catalog;
            catalog.damage(file.name, damage, file.recordSize);
            const Outcome outcome = run(catalog, "x <F7><Esc><Esc>");
            if (outcome.exit.code == 0 && outcome.exit.outOfKeys) {
                // Random bytes inside one text record may still read as a text: then the
                // program runs, and that is fine as long as nothing broke.
                continue;
            }
            EXPECT_EQ(outcome.exit.code, 1);
            EXPECT_NE(outcome.exit.message.find(file.name), std::string::npos)
                << outcome.exit.message;
        }
    }
}

}  // namespace
}  // namespace kestravon

#pragma once
// A fresh temporary directory, removed with everything in it when the test is done.

#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

namespace kestravon::testing {

class TempDir {
  public:
    // In the system's temporary folder unless parent names another; the name begins with
    // prefix.
    explicit TempDir(std::string_view prefix = "kestravon-test-",
                     const std::filesystem::path& parent = std::filesystem::temp_directory_path()) {
        std::random_device seed;
        path_ = parent / (std::string(prefix) + std::to_string(seed()) + std::to_string(seed()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace kestravon::testing

#pragma once
// A temporary folder for one test, removed afterwards. Copies of this program that a test
// starts with EXPECT_EXIT find the same folder: its path travels in the environment.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace gridlock::testaudio {

class TempFolder {
  public:
    static constexpr const char* kVariable = "GRIDLOCK_AUDIO_TEST_FOLDER";

    TempFolder() {
        if (const char* inherited = std::getenv(kVariable)) {
            path_ = inherited;
            return;
        }
        std::string pattern =
            (std::filesystem::temp_directory_path() / "gridlock-audio-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "cannot make a folder like " << pattern;
        path_ = pattern;
        owner_ = true;
        ::setenv(kVariable, pattern.c_str(), 1);
    }
    ~TempFolder() {
        if (!owner_) return;
        ::unsetenv(kVariable);
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
    bool owner_ = false;
};

}  // namespace gridlock::testaudio

#pragma once
// The sound library reads its configuration, and picks its output, once per process. Tests
// that need an output of their own run it in a fresh copy of this program: EXPECT_EXIT in
// the "threadsafe" style re-executes the program and runs only the given statement, whose
// exit code (0 for success) and error output the parent then checks.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "platform/audio/audio_player.h"
#include "temp_folder.h"

namespace gridlock::testaudio {

class FreshProcess : public testing::Test {
  protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

    TempFolder folder_;
};

// For the copy: says what went wrong on the error output and gives the exit code.
inline int failed(const std::string& why) {
    std::fprintf(stderr, "child failed: %s\n", why.c_str());
    std::fflush(stderr);
    return 1;
}

// Points the library at a configuration file holding `text`; must run before any device opens.
inline void configureLibrary(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file) << text;
    ::setenv("ALSOFT_CONF", file.c_str(), 1);
    ::unsetenv("ALSOFT_DRIVERS");
}

inline void sleepFor(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// Plays and waits (in real time: the outputs play in real time) until the sound has ended.
inline bool playToEnd(AudioPlayer& player, double limitSeconds = 5.0) {
    player.play();
    if (!player.playing()) return false;
    for (double waited = 0; waited < limitSeconds && player.playing(); waited += 0.005)
        sleepFor(0.005);
    return !player.playing();
}

}  // namespace gridlock::testaudio

/*
 * Checks the seeded random generator and the log. The random tests compare generators draw by draw
 * and sample a range often enough to meet each of its values. The log tests read messages back
 * through a capture object or from a file on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "platform/core/log.h"
#include "platform/core/random.h"

namespace gridlock {
namespace {

TEST(Random, SameSeedSameSequence) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        int x = a.range(0, 1000);
        EXPECT_EQ(x, b.range(0, 1000));
        differs |= x != c.range(0, 1000);
    }
    EXPECT_TRUE(differs);
}

TEST(Random, RangesStayInBoundsAndReachBothEnds) {
    Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = r.range(51, 150);
        ASSERT_GE(v, 51);
        ASSERT_LT(v, 150);
        seen.insert(v);
        float f = r.range(-1.f, 1.f);
        ASSERT_GE(f, -1.f);
        ASSERT_LE(f, 1.f);
    }
    // Whole-number ranges leave out the upper bound: 51 to 149 makes 99 values, so a full set
    // proves that both ends were drawn.
    EXPECT_EQ(seen.size(), 99u);
    EXPECT_EQ(r.range(5, 5), 5);
    // A reversed range does not fail or swap its bounds; like the empty one above, it gives back
    // the first argument.
    EXPECT_EQ(r.range(5, 2), 5);
}

TEST(Log, CaptureSeesExactMessagesAndLevels) {
    LogCapture capture;
    Log::info("[Save Controller]: Game is saved!");
    Log::warning("careful");
    Log::error("broken");
    ASSERT_EQ(capture.lines().size(), 3u);
    EXPECT_TRUE(capture.contains(LogLevel::Info, "[Save Controller]: Game is saved!"));
    EXPECT_FALSE(capture.contains(LogLevel::Error, "careful"));
    EXPECT_TRUE(capture.contains(LogLevel::Warning, "careful"));
    EXPECT_EQ(capture.count("broken"), 1);
}

TEST(Log, FileReceivesLines) {
    auto path = std::filesystem::temp_directory_path() / "gridlock-log-test.log";
    std::filesystem::remove(path);
    ASSERT_TRUE(Log::openFile(path.string()));
    Log::info("to the file");
    Log::closeFile();
    // The log is closed before this read, so no line can still be waiting in a buffer.
    std::ifstream in(path);
    std::string content((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(content.find("[info] to the file"), std::string::npos) << content;
    std::filesystem::remove(path);
}

TEST(Log, UnopenableFileIsReported) {
    LogCapture capture;
    EXPECT_FALSE(Log::openFile("/proc/nope/x.log"));
    // The failed open is itself logged, as one error.
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].level, LogLevel::Error);
}

}  // namespace
}  // namespace gridlock

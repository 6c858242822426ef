// The savetool program end to end: dump then write gives every fixture back byte for byte, and
// bad input fails with exit code 1, a message naming the file, and the output left untouched.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/support/byte_edit.h"
#include "framework/support/run_process.h"
#include "framework/support/save_fixtures.h"

namespace Kestrel {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::runProcess;

// Gives each test a folder of its own under SAVETOOL_SCRATCH. The program runs as a child process,
// so the tests exchange data with it only through files, its arguments, its captured output and
// its exit code.
class SavetoolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name and process id together keep tests running at the same time out of each
        // other's folders.
        dir_ = fs::path(SAVETOOL_SCRATCH) /
               (std::string(info->name()) + "." + std::to_string(::getpid()));
        // Process ids are reused, so an earlier run that never reached TearDown may have left a
        // folder of this name.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    static void writeFile(const std::string& path, const std::string& content) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the program is started on it.
        std::ofstream(path, std::ios::binary) << content;
    }
    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Counts the direct entries of the folder, not what lies in subfolders.
    std::size_t filesInDir() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
    }

    fs::path dir_;
};

TEST_F(SavetoolTest, DumpThenWriteReproducesEveryFixture) {
    for (const testing::SaveFixture& fixture : testing::saveFixtures()) {
        SCOPED_TRACE(fixture.file);
        auto dump = runProcess({SAVETOOL_PATH, "dump", testing::saveFixturePath(fixture.file)});
        ASSERT_EQ(dump.exitCode, 0) << dump.startError << dump.err;
        const std::string json = path(fixture.file + ".json");
        const std::string out = path(fixture.file);
        // dump prints the JSON to its standard output; the test makes the file that write takes as
        // input.
        writeFile(json, dump.out);
        auto write = runProcess({SAVETOOL_PATH, "write", json, out});
        ASSERT_EQ(write.exitCode, 0) << write.err;
        const std::string original = readFile(testing::saveFixturePath(fixture.file));
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing two binary files into the
        // test log.
        EXPECT_TRUE(readFile(out) == original);
    }
}

TEST_F(SavetoolTest, DumpReportsAnUnreadableFile) {
    const std::string damaged = path("damaged.save");
    Bytes bytes = testing::readSaveFixture("typical.save");
    // At 600 bytes the file no longer holds a readable record.
    bytes.resize(600);
    writeFile(damaged, std::string(bytes.begin(), bytes.end()));
    auto result = runProcess({SAVETOOL_PATH, "dump", damaged});
    EXPECT_EQ(result.exitCode, 1);
    // Nothing may reach the standard output on failure, or a redirected dump would leave partial
    // JSON.
    EXPECT_TRUE(result.out.empty());
    EXPECT_NE(result.err.find("savetool: " + damaged + ": not a readable save file: byte "),
              std::string::npos)
        << result.err;

    auto missing = runProcess({SAVETOOL_PATH, "dump", path("missing.save")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find(path("missing.save") + ": cannot open"), std::string::npos)
        << missing.err;
}

TEST_F(SavetoolTest, WriteLeavesTheOutputAloneOnBadInput) {
    auto dump = runProcess({SAVETOOL_PATH, "dump", testing::saveFixturePath("typical.save")});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    const std::string sizeLine = "\"size\": 4";
    // If the dump's spacing or this size changed, find would return npos and the replace below
    // would throw, so this check fails first with a clear cause.
    ASSERT_NE(dump.out.find(sizeLine), std::string::npos);
    std::string tooLarge = dump.out;
    tooLarge.replace(tooLarge.find(sizeLine), sizeLine.size(), "\"size\": 9");

    struct BadInput {
        std::string name;
        std::string json;
        std::string error;
    };
    // The inputs fail at different stages: text cut off in the middle of a value, valid JSON whose
    // content is refused (9 against 8 slots), and a file with no text.
    const BadInput inputs[] = {
        {"syntax", "{\"buildId\": nul", "not valid JSON"},
        {"content", tooLarge, "saveObjectsList.size 9 is outside 0..8"},
        {"empty", "", "not valid JSON"},
    };
    const std::string out = path("kept.save");
    const std::string before = "the player's progress";
    for (const BadInput& input : inputs) {
        SCOPED_TRACE(input.name);
        // Written again for each input, so a case that damaged the file cannot affect the next
        // one.
        writeFile(out, before);
        const std::string json = path(input.name + ".json");
        writeFile(json, input.json);
        auto result = runProcess({SAVETOOL_PATH, "write", json, out});
        EXPECT_EQ(result.exitCode, 1);
        // The message names the JSON input, since that is where the problem lies, and not the
        // output.
        EXPECT_NE(result.err.find("savetool: " + json + ": "), std::string::npos) << result.err;
        EXPECT_NE(result.err.find(input.error), std::string::npos) << result.err;
        EXPECT_EQ(readFile(out), before);
        EXPECT_EQ(filesInDir(), 2u);  // the JSON and the kept file: no temporary left behind
        // Without this the next pass would find three files and the count of 2 would fail.
        fs::remove(json);
    }
}

TEST_F(SavetoolTest, WriteReportsAnOutputItCannotCreate) {
    auto dump = runProcess({SAVETOOL_PATH, "dump", testing::saveFixturePath("nulls.save")});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    const std::string json = path("nulls.json");
    writeFile(json, dump.out);
    // The JSON is good and the parent folders do not exist, so the failure comes from the output
    // and the message must name it.
    const std::string out = path("no/such/dir/out.save");
    auto result = runProcess({SAVETOOL_PATH, "write", json, out});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("savetool: " + out + ": "), std::string::npos) << result.err;
}

TEST_F(SavetoolTest, RefusesAMissingCommand) {
    auto result = runProcess({SAVETOOL_PATH});
    EXPECT_EQ(result.exitCode, 1);
    auto unknown = runProcess({SAVETOOL_PATH, "print", "x"});
    EXPECT_EQ(unknown.exitCode, 1);
}

}  // namespace
}  // namespace Kestrel

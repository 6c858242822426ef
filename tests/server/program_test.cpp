// The server program's command line: its flags, its certificate maker, its stop.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "task_server_process.h"

namespace taskserver {
namespace {

using ::testing::HasSubstr;
using testing::ProgramRun;
using testing::RunProgram;
using testing::TaskServerProcess;
namespace fs = std::filesystem;

TEST(TaskServerProgramTest, MakesACertificatePairWithAPrivateKey) {
    // mkdtemp writes the generated name over the X characters, so the pattern must be a modifiable
    // string and not a temporary or a literal.
    std::string pattern = (fs::temp_directory_path() / "gridlock-cert-XXXXXX").string();
    const fs::path folder = ::mkdtemp(pattern.data());
    // Neither "new" nor "pair" exists yet, so the program has to create both levels itself.
    const fs::path target = folder / "new" / "pair";
    ProgramRun run = RunProgram({GRIDLOCK_TASKSERVER, "--make-cert", target.string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("cert.pem"));
    struct stat key {};
    // Stops here if the key is missing, because the mode check below would otherwise read a zeroed
    // struct.
    ASSERT_EQ(::stat((target / "key.pem").c_str(), &key), 0);
    // The mask drops the file type bits. What remains must be read and write for the owner and
    // nothing for group or others.
    EXPECT_EQ(key.st_mode & 0777, 0600u);
    EXPECT_TRUE(fs::exists(target / "cert.pem"));
    // No partly written key may be left beside the finished one.
    EXPECT_FALSE(fs::exists(target / "key.pem.partial"));
    fs::remove_all(folder);
}

TEST(TaskServerProgramTest, SaysWhatIsWrongWithItsFlags) {
    // This server keeps running through the whole test, which also makes its port an occupied one
    // for the "cannot listen on" case.
    TaskServerProcess good;  // for a certificate and key to point at
    ASSERT_TRUE(good.ready()) << good.startProblem();
    const std::string cert = good.certFile().string();
    const std::string key = (good.folder() / "cert" / "key.pem").string();
    const std::string db = (good.folder() / "other.sqlite").string();
    // Apart from the first case, which leaves out --db, the command lines are complete and have
    // one unusable value. The message can then be tied to that value.
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--listen", "127.0.0.1:0", "--cert", cert, "--key", key},
         "--listen, --cert, --key and --db are all needed"},
        {{"--listen", "127.0.0.1", "--cert", cert, "--key", key, "--db", db}, "expected HOST:PORT"},
        {{"--listen", "127.0.0.1:70000", "--cert", cert, "--key", key, "--db", db},
         "the port must be 0 to 65535"},
        {{"--listen", "127.0.0.1:0", "--cert", cert, "--key", key, "--db", db, "--tasks", "501"},
         "--tasks"},
        {{"--listen", "127.0.0.1:0", "--cert", cert, "--key", key, "--db", db, "--base-path",
          "games"},
         "a path starts with '/'"},
        {{"--listen", "127.0.0.1:0", "--cert", (good.folder() / "nope.pem").string(), "--key", key,
          "--db", db},
         "--cert"},
        // The key of another pair does not fit this certificate.
        {{"--listen", "127.0.0.1:0", "--cert", cert, "--key", cert, "--db", db},
         "cannot serve HTTPS with the certificate"},
        {{"--listen", "127.0.0.1:" + std::to_string(good.port()), "--cert", cert, "--key", key,
          "--db", db},
         "cannot listen on"},
        {{"--listen", "127.0.0.1:0", "--cert", cert, "--key", key, "--db",
          (good.folder() / "no" / "such" / "t.sqlite").string()},
         "cannot open the SQLite file"},
    };
    for (Case& c : cases) {
        // The program's path goes in front as the first argument, which is why the loop takes the
        // cases by non-const reference.
        c.args.insert(c.args.begin(), GRIDLOCK_TASKSERVER);
        SCOPED_TRACE(c.message);
        ProgramRun run = RunProgram(c.args);
        EXPECT_NE(run.exitCode, 0);
        // Both outputs are searched, so the test does not fix which one carries the message. The
        // next check makes sure the program gave up before it announced a port.
        EXPECT_THAT(run.err + run.out, HasSubstr(c.message));
        EXPECT_THAT(run.out, ::testing::Not(HasSubstr("listening on")));
    }
}

TEST(TaskServerProgramTest, StopsCleanlyOnSigterm) {
    TaskServerProcess server;
    ASSERT_TRUE(server.ready()) << server.startProblem();
    EXPECT_THAT(server.log(), HasSubstr("a new device gets 5 tasks"));
    // stop() returns the exit status, so a process killed by the signal without handling it would
    // not pass as 0. The log is read again afterwards to find the line written during shutdown; 15
    // is SIGTERM's number.
    EXPECT_EQ(server.stop(), 0);
    EXPECT_THAT(server.log(), HasSubstr("stopping on signal 15"));
}

}  // namespace
}  // namespace taskserver

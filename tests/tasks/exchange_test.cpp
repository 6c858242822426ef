// The first exchange and the updates, against the real task server on loopback over HTTPS.
#include <gmock/gmock.h>

#include "game/game_controller.h"
#include "link_rig.h"
#include "platform/device/calendar.h"

namespace tasktest {
namespace {

using gridlock::LogLevel;
using ::testing::HasSubstr;

// GoogleTest builds a new fixture for each test, so the rows one test seeds do not come from, or
// pass to, another test's server object. Tests call UseServer themselves, since the rig's settings
// do not point at a server until then.
class ExchangeTest : public LinkRig {
  protected:
    TaskServerProcess server_;  // five tasks for a new device
};

TEST_F(ExchangeTest, ANewDeviceGetsFalseFlagsAndOneInsert) {
    UseServer(server_);
    // Another device's row makes the link look for its own serial: taking the first record would
    // give two true flags instead of five false ones.
    Seed(server_, R"({"tasks":[true,true],"taskTimer":""})", "SOMEONE-ELSE");
    DatabaseScript* link = AddLink();
    ASSERT_TRUE(Exchange(*link));
    EXPECT_TRUE(link->TasksLoaded());
    EXPECT_EQ(link->Tasks, std::vector<bool>(5, false));
    const std::string record = R"({"tasks":[false,false,false,false,false],"taskTimer":""})";
    // Read from the server's database file and not through the link, ordered by id, so the seeded
    // row comes first.
    EXPECT_EQ(Rows(server_),
              (std::vector<Row>{{R"({"tasks":[true,true],"taskTimer":""})", "SOMEONE-ELSE"},
                                {record, kSerial}}));
    EXPECT_TRUE(log().contains(LogLevel::Info, "Default Json = " + record));
    EXPECT_TRUE(log().contains(LogLevel::Info, "data[1] = SOMEONE-ELSE?device"));
    EXPECT_TRUE(log().contains(LogLevel::Info, "data[2] = 5?tasks"));
    EXPECT_TRUE(log().contains(LogLevel::Info, "1 row inserted?"));  // the server's answer
    // The companion is not installed: its check complains, and nothing else is sent.
    EXPECT_TRUE(log().contains(LogLevel::Error, "com.marrowfield.bountyline is not installed"));
    // "Default Json = " contains this text as well, so the one line counted is the insert's. An
    // update would log a second.
    EXPECT_EQ(LinesWith(LogLevel::Info, "Json = "), 1);
}

// The serials come back as OTHER, DEVICE-1, DEVICE-1, and the first match is position 1. The
// seeded lists differ, so the four flags show which record was read, and that their number comes
// from the record and not from the server's five for a new device.
TEST_F(ExchangeTest, AKnownDeviceGetsItsOwnFlagsAndTheFirstOfTwoRows) {
    UseServer(server_);
    Seed(server_, R"({"tasks":[true,true,true],"taskTimer":""})", "OTHER");
    Seed(server_, R"({"tasks":[false,true,false,true],"taskTimer":""})", kSerial);
    Seed(server_, R"({"tasks":[true,true,true,true],"taskTimer":""})", kSerial);
    DatabaseScript* link = AddLink();
    ASSERT_TRUE(Exchange(*link));
    EXPECT_EQ(link->Tasks, (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(Rows(server_).size(), 3u);  // nothing inserted, nothing updated
}

TEST_F(ExchangeTest, AnInstalledCompanionSetsTaskZeroAndSendsAnUpdate) {
    UseServer(server_);
    // The companion is second in the list, so a check that looked at the first package alone would
    // miss it.
    Settings::set("device.installedPackages",
                  std::vector<std::string>{"org.example.app", "com.marrowfield.bountyline"});
    Seed(server_, R"({"tasks":[false,false,true],"taskTimer":""})", kSerial);
    DatabaseScript* link = AddLink();
    ASSERT_TRUE(Exchange(*link));
    EXPECT_EQ(link->Tasks, (std::vector<bool>{true, false, true}));
    // Still one row: the update replaced the record in place, and the third flag, already true,
    // went along unchanged.
    EXPECT_EQ(Rows(server_),
              (std::vector<Row>{{R"({"tasks":[true,false,true],"taskTimer":""})", kSerial}}));
    EXPECT_TRUE(
        log().contains(LogLevel::Info, R"(Json = {"tasks":[true,false,true],"taskTimer":""})"));
    EXPECT_TRUE(log().contains(LogLevel::Info, "1 rows updated?"));
}

TEST_F(ExchangeTest, ANewDeviceWithTheCompanionIsInsertedWithTaskZeroDone) {
    UseServer(server_);
    Settings::set("device.installedPackages",
                  std::vector<std::string>{"com.marrowfield.bountyline"});
    DatabaseScript* link = AddLink();
    ASSERT_TRUE(Exchange(*link));
    const std::string record = R"({"tasks":[true,false,false,false,false],"taskTimer":""})";
    EXPECT_EQ(link->Tasks, (std::vector<bool>{true, false, false, false, false}));
    // The update for the row not yet there changes nothing; the insert carries the flag.
    EXPECT_EQ(Rows(server_), (std::vector<Row>{{record, kSerial}}));
    EXPECT_TRUE(log().contains(LogLevel::Info, "Default Json = " + record));
}

// Each serial breaks the allowed characters in its own way: a quote, which would end an SQL
// string, a space, the list separator, and a letter outside ASCII. With "x?devicey" a reply's
// serials would split into x and y, and the device would not find itself.
TEST_F(ExchangeTest, ASerialOutsideItsCharactersIsNeverSent) {
    UseServer(server_);
    for (const char* serial : {"it's", "a b", "x?devicey", "caf\xC3\xA9"}) {
        SCOPED_TRACE(serial);
        Settings::set("device.serial", serial);
        log().clear();
        DatabaseScript* link = AddLink();
        harness().frames(1);
        // Called directly, because Exchange waits for a request to go out, and here it would wait
        // its full twenty seconds and return false.
        link->CallGetInititalDataFunction();
        EXPECT_EQ(link->PendingRequests(), 0u);
        harness().frames(2);
        EXPECT_EQ(LinesWith(LogLevel::Error, "; nothing is sent to the task server"), 1);
        EXPECT_FALSE(link->TasksLoaded());
        gridlock::destroy(&link->object());
        harness().frames(1);
    }
    EXPECT_TRUE(Rows(server_).empty());
    // The select is a POST too, so this also rules out a request that would leave no row behind.
    EXPECT_THAT(server_.log(), ::testing::Not(HasSubstr("POST")));
}

TEST_F(ExchangeTest, TheTenthFinishedLevelCompletesADayAndTheDayTimerStopsTheCounting) {
    UseServer(server_);
    Seed(server_, R"({"tasks":[false,false,false,false,false],"taskTimer":""})", kSerial);
    DatabaseScript* link = AddLink();
    ASSERT_TRUE(Exchange(*link));
    // The tenth level raises this to 2, and the new count is the index of the flag that gets set:
    // flag 2, the third in the list.
    Preferences::setInt("TaskingAppDaysCompleted", 1);  // day 1 was done before

    // The preference counts the finished levels of the current day; the tenth puts it back to 0
    // and completes the day.
    for (int level = 1; level <= 9; ++level) {
        Kestrel::GameController::FinishLevel();
        EXPECT_EQ(Preferences::getInt("task"), level);
    }
    EXPECT_EQ(link->PendingRequests(), 0u);
    // Read just before the tenth level with no frame run in between. The rig's calendar follows
    // the engine's clock, so the timer's end can be compared as exact text, 24 hours after this
    // time.
    const gridlock::Calendar::TimePoint reported = gridlock::Calendar::now();
    Kestrel::GameController::FinishLevel();
    EXPECT_EQ(Preferences::getInt("task"), 0);
    EXPECT_EQ(Preferences::getInt("TaskingAppDaysCompleted"), 2);
    EXPECT_EQ(link->Tasks, (std::vector<bool>{false, false, true, false, false}));
    EXPECT_EQ(LinesWith(LogLevel::Info,
                        "New Timer Created with Name = TaskingAppDaysTimer and timerlength = "),
              1);
    ASSERT_TRUE(Settle(*link));

    const std::string dayLater = gridlock::Calendar::format(reported + std::chrono::hours(24));
    EXPECT_EQ(Rows(server_),
              (std::vector<Row>{
                  {R"({"tasks":[false,false,true,false,false],"taskTimer":")" + dayLater + "\"}",
                   kSerial}}));
    EXPECT_EQ(Preferences::getString("TaskingAppDaysTimer"), dayLater);

    // Once the loop has seen the timer, levels are not counted while it runs.
    ASSERT_TRUE(RunUntil([link] { return link->DaysCompleteTimerTaskingApp > 0; }));
    // 86400 seconds, less the engine time that has passed since the tenth level; 30 seconds are
    // allowed for that.
    EXPECT_NEAR(link->DaysCompleteTimerTaskingApp, 24 * 60 * 60, 30);
    // Twelve and not ten: if levels were still counted, ten would bring the counter back to 0 and
    // hide it, while twelve would leave it at 2 and the days at 3.
    for (int level = 0; level < 12; ++level)
        Kestrel::GameController::FinishLevel();
    EXPECT_EQ(Preferences::getInt("task"), 0);
    EXPECT_EQ(Preferences::getInt("TaskingAppDaysCompleted"), 2);
    EXPECT_EQ(link->PendingRequests(), 0u);
}

TEST_F(ExchangeTest, AReplyTooLargeForTheLinkLeavesTheServerServing) {
    UseServer(server_);
    // Megabytes of other devices' rows; the link gives up on them part of the way through.
    const std::string big = R"({"tasks":[false],"taskTimer":")" + std::string(7900, 'x') + "\"}";
    std::vector<Row> others;
    // Each record is a little over 7900 bytes, so 300 of them make about 2.4 million, some 24
    // times the limit set below.
    for (int i = 0; i < 300; ++i)
        others.push_back({big, "OTHER-" + std::to_string(i)});
    Seed(server_, others);
    Settings::set("network.maxResponseBytes", 100000);
    DatabaseScript* link = AddLink();
    ASSERT_TRUE(Exchange(*link));
    EXPECT_TRUE(
        log().contains(LogLevel::Error, "response larger than 100000 bytes; transfer aborted"));
    EXPECT_FALSE(link->TasksLoaded());
    // The server is still there.
    Seed(server_, R"({"tasks":[],"taskTimer":""})", kSerial);
    EXPECT_EQ(Rows(server_).size(), 301u);
}

TEST_F(ExchangeTest, AFlagBeyondTheServersListIsNotWritten) {
    UseServer(server_);
    Seed(server_, R"({"tasks":[false,false],"taskTimer":""})", kSerial);
    DatabaseScript* link = AddLink();
    ASSERT_TRUE(Exchange(*link));
    // The list has indexes 0 and 1, so 2 is the first one beyond it. The call is refused and the
    // list does not grow to fit.
    EXPECT_FALSE(link->SetTask(2));
    EXPECT_FALSE(link->SetTask(-1));
    EXPECT_TRUE(
        log().contains(LogLevel::Warning,
                       "Task 2 is beyond the 2 tasks the task server gave; it stays as it was"));
    EXPECT_EQ(link->Tasks, (std::vector<bool>{false, false}));
    // An index inside the list still works after the two refusals.
    EXPECT_TRUE(link->SetTask(1));
    EXPECT_EQ(link->Tasks, (std::vector<bool>{false, true}));
}

TEST_F(ExchangeTest, NothingIsSentBeforeTheServerGaveTheFlags) {
    UseServer(server_);
    Seed(server_, R"({"tasks":[true,true,true],"taskTimer":""})", kSerial);
    DatabaseScript* link = AddLink();
    harness().frames(1);
    // A day finished before the first exchange: the flag is not there to set, the empty list
    // is not sent over the device's row.
    Preferences::setInt("task", 9);
    Kestrel::GameController::FinishLevel();
    EXPECT_EQ(link->PendingRequests(), 0u);
    EXPECT_EQ(LinesWith(LogLevel::Warning, "The tasks are not sent"), 1);
    // Time for a wrongly queued update to go out before the row is read.
    harness().frames(5);
    EXPECT_EQ(Rows(server_),
              (std::vector<Row>{{R"({"tasks":[true,true,true],"taskTimer":""})", kSerial}}));
}

TEST_F(ExchangeTest, PlainHttpIsRefusedUnlessAllowed) {
    // This test leaves tasks.allowInsecureHttp at its default. The address is refused before a
    // request is made, so nothing needs to listen on the port.
    Settings::set("tasks.serverUrl", "http://127.0.0.1:1/");
    DatabaseScript* link = AddLink();
    harness().frames(1);
    link->CallGetInititalDataFunction();
    EXPECT_EQ(link->PendingRequests(), 0u);
    harness().frames(2);
    EXPECT_TRUE(
        log().contains(LogLevel::Error,
                       "The task server address \"http://127.0.0.1:1/\" (tasks.serverUrl) is "
                       "plain http; the task link only uses https"));
    // The same link is asked again with a new address, so the setting has to be read at each call
    // and not kept from the first. The earlier message does not contain the text counted below.
    Settings::set("tasks.serverUrl", "ftp://127.0.0.1/");
    link->CallGetInititalDataFunction();
    harness().frames(2);
    EXPECT_EQ(LinesWith(LogLevel::Error, "is not an https address"), 1);
}

TEST_F(ExchangeTest, AMissingCertificateFileIsNamed) {
    UseServer(server_);
    // Set after UseServer, which fills in the server's own certificate. The message must give the
    // full path, under the data folder that the rig opened.
    Settings::set("tasks.caFile", "taskserver/cert.pem");  // relative: in the data folder
    DatabaseScript* link = AddLink();
    harness().frames(1);
    link->CallGetInititalDataFunction();
    harness().frames(2);
    EXPECT_TRUE(log().contains(LogLevel::Error,
                               "The task server's certificate file " +
                                   (folder_ / "data" / "taskserver" / "cert.pem").string() +
                                   " (tasks.caFile) cannot be read"));
    EXPECT_FALSE(link->TasksLoaded());
}

TEST_F(ExchangeTest, AnotherCertificateIsNotTrusted) {
    UseServer(server_);
    // A second server supplies a readable certificate that is not the one server_ presents, so the
    // mismatch is the sole reason to fail.
    TaskServerProcess other;
    ASSERT_TRUE(other.ready());
    Settings::set("tasks.caFile", other.certFile().string());
    DatabaseScript* link = AddLink();
    // Unlike with a missing file, the request does go out here, and it ends with the certificate
    // error.
    ASSERT_TRUE(Exchange(*link));
    EXPECT_FALSE(link->TasksLoaded());
    EXPECT_TRUE(link->Tasks.empty());
    EXPECT_TRUE(Rows(server_).empty());
    EXPECT_EQ(LinesWith(LogLevel::Error, "certificate"), 1);
}

}  // namespace
}  // namespace tasktest

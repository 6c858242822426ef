// Whatever the server answers, or fails to: an error line naming what was wrong, no change to
// the tasks, nothing sent after it, and frames going on while the link waits.
#include <gmock/gmock.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <atomic>

#include "link_rig.h"
#include "platform/net/test_server.h"

namespace tasktest {
namespace {

using gridlock::LogLevel;
using ::testing::HasSubstr;

// A plain-http stand-in for the server that answers the select with a given text.
class BadRepliesTest : public LinkRig {
  protected:
    // The rig's SetUp puts the settings back to their defaults, so these values have to be set
    // after it. The two seconds replace the rig's ten.
    void SetUp() override {
        LinkRig::SetUp();
        Settings::set("tasks.allowInsecureHttp", true);
        Settings::set("tasks.caFile", "");  // nothing to trust over plain http
        Settings::set("network.timeoutSeconds", 2);
        auto& r = fake_.routes();
        r.Post("/TaskingApplicationphp/GetDataFromSdk.php",
               [this](const httplib::Request&, httplib::Response& res) {
                   // The lock is held for as long as the handler runs, so a test that calls Answer
                   // while a handler is still waiting blocks until that one returns.
                   std::lock_guard lock(mutex_);
                   if (handler_) handler_(res);
               });
        r.Post("/TaskingApplicationphp/PostData.php",
               [this](const httplib::Request&, httplib::Response& res) {
                   ++posts_;
                   res.set_content("ok", "text/plain");
               });
        fake_.start();
        Settings::set("tasks.serverUrl", fake_.url("/"));
    }
    void TearDown() override {
        // Raised before the stop, so that a provider still feeding an endless reply returns false
        // at its next call, about 50 ms later.
        stopping_ = true;
        fake_.stop();
        LinkRig::TearDown();
    }
    void Answer(std::function<void(httplib::Response&)> handler) {
        std::lock_guard lock(mutex_);
        handler_ = std::move(handler);
    }
    void AnswerText(const std::string& text) {
        // The handler runs after this function has returned, so it keeps its own copy of the text.
        Answer([text](httplib::Response& res) { res.set_content(text, "text/plain"); });
    }
    // Runs the first exchange and checks that nothing changed; returns the error lines.
    std::vector<std::string> ExchangeFails() {
        DatabaseScript* link = AddLink();
        // True means that a request went out and ended, whatever came back; the refusal shows in
        // the checks below.
        EXPECT_TRUE(Exchange(*link));
        EXPECT_TRUE(link->Tasks.empty());
        EXPECT_FALSE(link->TasksLoaded());
        // The count is not reset between calls, so in a loop this covers the earlier exchanges
        // too.
        EXPECT_EQ(posts_, 0);
        std::vector<std::string> errors;
        for (const gridlock::LogLine& line : log().lines())
            if (line.level == LogLevel::Error) errors.push_back(line.message);
        gridlock::destroy(&link->object());
        harness().frames(1);
        return errors;
    }

    // Members are destroyed in reverse order: the handler and the mutex go before this server,
    // whose routes use them. TearDown therefore has to stop it first.
    gridlock::testing::TestServer fake_;
    std::mutex mutex_;
    std::function<void(httplib::Response&)> handler_;
    std::atomic<int> posts_ = 0;
    std::atomic<bool> stopping_ = false;
};

// A usable reply has three parts joined by "?p": records split by "?user", serials split by
// "?device", and a count. In the OTHER case the serials are OTHER and DEVICE-1, so this device is
// at position 1, while "r1" is the single record, at position 0.
TEST_F(BadRepliesTest, RepliesThatCannotBeUsedChangeNothing) {
    const std::string serial = kSerial;
    struct Case {
        std::string reply;
        const char* error;
    } cases[] = {
        {"hello", "expected three parts separated by \"?p\", found 1"},
        {"<html>502 Bad Gateway</html>", "found 1"},
        {"records?pserials", "found 2"},
        {"r1?p" + serial + "?device?p?p5?tasks", "found 4"},
        {"r1?pOTHER?device" + serial + "?device?p5?tasks",
         "lists this device at position 1 but has only 1 records"},
        {"not json?user?p" + serial + "?device?p5?tasks",
         "record of this device cannot be read: not JSON"},
        {R"({"tasks":[1,0]}?user?p)" + serial + "?device?p5?tasks", "expected a boolean"},
        {R"({"tasks":"all"}?user?p)" + serial + "?device?p5?tasks", "expected an array"},
        {R"({"taskTimer":""}?user?p)" + serial + "?device?p5?tasks", "no \"tasks\" list"},
        {"?p?p5000?tasks", "is not within 0..1000"},
        {"?p?p-2?tasks", "is not within 0..1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        log().clear();
        AnswerText(c.reply);
        std::vector<std::string> errors = ExchangeFails();
        // Fatal, because the next lines read errors[0].
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_THAT(errors[0], HasSubstr(c.error));
        EXPECT_THAT(errors[0], HasSubstr("the tasks stay as they were"));
    }
}

TEST_F(BadRepliesTest, HttpErrorsAndHugeRepliesChangeNothing) {
    // The body alone would be a good reply for a new device, with no rows and five tasks, so the
    // status has to be what stops it.
    Answer([](httplib::Response& res) {
        res.status = 500;
        res.set_content("?p?p5?tasks", "text/plain");
    });
    EXPECT_THAT(ExchangeFails(), ::testing::Contains("HTTP status 500"));

    log().clear();
    // Ten times the default limit of 1048576 bytes. The tail keeps the three-part shape, so the
    // size is what gets it refused.
    AnswerText(std::string(10 * 1024 * 1024, 'x') + "?p?p5?tasks");
    EXPECT_THAT(ExchangeFails(),
                ::testing::Contains("response larger than 1048576 bytes; transfer aborted"));
}

TEST_F(BadRepliesTest, AReplyThatNeverEndsTimesOutWhileFramesGoOn) {
    // Five bytes every 50 ms make about 200 bytes in the two seconds allowed. The connection is
    // not idle and the size limit is far off, so the limit on the whole transfer has to end it.
    Answer([this](httplib::Response& res) {
        res.set_chunked_content_provider(
            "text/plain", [this](std::size_t, httplib::DataSink& sink) {
                if (stopping_) return false;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                return sink.write("?user", 5);
            });
    });
    DatabaseScript* link = AddLink();
    harness().frames(1);
    link->CallGetInititalDataFunction();
    // RunUntil sleeps at least 1 ms after each frame, so two seconds give at most about 2000
    // frames; the bound of 200 leaves room for a slow machine.
    const auto before = gridlock::Time::frameCount();
    ASSERT_TRUE(Settle(*link));
    // The frames kept coming while the reply trickled in: hundreds of them, not a few.
    EXPECT_GT(gridlock::Time::frameCount() - before, 200u);
    EXPECT_EQ(LinesWith(LogLevel::Error, "Operation timed out"), 1);
    EXPECT_TRUE(link->Tasks.empty());
    EXPECT_EQ(posts_, 0);
}

TEST_F(BadRepliesTest, ASlowServerTimesOut) {
    Settings::set("network.timeoutSeconds", 1);
    // Here not one byte of the answer comes before the link's one second is up, unlike the reply
    // that trickles.
    Answer([this](httplib::Response& res) {
        fake_.waitForRelease(std::chrono::seconds(10));
        res.set_content("?p?p5?tasks", "text/plain");
    });
    EXPECT_THAT(ExchangeFails(), ::testing::Contains(HasSubstr("Operation timed out")));
    // Lets the handler go now, so that it need not sit out the rest of its ten seconds while the
    // server is being stopped.
    fake_.releaseWaiters();
}

TEST_F(BadRepliesTest, AServerThatIsDownChangesNothing) {
    Settings::set("tasks.serverUrl",
                  "http://127.0.0.1:" + std::to_string(gridlock::testing::ClosedPort()) + "/");
    EXPECT_THAT(ExchangeFails(), ::testing::Contains(HasSubstr("Couldn't connect to server")));
}

TEST_F(BadRepliesTest, AStoppedLinkTakesItsRequestAlong) {
    Answer([this](httplib::Response& res) {
        fake_.waitForRelease(std::chrono::seconds(10));
        res.set_content("?p?p5?tasks", "text/plain");
    });
    DatabaseScript* link = AddLink();
    harness().frames(1);
    link->CallGetInititalDataFunction();
    // The request counts as pending at once, before another frame has run, and is gone just as
    // directly after the disabling below.
    EXPECT_EQ(link->PendingRequests(), 1u);
    link->setEnabled(false);  // its routines stop, and the request with them
    EXPECT_EQ(link->PendingRequests(), 0u);
    fake_.releaseWaiters();
    // Frames for a late answer to do harm in: taken up, it would give five flags and post an
    // insert.
    harness().frames(30);
    EXPECT_TRUE(link->Tasks.empty());
    EXPECT_EQ(posts_, 0);
}

}  // namespace
}  // namespace tasktest

// The endpoints over HTTPS, on the real server binary.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <set>
#include <thread>

#include "task_server_process.h"

namespace taskserver {
namespace {

using ::testing::HasSubstr;
using testing::TaskServerProcess;

constexpr const char* kGetData = "/TaskingApplicationphp/GetDataFromSdk.php";
constexpr const char* kPostData = "/TaskingApplicationphp/PostData.php";

// A client that checks the server's certificate against its own file.
std::unique_ptr<httplib::SSLClient> ClientFor(const TaskServerProcess& server) {
    auto client = std::make_unique<httplib::SSLClient>("127.0.0.1", server.port());
    client->set_ca_cert_path(server.certFile().c_str());
    client->enable_server_certificate_verification(true);
    client->set_tcp_nodelay(true);
    client->set_connection_timeout(std::chrono::seconds(10));
    client->set_read_timeout(std::chrono::seconds(10));
    return client;
}

struct Reply {
    int status = 0;
    std::string body;
};

Reply Post(httplib::SSLClient& client, const std::string& path, const httplib::Params& form) {
    httplib::Result r = client.Post(path.c_str(), form);
    return r ? Reply{r->status, r->body} : Reply{0, httplib::to_string(r.error())};
}

std::string Select(httplib::SSLClient& client, const std::string& table) {
    return Post(client, kGetData, {{"query", "SELECT * FROM " + table}, {"tablename", table}}).body;
}

class TaskServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server_.ready()) << server_.startProblem();
        client_ = ClientFor(server_);
    }
    TaskServerProcess server_;
    std::unique_ptr<httplib::SSLClient> client_;
};

TEST_F(TaskServiceTest, ServesEachStatementShapeInTheReplyFormat) {
    EXPECT_EQ(Select(*client_, "game"), "?p?p5?tasks");

    Reply r = Post(*client_, kPostData,
                   {{"querry",
                     "INSERT INTO game (userData, deviceSerials) VALUES "
                     "('{\"tasks\":[false,false],\"taskTimer\":\"\"}', 'A1')"}});
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "1 row inserted\n");
    r = Post(*client_, kPostData,
             {{"querry", "INSERT INTO game (userData, deviceSerials) VALUES ('{}', 'it''s')"}});
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(Select(*client_, "game"),
              "{\"tasks\":[false,false],\"taskTimer\":\"\"}?user{}?user?pA1?deviceit's?device?p5?"
              "tasks");

    r = Post(*client_, kPostData,
             {{"querry",
               "UPDATE game SET userData = '{\"tasks\":[true,false],\"taskTimer\":\"\"}' "
               "WHERE deviceSerials = 'A1'"}});
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "1 rows updated\n");
    EXPECT_THAT(Select(*client_, "game"),
                HasSubstr("{\"tasks\":[true,false],\"taskTimer\":\"\"}?user{}"));
    r = Post(*client_, kPostData,
             {{"querry", "UPDATE game SET userData = 'x' WHERE deviceSerials = 'nobody'"}});
    EXPECT_EQ(r.body, "0 rows updated\n");
}

TEST_F(TaskServiceTest, RefusesWithAReasonAndWritesNothing) {
    ASSERT_EQ(Post(*client_, kPostData,
                   {{"querry", "INSERT INTO game (userData, deviceSerials) VALUES ('kept', 'A1')"}})
                  .status,
              200);
    const std::string before = Select(*client_, "game");
    const std::string insert = "INSERT INTO game (userData, deviceSerials) VALUES ('new', 'B2')";
    struct Case {
        std::string path;
        httplib::Params form;
        const char* reason;
    } cases[] = {
        {"/nowhere.php", {{"querry", insert}}, "unknown path /nowhere.php"},
        {"/TaskingApplicationphp/PostData.php/", {{"querry", insert}}, "unknown path"},
        {kPostData, {{"query", insert}}, "the form has no \"querry\" field"},
        {kPostData,
         {{"querry", insert}, {"querry", "SELECT * FROM game"}},
         "more than one \"querry\" field"},
        {kGetData, {{"tablename", "game"}}, "the form has no \"query\" field"},
        {kGetData, {{"query", "SELECT * FROM game"}}, "the form has no \"tablename\" field"},
        {kGetData,
         {{"query", "SELECT * FROM game"}, {"tablename", "other"}},
         "the tablename field names another table than the query"},
        {kGetData,
         {{"query", insert}, {"tablename", "game"}},
         "GetDataFromSdk takes only a select of every row"},
        {kPostData,
         {{"querry", "SELECT * FROM game"}},
         "PostData takes only an insert or an update"},
        {kPostData,
         {{"querry", insert + "; DROP TABLE game"}},
         "statement refused: one statement only"},
        {kPostData,
         {{"querry", insert + " -- hi"}},
         "statement refused: comments are not accepted"},
        {kPostData,
         {{"querry", "INSERT INTO game (userData, deviceSerials) VALUES ('new, 'B2')"}},
         "statement refused: unbalanced quote"},
        {kPostData,
         {{"querry", "INSERT INTO game-2 (userData, deviceSerials) VALUES ('new', 'B2')"}},
         "statement refused: unexpected character '-'"},
        {kPostData, {{"querry", "DELETE FROM game"}}, "statement refused: a statement starts with"},
        {kPostData,
         {{"querry", std::string(9000, 'x')}},
         "the request body is larger than 8192 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " " + c.reason);
        Reply r = Post(*client_, c.path, c.form);
        EXPECT_EQ(r.status, 400);
        EXPECT_THAT(r.body, HasSubstr(c.reason));
        EXPECT_EQ(r.body.find('\n'), r.body.size() - 1) << "one line: " << r.body;
    }
    // Not a form, and not a POST.
    httplib::Result json = client_->Post(kPostData, "{\"querry\":\"x\"}", "application/json");
    ASSERT_TRUE(json);
    EXPECT_EQ(json->status, 400);
    EXPECT_EQ(json->body, "expected a form (application/x-www-form-urlencoded)\n");
    httplib::Result get = client_->Get(kGetData);
    ASSERT_TRUE(get);
    EXPECT_EQ(get->status, 400);
    EXPECT_EQ(get->body, "only POST is answered\n");

    EXPECT_EQ(Select(*client_, "game"), before);
    EXPECT_THAT(server_.log(),
                HasSubstr("rejected POST /nowhere.php from 127.0.0.1: unknown path"));
}

TEST_F(TaskServiceTest, ConcurrentInsertsOfDifferentDevicesAreAllKept) {
    constexpr int kClients = 16, kEach = 8;
    std::atomic<int> failures = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kClients; ++t)
        threads.emplace_back([&, t] {
            auto client = ClientFor(server_);
            for (int i = 0; i < kEach; ++i) {
                const std::string serial = "dev-" + std::to_string(t) + "-" + std::to_string(i);
                Reply r = Post(*client, kPostData,
                               {{"querry",
                                 "INSERT INTO game (userData, deviceSerials) VALUES "
                                 "('{}', '" +
                                     serial + "')"}});
                if (r.status != 200) ++failures;
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(failures, 0);
    const std::string all = Select(*client_, "game");
    const std::string serials = all.substr(all.find("?p") + 2);
    std::set<std::string> seen;
    for (std::size_t from = 0, at; (at = serials.find("?device", from)) != std::string::npos;
         from = at + 7)
        seen.insert(serials.substr(from, at - from));
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(kClients * kEach));
}

TEST(TaskServiceBasePathTest, ServesUnderItsBasePathOnly) {
    TaskServerProcess::Options options;
    options.tasks = 0;
    options.basePath = "/games/v1";
    TaskServerProcess server(options);
    ASSERT_TRUE(server.ready()) << server.startProblem();
    auto client = ClientFor(server);
    EXPECT_EQ(Post(*client, std::string("/games/v1") + kGetData,
                   {{"query", "SELECT * FROM g"}, {"tablename", "g"}})
                  .body,
              "?p?p0?tasks");
    EXPECT_EQ(Post(*client, kGetData, {{"query", "SELECT * FROM g"}, {"tablename", "g"}}).status,
              400);
}

TEST(TaskServicePostgresTest, RunsTheSameStatementsOnPostgres) {
    std::optional<std::string> uri = testing::TestPostgres();
    if (!uri) GTEST_SKIP() << "no PostgreSQL server: scripts/test starts one";
    TaskServerProcess::Options options;
    options.tasks = 3;
    options.db = *uri;
    TaskServerProcess server(options);
    ASSERT_TRUE(server.ready()) << server.startProblem();
    auto client = ClientFor(server);
    const std::string table = testing::UniqueName("service");
    EXPECT_EQ(Select(*client, table), "?p?p3?tasks");
    EXPECT_EQ(Post(*client, kPostData,
                   {{"querry", "INSERT INTO " + table +
                                   " (userData, deviceSerials) VALUES ('{\"tasks\":[]}', 'x''y')"}})
                  .status,
              200);
    EXPECT_EQ(
        Post(*client, kPostData,
             {{"querry", "UPDATE " + table + " SET userData = 'z' WHERE deviceSerials = 'x''y'"}})
            .body,
        "1 rows updated\n");
    EXPECT_EQ(Select(*client, table), "z?user?px'y?device?p3?tasks");
    EXPECT_THAT(server.log(), HasSubstr("tasks kept in PostgreSQL"));
}

}  // namespace
}  // namespace taskserver

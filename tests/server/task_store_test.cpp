// The same checks on both stores: a SQLite file, and the PostgreSQL server the test run
// started (skipped, saying so, when there is none).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <thread>

#include "task_server_process.h"
#include "task_store.h"

namespace taskserver {
namespace {

using ::testing::HasSubstr;
using testing::UniqueName;
namespace fs = std::filesystem;

class TaskStoreTest : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "gridlock-store-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
        if (std::string(GetParam()) == "postgres") {
            std::optional<std::string> uri = testing::TestPostgres();
            if (!uri) GTEST_SKIP() << "no PostgreSQL server: scripts/test starts one";
            location_ = *uri;
        } else {
            location_ = (folder_ / "tasks.sqlite").string();
        }
        OpenedStore opened = OpenTaskStore(location_, 4);
        ASSERT_TRUE(opened.store) << opened.error;
        store_ = std::move(opened.store);
        table_ = UniqueName("store");
    }
    void TearDown() override {
        store_.reset();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    std::vector<TaskRow> rows(const std::string& table) {
        std::vector<TaskRow> out;
        StoreError e = store_->selectAll(table, out);
        EXPECT_EQ(e, "");
        return out;
    }

    fs::path folder_;
    std::string location_;
    std::unique_ptr<TaskStore> store_;
    std::string table_;
};

TEST_P(TaskStoreTest, AMissingTableHasNoRowsAndTheFirstInsertMakesIt) {
    EXPECT_TRUE(rows(table_).empty());
    std::size_t changed = 9;
    EXPECT_EQ(store_->update(table_, "x", "nobody", changed), "");
    EXPECT_EQ(changed, 0u);
    EXPECT_TRUE(rows(table_).empty());  // neither made the table

    ASSERT_EQ(store_->insert(table_, {"{\"tasks\":[false],\"taskTimer\":\"\"}", "A1"}), "");
    ASSERT_EQ(store_->insert(table_, {"second", "B'2"}), "");
    EXPECT_EQ(rows(table_), (std::vector<TaskRow>{{"{\"tasks\":[false],\"taskTimer\":\"\"}", "A1"},
                                                  {"second", "B'2"}}));
    // Other games keep their own tables.
    EXPECT_TRUE(rows(table_ + "_other").empty());
}

TEST_P(TaskStoreTest, UpdatesEveryRowOfTheSerialAndKeepsTheOrder) {
    for (const char* serial : {"a", "b", "a", "c"})
        ASSERT_EQ(store_->insert(table_, {"old", serial}), "");
    std::size_t changed = 0;
    ASSERT_EQ(store_->update(table_, "new", "a", changed), "");
    EXPECT_EQ(changed, 2u);
    EXPECT_EQ(rows(table_),
              (std::vector<TaskRow>{{"new", "a"}, {"old", "b"}, {"new", "a"}, {"old", "c"}}));
    // Values are data, whatever they look like.
    const std::string tricky = "'); DROP TABLE " + table_ + "; --";
    ASSERT_EQ(store_->update(table_, tricky, "b", changed), "");
    EXPECT_EQ(changed, 1u);
    EXPECT_EQ(rows(table_)[1].userData, tricky);
}

TEST_P(TaskStoreTest, ConcurrentInsertsOfDifferentDevicesAreAllKept) {
    constexpr int kThreads = 8, kEach = 25;
    std::vector<std::thread> threads;
    std::vector<std::string> errors(kThreads);
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach && errors[t].empty(); ++i)
                errors[t] = store_->insert(
                    table_, {"data", "device-" + std::to_string(t) + "-" + std::to_string(i)});
        });
    for (std::thread& t : threads)
        t.join();
    for (const std::string& e : errors)
        EXPECT_EQ(e, "");
    std::vector<TaskRow> all = rows(table_);
    ASSERT_EQ(all.size(), static_cast<std::size_t>(kThreads * kEach));
    std::set<std::string> serials;
    for (const TaskRow& r : all)
        serials.insert(r.deviceSerials);
    EXPECT_EQ(serials.size(), all.size());
}

TEST_P(TaskStoreTest, RowsSurviveAReopen) {
    ASSERT_EQ(store_->insert(table_, {"kept", "s"}), "");
    store_.reset();
    OpenedStore again = OpenTaskStore(location_, 2);
    ASSERT_TRUE(again.store) << again.error;
    store_ = std::move(again.store);
    EXPECT_EQ(rows(table_), (std::vector<TaskRow>{{"kept", "s"}}));
}

INSTANTIATE_TEST_SUITE_P(Stores, TaskStoreTest, ::testing::Values("sqlite", "postgres"),
                         [](const auto& store) { return std::string(store.param); });

TEST(TaskStoreOpenTest, SaysWhyAStoreCannotBeOpened) {
    std::string pattern = (fs::temp_directory_path() / "gridlock-store-XXXXXX").string();
    const fs::path folder = ::mkdtemp(pattern.data());
    // A file that is not a database is refused and left as it was.
    const fs::path notDb = folder / "notes.txt";
    std::ofstream(notDb) << "not a database, but a player's notes\n";
    OpenedStore opened = OpenTaskStore(notDb.string(), 1);
    EXPECT_FALSE(opened.store);
    EXPECT_THAT(opened.error, HasSubstr(notDb.string()));
    std::ifstream back(notDb);
    std::string line;
    std::getline(back, line);
    EXPECT_EQ(line, "not a database, but a player's notes");

    opened = OpenTaskStore((folder / "missing" / "tasks.sqlite").string(), 1);
    EXPECT_FALSE(opened.store);
    EXPECT_THAT(opened.error, HasSubstr("cannot open the SQLite file"));

    // No server at that port; the password never reaches the message.
    opened = OpenTaskStore("postgresql://someone:secret@127.0.0.1:1/db", 1);
    EXPECT_FALSE(opened.store);
    EXPECT_THAT(opened.error,
                HasSubstr("cannot connect to PostgreSQL postgresql://someone:***@127.0.0.1:1/db"));
    EXPECT_EQ(opened.error.find("secret"), std::string::npos);
    fs::remove_all(folder);
}

}  // namespace
}  // namespace taskserver

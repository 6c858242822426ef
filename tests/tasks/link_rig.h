#pragma once
// The task-server link on a headless engine: its own data folder and preference store, a
// device serial, and a calendar that runs with the engine's clock from a fixed day, so that
// timers run out when the frames say so. With a server: the real one on loopback.

#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/device/calendar.h"
#include "platform/io/data_folder.h"
#include "platform/io/preference_store.h"
#include "platform/io/settings.h"
#include "task_server_process.h"
#include "tasks/database_script.h"
#include "testkit/harness.h"

namespace tasktest {

namespace fs = std::filesystem;
using gridlock::Preferences;
using gridlock::Settings;
using taskserver::testing::TaskServerProcess;

inline constexpr const char* kTable = "comkestrelgridlock";
inline constexpr const char* kSerial = "DEVICE-1";

struct Row {
    std::string userData;
    std::string serial;
    bool operator==(const Row&) const = default;
};

class LinkRig : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "gridlock-link-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
        Settings::resetToDefaults();
        ASSERT_TRUE(gridlock::DataFolder::open((folder_ / "data").string()));
        ASSERT_TRUE(Preferences::openInFolder(folder_ / "data"));
        Settings::set("device.serial", kSerial);
        Settings::set("network.timeoutSeconds", 10);
        harness_ = std::make_unique<gridlock::testkit::Harness>();
        gridlock::Calendar::setSourceForTests([this] {
            return start_ +
                   std::chrono::duration_cast<gridlock::Calendar::TimePoint::duration>(
                       std::chrono::duration<double>(gridlock::Time::realtimeSinceStartup()));
        });
    }
    void TearDown() override {
        harness_.reset();
        gridlock::Calendar::setSourceForTests(nullptr);
        Preferences::close();
        gridlock::DataFolder::close();
        Settings::resetToDefaults();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    gridlock::testkit::Harness& harness() { return *harness_; }
    gridlock::LogCapture& log() { return harness_->log(); }

    // Midday, 10 March 2025, UTC: the calendar's time when the engine's clock reads 0.
    gridlock::Calendar::TimePoint start_ =
        std::chrono::sys_days(std::chrono::year{2025} / std::chrono::March / 10) +
        std::chrono::hours(12);

    void UseServer(const TaskServerProcess& server) {
        ASSERT_TRUE(server.ready()) << server.startProblem();
        Settings::set("tasks.serverUrl", server.baseUrl());
        Settings::set("tasks.caFile", server.certFile().string());
    }

    DatabaseScript* AddLink() {
        return gridlock::SceneObject::create("Link")->addComponent<DatabaseScript>();
    }

    // Frames, with real time for the network between them, until the condition holds; false
    // after twenty seconds of real time (a safety net, not a measurement).
    template <class Pred>
    bool RunUntil(Pred pred) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            harness_->frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Until the link has no request out (and its routines have seen the last answer).
    bool Settle(DatabaseScript& link) {
        bool settled = RunUntil([&link] { return link.PendingRequests() == 0; });
        harness_->frames(2);
        return settled && link.PendingRequests() == 0;
    }

    // The first exchange, from start to its last answer.
    bool Exchange(DatabaseScript& link) {
        harness_->frames(1);
        link.CallGetInititalDataFunction();
        bool sent = RunUntil([&link] { return link.PendingRequests() > 0; });
        return sent && Settle(link);
    }

    // The game's rows as the server's file holds them, oldest first.
    static std::vector<Row> Rows(const TaskServerProcess& server) {
        std::vector<Row> rows;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(server.dbFile().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
            SQLITE_OK) {
            sqlite3_stmt* s = nullptr;
            std::string sql =
                std::string("SELECT userData, deviceSerials FROM ") + kTable + " ORDER BY id";
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK)
                while (sqlite3_step(s) == SQLITE_ROW)
                    rows.push_back({reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                                    reinterpret_cast<const char*>(sqlite3_column_text(s, 1))});
            sqlite3_finalize(s);
        }
        sqlite3_close(db);
        return rows;
    }

    // Adds rows as devices' first exchanges would, over one connection.
    static void Seed(const TaskServerProcess& server, const std::vector<Row>& rows) {
        httplib::SSLClient client("127.0.0.1", server.port());
        client.set_ca_cert_path(server.certFile().c_str());
        client.enable_server_certificate_verification(true);
        client.set_keep_alive(true);
        client.set_tcp_nodelay(true);
        auto quote = [](const std::string& v) {
            std::string q = "'";
            for (char c : v)
                q += c == '\'' ? std::string("''") : std::string(1, c);
            return q + "'";
        };
        for (const Row& row : rows) {
            httplib::Result r =
                client.Post("/TaskingApplicationphp/PostData.php",
                            httplib::Params{{"querry", std::string("INSERT INTO ") + kTable +
                                                           " (userData, deviceSerials) VALUES (" +
                                                           quote(row.userData) + ", " +
                                                           quote(row.serial) + ")"}});
            ASSERT_TRUE(r && r->status == 200) << (r ? r->body : httplib::to_string(r.error()));
        }
    }
    static void Seed(const TaskServerProcess& server, const std::string& userData,
                     const std::string& serial) {
        Seed(server, std::vector<Row>{{userData, serial}});
    }

    // How many log lines, at that level, contain the text.
    int LinesWith(gridlock::LogLevel level, const std::string& text) {
        int n = 0;
        for (const gridlock::LogLine& line : log().lines())
            if (line.level == level && line.message.find(text) != std::string::npos) ++n;
        return n;
    }

    fs::path folder_;
    std::unique_ptr<gridlock::testkit::Harness> harness_;
};

}  // namespace tasktest

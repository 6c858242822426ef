// The task server's throughput on loopback over HTTPS: the select of every row of a table of
// 10,000 devices (the first exchange of every game start), and updates of the flags from 100
// clients at once (finished days). The server runs in this process on a free port with a
// fresh self-signed certificate; each client checks it. Store 0 is a SQLite file, store 1 the
// PostgreSQL server named by GRIDLOCK_TEST_POSTGRES (scripts/test-postgres start makes one).

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "self_signed_cert.h"
#include "task_service.h"
#include "task_store.h"

namespace {

namespace fs = std::filesystem;

// Posts SQL text as form fields to a task server in this process and times the replies. Both
// benchmarks take the store number as their argument and call BenchServer::get() before the timed
// loop, so starting the server and filling its table are not measured. Each benchmark thread then
// makes its own client() and reuses it for its whole run. When setup failed, the benchmark is
// skipped with the text from problem().
constexpr int kRows = 10000;
constexpr const char* kRecord =
    R"({"tasks":[true,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false],"taskTimer":""})";

std::string DeviceSerial(int i) {
    return "bench-device-" + std::to_string(i);
}

// One running server with one store and a filled table, made on first use and kept.
class BenchServer {
  public:
    static BenchServer* get(int store) {
        // Indexed by the benchmark argument, 0 or 1. A server whose setup failed stays here too,
        // so later calls return nullptr at once instead of trying again.
        static std::unique_ptr<BenchServer> servers[2];
        if (!servers[store]) servers[store] = std::make_unique<BenchServer>(store);
        return servers[store]->error_.empty() ? servers[store].get() : nullptr;
    }
    static std::string problem(int store) {
        return store == 1 && !std::getenv("GRIDLOCK_TEST_POSTGRES")
                   ? "no PostgreSQL: set GRIDLOCK_TEST_POSTGRES"
                   : "the server did not start";
    }

    explicit BenchServer(int store) {
        spdlog::set_level(spdlog::level::warn);
        std::string pattern = (fs::temp_directory_path() / "gridlock-bench-tasks-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
        if ((error_ = taskserver::MakeSelfSignedCert(folder_)).size()) return;
        const char* postgres = std::getenv("GRIDLOCK_TEST_POSTGRES");
        // This check also guarantees that postgres is not null where it is used as the store's
        // location below.
        if (store == 1 && !postgres) {
            error_ = "no PostgreSQL";
            return;
        }
        taskserver::OpenedStore opened =
            taskserver::OpenTaskStore(store == 1 ? postgres : (folder_ / "tasks.sqlite").string(),
                                      CPPHTTPLIB_THREAD_POOL_COUNT);
        if (!opened.store) {
            error_ = opened.error;
            return;
        }
        store_ = std::move(opened.store);
        // The process id keeps runs that share one PostgreSQL server on different tables.
        table_ = "bench_" + std::to_string(::getpid());
        // The first insert that returns an error text ends the filling. The text stays in error_,
        // which makes get() return nullptr.
        for (int i = 0; i < kRows && error_.empty(); ++i)
            error_ = store_->insert(table_, {kRecord, DeviceSerial(i)});
        server_ = std::make_unique<httplib::SSLServer>((folder_ / "cert.pem").c_str(),
                                                       (folder_ / "key.pem").c_str());
        taskserver::InstallTaskService(*server_, *store_, {});
        // Binding comes before the thread starts, so port_ is set before any client reads it.
        // listen_after_bind() blocks until the server stops and therefore needs a thread of its
        // own.
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        while (!server_->is_running())
            std::this_thread::yield();
    }
    ~BenchServer() {
        // stop() makes listen_after_bind() return, without which join() would wait forever. After
        // an early return from the constructor there is neither a server nor a thread, hence the
        // two checks.
        if (server_) server_->stop();
        if (thread_.joinable()) thread_.join();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    std::unique_ptr<httplib::SSLClient> client() const {
        auto c = std::make_unique<httplib::SSLClient>("127.0.0.1", port_);
        // A self-signed certificate is its own issuer, so the server's certificate file serves as
        // the CA file.
        c->set_ca_cert_path((folder_ / "cert.pem").c_str());
        c->enable_server_certificate_verification(true);
        // Later requests reuse the connection, so the TLS handshake is not paid on each iteration.
        c->set_keep_alive(true);
        c->set_tcp_nodelay(true);  // as the game's client does
        c->set_read_timeout(std::chrono::seconds(30));
        return c;
    }
    const std::string& table() const { return table_; }

  private:
    fs::path folder_;
    std::string error_;
    // Declared before server_ and so destroyed after it, because the service installed on the
    // server was given a reference to this store.
    std::unique_ptr<taskserver::TaskStore> store_;
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    std::string table_;
    int port_ = 0;
};

void BM_SelectAllOf10000Rows(benchmark::State& state) {
    BenchServer* server = BenchServer::get(static_cast<int>(state.range(0)));
    if (!server)
        return state.SkipWithError(BenchServer::problem(static_cast<int>(state.range(0))).c_str());
    auto client = server->client();
    const httplib::Params form{{"query", "SELECT * FROM " + server->table()},
                               {"tablename", server->table()}};
    std::size_t bytes = 0;
    for (auto _ : state) {
        httplib::Result r = client->Post("/TaskingApplicationphp/GetDataFromSdk.php", form);
        if (!r || r->status != 200) return state.SkipWithError("the select failed");
        bytes += r->body.size();
    }
    // An item is one whole select, not one row.
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
// Wall time is used because the work is done on the server's threads, which the client thread's
// CPU time would miss.
BENCHMARK(BM_SelectAllOf10000Rows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each client updates its own device's row, over its own connection.
void BM_UpdatesFromClients(benchmark::State& state) {
    BenchServer* server = BenchServer::get(static_cast<int>(state.range(0)));
    if (!server)
        return state.SkipWithError(BenchServer::problem(static_cast<int>(state.range(0))).c_str());
    auto client = server->client();
    // Spreads the clients over the table: thread 1 gets row 97 and thread 99 gets row 9603. With
    // 100 threads the product stays below kRows, so no two share a row.
    const std::string serial = DeviceSerial(state.thread_index() * 97 % kRows);
    int failures = 0;
    for (auto _ : state) {
        const httplib::Params form{{"querry", "UPDATE " + server->table() + " SET userData = '" +
                                                  kRecord + "' WHERE deviceSerials = '" + serial +
                                                  "'"}};
        httplib::Result r = client->Post("/TaskingApplicationphp/PostData.php", form);
        // The body must report exactly one row, so an update that matched no device counts as a
        // failure even with status 200.
        if (!r || r->status != 200 || r->body != "1 rows updated\n") ++failures;
    }
    if (failures)
        state.SkipWithError(
            ("updates failed for " + serial + ": " + std::to_string(failures)).c_str());
    state.SetItemsProcessed(state.iterations());
}
// The iteration count is per thread, so the 100-thread case sends 4,000 updates in all.
BENCHMARK(BM_UpdatesFromClients)
    ->Arg(0)
    ->Arg(1)
    ->Threads(1)
    ->Threads(100)
    ->Iterations(40)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

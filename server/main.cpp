// gridlock-taskserver: the task programme's server, over HTTPS.
//   gridlock-taskserver --listen HOST:PORT --cert FILE --key FILE --db FILE|postgresql://...
//                       [--tasks N] [--base-path /PATH/]
//   gridlock-taskserver --make-cert DIR
// Once it serves it prints "listening on https://HOST:PORT/" (PORT 0 picks a free port, and
// the line names it); the log goes to standard error. SIGINT, SIGTERM and SIGHUP stop it.
#include <httplib.h>
#include <pthread.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <sys/socket.h>
#include <CLI/CLI.hpp>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

#include "self_signed_cert.h"
#include "task_service.h"
#include "task_store.h"

namespace {

constexpr int kFailed = 1;

struct Listen {
    std::string host;
    int port = 0;
};

// HOST:PORT, or [IPv6]:PORT. Empty when it reads, else why not.
std::string parseListen(const std::string& text, Listen& out) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size())
        return "--listen " + text + ": expected HOST:PORT, such as 127.0.0.1:47810";
    std::string host = text.substr(0, colon);
    if (host.front() == '[') {
        if (host.back() != ']') return "--listen " + text + ": an IPv6 host is written [::1]";
        host = host.substr(1, host.size() - 2);
    }
    const std::string port = text.substr(colon + 1);
    if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos ||
        std::stoi(port) > 65535)
        return "--listen " + text + ": the port must be 0 to 65535";
    out.host = host;
    out.port = std::stoi(port);
    return {};
}

std::string urlHost(const std::string& host) {
    return host.find(':') != std::string::npos ? "[" + host + "]" : host;
}

int fail(const std::string& message) {
    spdlog::error("{}", message);
    return kFailed;
}

}  // namespace

int main(int argc, char** argv) {
    spdlog::set_default_logger(spdlog::stderr_color_mt("taskserver"));
    spdlog::set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");

    CLI::App app{"The task programme's server: task flags per game and device, over HTTPS"};
    std::string listenText, certFile, keyFile, db, makeCert;
    taskserver::ServiceOptions options;
    app.add_option("--listen", listenText, "HOST:PORT to serve on (PORT 0: any free port)");
    app.add_option("--cert", certFile, "PEM certificate the server shows")
        ->check(CLI::ExistingFile);
    app.add_option("--key", keyFile, "PEM private key of the certificate")
        ->check(CLI::ExistingFile);
    app.add_option("--db", db, "SQLite file (made when missing) or postgresql://... URI");
    app.add_option("--tasks", options.newDeviceTasks, "task flags a new device gets")
        ->check(CLI::Range(0, taskserver::kMaxNewDeviceTasks))
        ->capture_default_str();
    app.add_option("--base-path", options.basePath, "path the two endpoints live under")
        ->capture_default_str();
    app.add_option("--make-cert", makeCert,
                   "write a self-signed cert.pem and key.pem for loopback use into DIR, then exit");
    CLI11_PARSE(app, argc, argv);

    if (!makeCert.empty()) {
        if (std::string e = taskserver::MakeSelfSignedCert(makeCert); !e.empty()) return fail(e);
        std::printf("wrote %s/%s and %s/%s\n", makeCert.c_str(), taskserver::kCertFileName,
                    makeCert.c_str(), taskserver::kKeyFileName);
        return 0;
    }
    if (listenText.empty() || certFile.empty() || keyFile.empty() || db.empty())
        return fail("--listen, --cert, --key and --db are all needed (or --make-cert DIR)");
    Listen listen;
    if (std::string e = parseListen(listenText, listen); !e.empty()) return fail(e);
    if (options.basePath.empty() || options.basePath.front() != '/')
        return fail("--base-path " + options.basePath + ": a path starts with '/'");
    if (options.basePath.back() != '/') options.basePath += '/';

    // Signals are taken by one thread only, so that the worker threads never see them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    taskserver::OpenedStore opened = taskserver::OpenTaskStore(db, CPPHTTPLIB_THREAD_POOL_COUNT);
    if (!opened.store) return fail(opened.error);
    httplib::SSLServer server(certFile.c_str(), keyFile.c_str());
    if (!server.is_valid())
        return fail("cannot serve HTTPS with the certificate " + certFile + " and the key " +
                    keyFile);
    taskserver::InstallTaskService(server, *opened.store, options);

    int port = listen.port;
    if (port == 0)
        port = server.bind_to_any_port(listen.host);
    else if (!server.bind_to_port(listen.host, port))
        port = -1;
    if (port < 0) return fail("cannot listen on " + listenText);

    // A stop only takes once the server runs: a signal that comes between the "listening"
    // line and the start of the serving loop waits for the loop, or the server would serve on.
    std::atomic<bool> servingEnded{false};
    std::thread stopper([&server, &stopSignals, &servingEnded] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        spdlog::info("stopping on signal {}", signal);
        while (!server.is_running() && !servingEnded)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        server.stop();
    });
    spdlog::info("tasks kept in {}; a new device gets {} tasks", opened.store->description(),
                 options.newDeviceTasks);
    std::printf("listening on https://%s:%d/\n", urlHost(listen.host).c_str(), port);
    std::fflush(stdout);
    const bool served = server.listen_after_bind();
    servingEnded = true;
    if (!served) pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    return served ? 0 : fail("serving stopped on an error");
}

#pragma once
// An HTTP server on a free loopback port, run on its own thread for the length of a test.

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace gridlock::testing {

// A loopback port with no listener: bound once to learn a free number, then closed.
inline int ClosedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

class TestServer {
  public:
    // Plain HTTP, or HTTPS with the given certificate and key.
    explicit TestServer(
        std::unique_ptr<httplib::Server> server = std::make_unique<httplib::Server>())
        : server_(std::move(server)) {}
    ~TestServer() { stop(); }
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    httplib::Server& routes() { return *server_; }

    // Binds to 127.0.0.1 on a free port and serves until stop().
    void start() {
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        while (!server_->is_running())
            std::this_thread::yield();
    }

    void stop() {
        releaseWaiters();
        if (thread_.joinable()) {
            server_->stop();
            thread_.join();
        }
    }

    int port() const { return port_; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    // For handlers that hold a request open until the test is done with it.
    void waitForRelease(std::chrono::seconds atMost) {
        std::unique_lock lock(mutex_);
        released_.wait_for(lock, atMost, [this] { return releasedFlag_; });
    }
    void releaseWaiters() {
        {
            std::lock_guard lock(mutex_);
            releasedFlag_ = true;
        }
        released_.notify_all();
    }

  private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable released_;
    bool releasedFlag_ = false;
};

}  // namespace gridlock::testing

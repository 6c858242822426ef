#pragma once
// HTTP requests that never block the frame: libcurl's multi interface, advanced once per
// frame by poll(). Callbacks run only inside poll(), on the thread that calls it (the main
// thread), never inside get() or postForm() even when the request fails at once.
//
// Certificates and host names are always checked; only http and https URLs are accepted,
// redirects included (only https with Options::httpsOnly). The time-out and the largest
// response come from the settings "network.timeoutSeconds" and "network.maxResponseBytes"
// unless given explicitly.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gridlock {

struct HttpResponse {
    enum class Outcome { Success, HttpError, NetworkError };
    Outcome outcome = Outcome::NetworkError;
    int status = 0;     // the HTTP status, when a response arrived
    std::string body;   // the response text (also kept for HTTP errors)
    std::string error;  // what went wrong, for HttpError and NetworkError

    bool ok() const { return outcome == Outcome::Success; }
};

using HttpCallback = std::function<void(const HttpResponse&)>;
// Form fields in the order they are sent.
using FormFields = std::vector<std::pair<std::string, std::string>>;

class HttpClient {
  public:
    using RequestId = std::uint64_t;

    struct Options {
        std::chrono::milliseconds timeout{10000};
        std::size_t maxResponseBytes = 1024 * 1024;
        int maxRedirects = 3;
        // Refuses plain http, redirects included.
        bool httpsOnly = false;
        // A PEM file of the only authorities trusted for https (a server's own self-signed
        // certificate, say); empty: the system's.
        std::string caFile;
    };
    // Options from the settings.
    static Options optionsFromSettings();

    // While an engine exists, the client polls itself at the start of every frame; without
    // one, the owner calls poll().
    HttpClient();
    explicit HttpClient(Options options);
    // Pending requests are dropped; their callbacks never run.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    RequestId get(std::string_view url, HttpCallback callback);
    // Sends the fields as application/x-www-form-urlencoded.
    RequestId postForm(std::string_view url, const FormFields& fields, HttpCallback callback);
    // The callback of a cancelled request never runs. False when the request is unknown or
    // already finished.
    bool cancel(RequestId id);

    // Advances the transfers and runs the callbacks of those that finished.
    void poll();
    // Sleeps until a transfer has something to do or the time has passed, for programs and
    // tests that wait on requests outside a frame loop. Runs no callbacks.
    void wait(std::chrono::milliseconds atMost);
    std::size_t pendingCount() const { return requests_.size(); }

    // name=value&... with names and values percent-encoded (space as '+').
    static std::string encodeForm(const FormFields& fields);

  private:
    struct Request;
    RequestId start(std::string_view url, std::string method, std::string body,
                    HttpCallback callback);
    void finish(Request& request, int curlCode);

    Options options_;
    void* multi_ = nullptr;  // CURLM*, kept out of this header
    std::map<RequestId, std::unique_ptr<Request>> requests_;
    std::vector<RequestId> ready_;       // finished, callback not run yet
    std::vector<RequestId> delivering_;  // the batch poll() is running callbacks for
    bool polling_ = false;
    RequestId nextId_ = 1;
    int serviceId_ = 0;
    void* engine_ = nullptr;  // the engine the service is registered with
    std::shared_ptr<bool> alive_;
};

}  // namespace gridlock

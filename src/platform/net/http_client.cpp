/*
 * Runs HTTP transfers side by side on one curl multi handle and hands their results to callbacks.
 * start() checks the URL, sets up an easy handle and stores the Request in requests_, keyed by id.
 * poll() advances the transfers, lets finish() turn a curl result into an HttpResponse, queues the
 * id in ready_, then takes each queued request out of the map and runs its callback. A request
 * refused in start() joins the same queue, so callers see one path for success and failure.
 * Nothing here locks the shared containers, so one thread has to make the calls.
 */
#include "platform/net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/io/settings.h"

namespace gridlock {

namespace {

CURLM* asMulti(void* multi) {
    return static_cast<CURLM*>(multi);
}

// curl_global_init has to come before other curl use; the once_flag lets any number of clients ask
// for it, from any thread, and run it a single time.
void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Owns a parsed URL handle.
struct ParsedUrl {
    // Null when curl cannot allocate; start() tests for that before using it, and curl_url_cleanup
    // accepts null.
    CURLU* handle = curl_url();
    ~ParsedUrl() { curl_url_cleanup(handle); }
    ParsedUrl() = default;
    ParsedUrl(const ParsedUrl&) = delete;
    ParsedUrl& operator=(const ParsedUrl&) = delete;

    std::string part(CURLUPart which) const {
        char* text = nullptr;
        if (curl_url_get(handle, which, &text, 0) != CURLUE_OK || !text) return {};
        std::string result = text;
        curl_free(text);
        return result;
    }
};

// Changes ASCII letters only, whatever the locale, so "HTTPS" compares equal to "https".
std::string lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return text;
}

}  // namespace

// curl keeps raw pointers to this object, its errorText and its postBody while a transfer runs, so
// it must not move in memory; the map therefore holds it by unique_ptr.
struct HttpClient::Request {
    RequestId id = 0;
    CURL* easy = nullptr;
    std::string method;
    std::string logUrl;  // scheme, host and path only: queries may carry tokens
    std::string postBody;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    HttpCallback callback;
    HttpResponse response;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Request() {
        if (easy) curl_easy_cleanup(easy);
    }

    static std::size_t onData(char* data, std::size_t size, std::size_t count, void* user) {
        auto* request = static_cast<Request*>(user);
        std::size_t bytes = size * count;
        // Tested before appending, so the body never exceeds the limit: with 1048576 allowed and
        // 1048000 held, a chunk of 1000 would make 1049000 and is refused whole.
        if (request->response.body.size() + bytes > request->maxBytes) {
            request->tooLarge = true;
            return 0;  // anything but `bytes` aborts the transfer
        }
        request->response.body.append(data, bytes);
        return bytes;
    }
};

HttpClient::Options HttpClient::optionsFromSettings() {
    Options options;
    options.timeout = std::chrono::seconds(Settings::getInt("network.timeoutSeconds"));
    options.maxResponseBytes =
        static_cast<std::size_t>(Settings::getInt("network.maxResponseBytes"));
    return options;
}

HttpClient::HttpClient() : HttpClient(optionsFromSettings()) {}

HttpClient::HttpClient(Options options) : options_(options), alive_(std::make_shared<bool>(true)) {
    initialiseCurlOnce();
    multi_ = curl_multi_init();
    if (!multi_) Log::error("[Http]: cannot create a transfer handle; requests will fail");
    if (Engine::exists()) {
        engine_ = &Engine::current();
        // The service captures this, so the destructor has to remove it before the client goes
        // away.
        serviceId_ = Engine::current().addFrameStartService([this] { poll(); });
    }
}

HttpClient::~HttpClient() {
    *alive_ = false;
    // The id means something only to the engine that issued it; if that engine is gone or
    // replaced, there is nothing to remove.
    if (serviceId_ && Engine::exists() && &Engine::current() == engine_)
        Engine::current().removeFrameStartService(serviceId_);
    // Easy handles leave the multi handle first, are then freed with their requests, and the multi
    // handle is cleaned up last, the order libcurl asks for.
    for (auto& [id, request] : requests_)
        if (request->easy) curl_multi_remove_handle(asMulti(multi_), request->easy);
    requests_.clear();
    if (multi_) curl_multi_cleanup(asMulti(multi_));
}

std::string HttpClient::encodeForm(const FormFields& fields) {
    static const char* const kHex = "0123456789ABCDEF";
    auto append = [](std::string& out, std::string_view text) {
        for (unsigned char c : text) {
            bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                         (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '*';
            if (plain) {
                out += static_cast<char>(c);
            } else if (c == ' ') {
                out += '+';
            } else {
                out += '%';
                // High four bits, then low four: "&" is 0x26 and becomes %26. Reading bytes as
                // unsigned keeps the index within 0..15 for UTF-8 too, so 0xC3 becomes %C3.
                out += kHex[c >> 4];
                out += kHex[c & 0xF];
            }
        }
    };
    std::string out;
    for (const auto& [name, value] : fields) {
        if (!out.empty()) out += '&';
        append(out, name);
        out += '=';
        append(out, value);
    }
    return out;
}

HttpClient::RequestId HttpClient::get(std::string_view url, HttpCallback callback) {
    return start(url, "GET", {}, std::move(callback));
}

HttpClient::RequestId HttpClient::postForm(std::string_view url, const FormFields& fields,
                                           HttpCallback callback) {
    return start(url, "POST", encodeForm(fields), std::move(callback));
}

HttpClient::RequestId HttpClient::start(std::string_view url, std::string method, std::string body,
                                        HttpCallback callback) {
    auto request = std::make_unique<Request>();
    request->id = nextId_++;
    request->method = std::move(method);
    request->postBody = std::move(body);
    request->maxBytes = options_.maxResponseBytes;
    request->callback = std::move(callback);
    const RequestId id = request->id;

    // Failures found here are reported from the next poll(), like any other.
    auto failNow = [&](const std::string& error) {
        request->response.outcome = HttpResponse::Outcome::NetworkError;
        request->response.error = error;
        Log::warning("[Http]: " + request->method + " request refused: " + error);
        requests_.emplace(id, std::move(request));
        ready_.push_back(id);
        return id;
    };

    ParsedUrl parsed;
    std::string text(url);
    if (!parsed.handle || curl_url_set(parsed.handle, CURLUPART_URL, text.c_str(), 0) != CURLUE_OK)
        return failNow("malformed URL");
    std::string scheme = lowercase(parsed.part(CURLUPART_SCHEME));
    if (options_.httpsOnly && scheme != "https")
        return failNow("URL scheme \"" + scheme + "\" is not allowed (only https)");
    if (scheme != "http" && scheme != "https")
        return failNow("URL scheme \"" + scheme + "\" is not allowed (only http and https)");
    std::string port = parsed.part(CURLUPART_PORT);
    request->logUrl = scheme + "://" + parsed.part(CURLUPART_HOST) +
                      (port.empty() ? "" : ":" + port) + parsed.part(CURLUPART_PATH);

    if (!multi_) return failNow("no transfer handle");
    CURL* easy = curl_easy_init();
    if (!easy) return failNow("cannot create a request handle");
    request->easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, text.c_str());
    const char* protocols = options_.httpsOnly ? "https" : "http,https";
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, protocols);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(options_.maxRedirects));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(options_.timeout.count()));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options_.caFile.empty()) {
        // That file alone: the system's folder of authorities is not consulted as well.
        curl_easy_setopt(easy, CURLOPT_CAINFO, options_.caFile.c_str());
        curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    }
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Gridlock");
    // Stops a response whose announced length is already too big; onData() covers bodies that
    // arrive without a length.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(options_.maxResponseBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Request::onData);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request->errorText);
    // Lets poll() get from a finished easy handle back to its Request.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, request.get());
    if (request->method == "POST") {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request->postBody.size()));
        // curl does not copy this buffer, unlike the URL string; it stays valid because the
        // Request owns it.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request->postBody.c_str());
    }
    if (curl_multi_add_handle(asMulti(multi_), easy) != CURLM_OK)
        return failNow("cannot start the transfer");
    requests_.emplace(id, std::move(request));
    return id;
}

void HttpClient::finish(Request& request, int curlCode) {
    auto code = static_cast<CURLcode>(curlCode);
    long status = 0;
    curl_easy_getinfo(request.easy, CURLINFO_RESPONSE_CODE, &status);
    HttpResponse& response = request.response;
    response.status = static_cast<int>(status);
    // Comes first because an abort from onData() reaches here as a write error, whose text would
    // hide the real reason.
    if (request.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        response.outcome = HttpResponse::Outcome::NetworkError;
        response.error =
            "response larger than " + std::to_string(request.maxBytes) + " bytes; transfer aborted";
        response.body.clear();
    } else if (code != CURLE_OK) {
        response.outcome = HttpResponse::Outcome::NetworkError;
        response.error = request.errorText[0] ? request.errorText : curl_easy_strerror(code);
    } else if (status >= 400) {
        response.outcome = HttpResponse::Outcome::HttpError;
        response.error = "HTTP status " + std::to_string(status);
    } else {
        response.outcome = HttpResponse::Outcome::Success;
    }
    if (!response.ok())
        Log::warning("[Http]: " + request.method + " " + request.logUrl +
                     " failed: " + response.error);
    curl_multi_remove_handle(asMulti(multi_), request.easy);
    curl_easy_cleanup(request.easy);
    // Null marks the transfer as over, so cancel() and both destructors leave the handle alone.
    request.easy = nullptr;
}

bool HttpClient::cancel(RequestId id) {
    auto found = requests_.find(id);
    // A request is out of the map before its callback runs, so cancelling it from inside that
    // callback returns false. One cancelled while queued leaves its id in ready_, which poll()
    // skips.
    if (found == requests_.end()) return false;
    if (found->second->easy) curl_multi_remove_handle(asMulti(multi_), found->second->easy);
    requests_.erase(found);
    return true;
}

void HttpClient::poll() {
    // A callback calling poll() again would deliver the batch being delivered.
    if (polling_) return;
    if (multi_ && !requests_.empty()) {
        int running = 0;
        curl_multi_perform(asMulti(multi_), &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(asMulti(multi_), &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            Request* request = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &request);
            if (!request) continue;
            // The result is passed by value because finish() removes the handle, after which
            // curl's message is no longer valid.
            finish(*request, message->data.result);
            ready_.push_back(request->id);
        }
    }
    if (ready_.empty()) return;

    // Callbacks may start or cancel requests, or even destroy this client: work from a copy
    // of the list and stop as soon as the client is gone.
    delivering_.swap(ready_);
    polling_ = true;
    // A local share of the flag outlives the client, so it can still be read after a callback has
    // destroyed it.
    std::shared_ptr<bool> alive = alive_;
    for (std::size_t i = 0; i < delivering_.size(); ++i) {
        auto found = requests_.find(delivering_[i]);
        if (found == requests_.end()) continue;  // cancelled meanwhile
        // Owned by this loop during the callback, so the response stays valid even if the callback
        // destroys the client.
        std::unique_ptr<Request> request = std::move(found->second);
        requests_.erase(found);
        if (request->callback) request->callback(request->response);
        if (!*alive) return;
    }
    delivering_.clear();
    polling_ = false;
}

void HttpClient::wait(std::chrono::milliseconds atMost) {
    // Results already queued need no network activity, so sleeping would only delay them. With no
    // transfers at all, curl_multi_poll still sleeps for the full time.
    if (!multi_ || !ready_.empty()) return;
    int events = 0;
    curl_multi_poll(asMulti(multi_), nullptr, 0, static_cast<int>(atMost.count()), &events);
}

}  // namespace gridlock

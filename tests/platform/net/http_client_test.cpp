/*
 * Drives HttpClient against real servers on loopback, over plain HTTP and over HTTPS with
 * certificates made during the test. A request started with get or postForm is merely queued; its
 * callback runs later, from poll, so tests start a request and then poll until the callback has
 * left its mark. The fixture's polling_ flag is raised around each poll so that callbacks can tell
 * where they were run. Server handlers run on other threads, which is why the recorded form data
 * sits behind a mutex. The remaining tests cover limits, cancellation, destruction during
 * delivery, and which schemes and certificates are accepted.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <thread>

#include "platform/core/log.h"
#include "platform/io/settings.h"
#include "platform/net/http_client.h"
#include "test_server.h"
#include "testkit/harness.h"

namespace gridlock {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using Outcome = HttpResponse::Outcome;
using testing::ClosedPort;
using testing::TestServer;

// The small size limit lets the routes sit right on its edge: /exact sends 1000 bytes and /big
// sends 1001.
HttpClient::Options testOptions() {
    HttpClient::Options options;
    options.timeout = 5s;
    options.maxResponseBytes = 1000;
    return options;
}

class HttpClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& r = server_.routes();
        r.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello world", "text/plain");
        });
        r.Post("/form", [this](const httplib::Request& req, httplib::Response& res) {
            // This handler runs on a server thread while the test reads the same members from its
            // own.
            std::lock_guard lock(mutex_);
            // The raw body is kept next to the parsed fields, because the multimap sorts by name
            // and could not show the order or the encoding in which they were sent.
            receivedBody_ = req.body;
            receivedFields_.clear();
            for (const auto& [name, value] : req.params)
                receivedFields_.emplace(name, value);
            res.set_content("stored", "text/plain");
        });
        // The digits in the path become the response status, so /status/404 answers 404.
        r.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content("status page", "text/plain");
        });
        r.Post(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
        });
        r.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Holds the response back until a test releases it, or for ten seconds. That is longer
            // than the client timeouts used here, so the client gives up first.
            server_.waitForRelease(10s);
            res.set_content("late", "text/plain");
        });
        r.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(1001, 'b'), "text/plain");
        });
        r.Get("/exact", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(1000, 'e'), "text/plain");
        });
        r.Get("/stream", [](const httplib::Request&, httplib::Response& res) {
            // No length up front: the limit must be enforced while the bytes arrive.
            res.set_chunked_content_provider("text/plain",
                                             [](std::size_t offset, httplib::DataSink& sink) {
                                                 // Sends 100 bytes per call until 5000 have gone out.
                                                 // Against a limit of 1000, the eleventh chunk brings
                                                 // the total to 1100 and the client must stop there.
                                                 if (offset >= 5000) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 std::string chunk(100, 's');
                                                 // The write fails once the client has hung up, and
                                                 // returning that result ends the transfer on the
                                                 // server side.
                                                 return sink.write(chunk.data(), chunk.size());
                                             });
        });
        r.Get("/redirect",
              [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
        r.Get("/loop",
              [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        r.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/hostname");
        });
        // The routes are in place before the server accepts its first connection.
        server_.start();
    }

    // Polls until the condition holds, sleeping in wait() between polls; false after ten
    // seconds (a safety net for a broken client, not a measurement).
    bool pollUntil(HttpClient& client, const std::function<bool()>& done) {
        // The condition is tested before each wait, so the function returns at once if it already
        // holds. It is tested again after the loop to count the effect of the last poll.
        for (int i = 0; i < 400 && !done(); ++i) {
            client.wait(25ms);
            polling_ = true;
            client.poll();
            polling_ = false;
        }
        return done();
    }

    // Runs one request to completion and returns what its callback received.
    std::optional<HttpResponse> fetch(HttpClient& client, const std::string& url) {
        // Stays empty if no callback arrives in time, so callers assert that it holds a value
        // before reading it.
        std::optional<HttpResponse> result;
        client.get(url, [&](const HttpResponse& r) { result = r; });
        pollUntil(client, [&] { return result.has_value(); });
        return result;
    }

    TestServer server_;
    // True just while pollUntil is inside poll(). A callback that copies it records whether it was
    // run from there.
    bool polling_ = false;
    std::mutex mutex_;
    std::string receivedBody_;
    std::multimap<std::string, std::string> receivedFields_;
};

TEST_F(HttpClientTest, GetDeliversTheResponseTextFromPollOnTheCallingThread) {
    HttpClient client(testOptions());
    std::optional<HttpResponse> result;
    bool ranInsidePoll = false;
    std::thread::id thread;
    client.get(server_.url("/hello"), [&](const HttpResponse& r) {
        result = r;
        ranInsidePoll = polling_;
        thread = std::this_thread::get_id();
    });
    // Starting a request must not deliver it. It counts as pending until its callback has run, and
    // the count is back at zero at the end.
    EXPECT_FALSE(result);
    EXPECT_EQ(client.pendingCount(), 1u);
    ASSERT_TRUE(pollUntil(client, [&] { return result.has_value(); }));
    EXPECT_EQ(result->outcome, Outcome::Success);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->body, "hello world");
    EXPECT_TRUE(ranInsidePoll);
    // The callback needs no locking of its own, because it runs on the thread that polls.
    EXPECT_EQ(thread, std::this_thread::get_id());
    EXPECT_EQ(client.pendingCount(), 0u);
}

TEST_F(HttpClientTest, PostFormSendsFieldsInOrderAndTheyArriveDecoded) {
    HttpClient client(testOptions());
    LogCapture log;
    // Chosen for what form encoding has to change: a space becomes +, the two UTF-8 bytes of ë
    // become %C3%AB, and &, =, +, / and ? are escaped so they cannot be taken for separators. An
    // empty value still sends its name and the equals sign.
    FormFields fields = {{"user id", "Zoë & co"}, {"token", "s3cr=t+/?"}, {"empty", ""}};
    std::optional<HttpResponse> result;
    client.postForm(server_.url("/form"), fields, [&](const HttpResponse& r) { result = r; });
    ASSERT_TRUE(pollUntil(client, [&] { return result.has_value(); }));
    EXPECT_EQ(result->outcome, Outcome::Success);
    EXPECT_EQ(result->body, "stored");
    // The handler has finished by now, but its writes came from another thread, so they are read
    // under the same lock.
    std::lock_guard lock(mutex_);
    EXPECT_EQ(receivedBody_, "user+id=Zo%C3%AB+%26+co&token=s3cr%3Dt%2B%2F%3F&empty=");
    EXPECT_EQ(receivedFields_,
              (std::multimap<std::string, std::string>{
                  {"user id", "Zoë & co"}, {"token", "s3cr=t+/?"}, {"empty", ""}}));
}

TEST_F(HttpClientTest, FormEncoding) {
    struct Case {
        FormFields fields;
        const char* encoded;
    } cases[] = {
        {{}, ""},
        {{{"a", "1"}}, "a=1"},
        {{{"b", "2"}, {"a", "1"}}, "b=2&a=1"},
        {{{"k", "a b"}}, "k=a+b"},
        {{{"k", "-._*~"}}, "k=-._*%7E"},
        {{{"k", "&=+%#\n"}}, "k=%26%3D%2B%25%23%0A"},
        {{{"ключ", "é"}}, "%D0%BA%D0%BB%D1%8E%D1%87=%C3%A9"},
    };
    // Fields keep the order they were given in, so b stays ahead of a. Form encoding leaves - . _
    // * as they are but escapes ~, unlike ordinary URL encoding. Text outside ASCII is escaped
    // byte by byte: the first letter of the Cyrillic key is two bytes in UTF-8 and becomes %D0%BA.
    for (const Case& c : cases)
        EXPECT_EQ(HttpClient::encodeForm(c.fields), c.encoded);
}

TEST_F(HttpClientTest, HttpErrorsCarryTheStatusCode) {
    HttpClient client(testOptions());
    // A server that answers with an error status is told apart from a failed transfer: the outcome
    // is HttpError, and both the status and the page body are still delivered.
    for (int status : {404, 500, 403}) {
        SCOPED_TRACE(status);
        auto result = fetch(client, server_.url("/status/" + std::to_string(status)));
        ASSERT_TRUE(result);
        EXPECT_EQ(result->outcome, Outcome::HttpError);
        EXPECT_EQ(result->status, status);
        EXPECT_EQ(result->error, "HTTP status " + std::to_string(status));
        EXPECT_EQ(result->body, "status page");
    }
}

TEST_F(HttpClientTest, FormValuesNeverReachTheLog) {
    HttpClient client(testOptions());
    LogCapture log;
    std::optional<HttpResponse> result;
    // Both the query string and the form value contain the word "secret", so one search of the log
    // covers both. The expected warning shows the URL cut off before its query.
    client.postForm(server_.url("/status/500?session=q-secret"), {{"password", "hunter2-secret"}},
                    [&](const HttpResponse& r) { result = r; });
    ASSERT_TRUE(pollUntil(client, [&] { return result.has_value(); }));
    EXPECT_EQ(result->outcome, Outcome::HttpError);
    // With nothing logged, the loop at the end would pass without checking a single line.
    ASSERT_FALSE(log.lines().empty());
    EXPECT_TRUE(log.contains(LogLevel::Warning,
                             "[Http]: POST http://127.0.0.1:" + std::to_string(server_.port()) +
                                 "/status/500 failed: HTTP status 500"));
    for (const LogLine& line : log.lines())
        EXPECT_THAT(line.message, ::testing::Not(HasSubstr("secret")));
}

TEST_F(HttpClientTest, NetworkFailuresCarryCurlsErrorText) {
    HttpClient::Options shortTimeout = testOptions();
    // Far shorter than the ten seconds /slow may hold its response, so the timeout case ends
    // quickly.
    shortTimeout.timeout = 300ms;
    HttpClient client(shortTimeout);
    struct Case {
        std::string url;
        const char* error;
    } cases[] = {
        {"http://127.0.0.1:" + std::to_string(ClosedPort()) + "/", "Failed to connect"},
        {server_.url("/slow"), "timed out"},
        {server_.url("/big"), "response larger than 1000 bytes; transfer aborted"},
        {server_.url("/stream"), "response larger than 1000 bytes; transfer aborted"},
        {server_.url("/loop"), "Maximum (3) redirects followed"},
        {server_.url("/to-file"), "Protocol \"file\" not supported"},
    };
    // All cases share one client, so a failed transfer must not disturb the next one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto result = fetch(client, c.url);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->outcome, Outcome::NetworkError);
        EXPECT_THAT(result->error, HasSubstr(c.error));
        // Bytes that arrived before the failure are thrown away. /stream delivers plenty before
        // the limit stops it, yet the caller sees no partial body.
        EXPECT_TRUE(result->body.empty());
    }
}

TEST_F(HttpClientTest, RedirectsAreFollowedAndTheLimitIsInclusive) {
    HttpClient client(testOptions());
    auto redirected = fetch(client, server_.url("/redirect"));
    ASSERT_TRUE(redirected);
    EXPECT_EQ(redirected->outcome, Outcome::Success);
    EXPECT_EQ(redirected->body, "hello world");
    // Exactly 1000 bytes is allowed; the 1001 bytes of /big in the test above are refused.
    auto exact = fetch(client, server_.url("/exact"));
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact->outcome, Outcome::Success);
    EXPECT_EQ(exact->body.size(), 1000u);
}

TEST_F(HttpClientTest, RefusedUrlsAreReportedFromPollNotFromTheCall) {
    HttpClient client(testOptions());
    struct Case {
        const char* url;
        const char* error;
    } cases[] = {
        {"ftp://127.0.0.1/file", "URL scheme \"ftp\" is not allowed (only http and https)"},
        {"file:///etc/passwd", "URL scheme \"file\" is not allowed (only http and https)"},
        {"not a url", "malformed URL"},
        {"", "malformed URL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        std::optional<HttpResponse> result;
        bool ranInsidePoll = false;
        client.get(c.url, [&](const HttpResponse& r) {
            result = r;
            ranInsidePoll = polling_;
        });
        // The refusal could be known inside get(), yet it is still held back until poll. Callers
        // can therefore finish their own setup after get() without the callback running in the
        // middle of it.
        EXPECT_FALSE(result) << "the callback ran inside get()";
        ASSERT_TRUE(pollUntil(client, [&] { return result.has_value(); }));
        EXPECT_TRUE(ranInsidePoll);
        EXPECT_EQ(result->outcome, Outcome::NetworkError);
        EXPECT_EQ(result->error, c.error);
    }
}

TEST_F(HttpClientTest, CancelledRequestsNeverCallBack) {
    HttpClient client(testOptions());
    bool slowCalled = false, refusedCalled = false, helloCalled = false;
    auto slow = client.get(server_.url("/slow"), [&](const HttpResponse&) { slowCalled = true; });
    // A refused URL still gets an id and waits for the next poll, so it can be cancelled like a
    // running transfer.
    auto refused = client.get("ftp://x/", [&](const HttpResponse&) { refusedCalled = true; });
    client.get(server_.url("/hello"), [&](const HttpResponse&) { helloCalled = true; });
    EXPECT_TRUE(client.cancel(slow));
    EXPECT_TRUE(client.cancel(refused));
    // The first cancel ended the request, so its id no longer matches anything pending.
    EXPECT_FALSE(client.cancel(slow));
    // Lets the /slow handler answer, so its response would reach the callback if the transfer had
    // survived the cancel.
    server_.releaseWaiters();
    ASSERT_TRUE(pollUntil(client, [&] { return helloCalled; }));
    // Further polls give a stray callback the chance to run before the flags are checked.
    for (int i = 0; i < 10; ++i)
        client.poll();
    EXPECT_FALSE(slowCalled);
    EXPECT_FALSE(refusedCalled);
    EXPECT_EQ(client.pendingCount(), 0u);
}

TEST_F(HttpClientTest, CallbacksMayCancelOthersAndStartNewRequests) {
    HttpClient client(testOptions());
    std::vector<std::string> calls;
    // Captured by reference. The first callback runs during polling, after the assignment below,
    // so it sees the real id and not this zero.
    HttpClient::RequestId second = 0;
    client.get("ftp://first/", [&](const HttpResponse&) {
        calls.push_back("first");
        client.cancel(second);
        client.get(server_.url("/hello"), [&](const HttpResponse& r) { calls.push_back(r.body); });
    });
    second = client.get("ftp://second/", [&](const HttpResponse&) { calls.push_back("second"); });
    // Had the cancel failed, "second" would appear among the calls. The request started inside the
    // callback has to complete as well for the count to reach two.
    ASSERT_TRUE(pollUntil(client, [&] { return calls.size() >= 2; }));
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "hello world"}));
}

TEST_F(HttpClientTest, DestroyingTheClientDropsPendingRequests) {
    bool called = false;
    {
        HttpClient client(testOptions());
        client.get(server_.url("/slow"), [&](const HttpResponse&) { called = true; });
        client.get("ftp://refused/", [&](const HttpResponse&) { called = true; });
        client.poll();  // starts the transfer; the refused request is delivered here
        EXPECT_TRUE(called);
        // Cleared so that from here on it reports just callbacks that come too late.
        called = false;
        client.get("ftp://refused-again/", [&](const HttpResponse&) { called = true; });
        // Two remain: the transfer waiting on /slow and the refusal that no poll has delivered
        // yet.
        EXPECT_EQ(client.pendingCount(), 2u);
    }
    // The server answers after the client is gone, and neither callback may run as a result.
    server_.releaseWaiters();
    EXPECT_FALSE(called);
}

TEST_F(HttpClientTest, ADestroyedClientStopsDeliveringMidBatch) {
    // Held by pointer so that a callback can destroy the client before the test ends.
    auto client = std::make_unique<HttpClient>(testOptions());
    int calls = 0;
    client->get("ftp://a/", [&](const HttpResponse&) {
        ++calls;
        // Destroys the client while its own poll() is still on the call stack. After a callback
        // returns, poll() must find out that the client is gone before touching any member, and
        // drop the rest of the batch.
        client.reset();
    });
    client->get("ftp://b/", [&](const HttpResponse&) { ++calls; });
    client->poll();
    // The second refusal was due in the same poll, so a count of 2 would mean delivery went on
    // after destruction.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(client);
}

TEST_F(HttpClientTest, PollsItselfFromTheFrameLoop) {
    // Declared before the client, so it is destroyed after it and the frame loop outlives the
    // object that polls from it.
    testkit::Harness harness;
    HttpClient client(testOptions());
    std::optional<HttpResponse> result;
    bool inFrame = false;
    client.get(server_.url("/hello"), [&](const HttpResponse& r) {
        result = r;
        inFrame = harness.engine().inFrame();
    });
    for (int i = 0; i < 400 && !result; ++i) {
        // Waiting sleeps but delivers nothing, and the test never calls poll() itself. The
        // callback can therefore run just from the frame that follows.
        client.wait(25ms);
        harness.frames(1);
    }
    ASSERT_TRUE(result);
    EXPECT_EQ(result->body, "hello world");
    EXPECT_TRUE(inFrame);
}

TEST_F(HttpClientTest, OptionsComeFromTheSettings) {
    Settings::resetToDefaults();
    EXPECT_EQ(HttpClient::optionsFromSettings().timeout, 10s);
    EXPECT_EQ(HttpClient::optionsFromSettings().maxResponseBytes, 1048576u);
    Settings::set("network.timeoutSeconds", 2);
    Settings::set("network.maxResponseBytes", 500);
    // Built without options, so it takes its limits from the settings, which have to be changed
    // before this line.
    HttpClient client;
    auto result = fetch(client, server_.url("/big"));
    // Restored ahead of the assertion, because a failed ASSERT returns at once and would leave the
    // changed values to later tests.
    Settings::resetToDefaults();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->error, "response larger than 500 bytes; transfer aborted");
}

// A certificate nobody vouches for, made on the spot, naming the host 127.0.0.1.
struct SelfSigned {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    SelfSigned() {
        // X.509 counts versions from zero, so 2 means version 3, the one that permits extensions.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // Valid from the present moment for 3600 seconds, one hour.
        X509_gmtime_adj(X509_getm_notBefore(cert), 0);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Issuer and subject are the same name, which together with signing by its own key makes
        // the certificate self-signed.
        X509_set_issuer_name(cert, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
        // A client connecting to an IP address looks for it among the alternative names of type
        // IP, so the common name alone would not be enough.
        X509_EXTENSION* names =
            X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "IP:127.0.0.1");
        // The certificate takes a copy of the extension, so the original is freed right after.
        X509_add_ext(cert, names, -1);
        X509_EXTENSION_free(names);
        // Signing comes last, because the signature covers everything set above and a later change
        // would invalidate it.
        X509_sign(cert, key, EVP_sha256());
    }
    ~SelfSigned() {
        // The certificate holds its own reference to the key, so each is released separately.
        X509_free(cert);
        EVP_PKEY_free(key);
    }
    // The certificate as a PEM file, for a client to trust.
    std::filesystem::path writeCertificate() const {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "gridlock-ca-XXXXXX").string();
        // mkstemp fills in the X characters in place and returns the file already open. fdopen
        // takes over that descriptor, so fclose closes both. Whoever calls this function has to
        // delete the file.
        int fd = ::mkstemp(pattern.data());
        FILE* out = ::fdopen(fd, "w");
        PEM_write_X509(out, cert);
        std::fclose(out);
        return pattern;
    }
};

// An HTTPS server on loopback with its own self-signed certificate.
struct SecureServer {
    // Must stay the first member: the server and the certificate file below are both made from it,
    // and members are initialised in the order of declaration.
    SelfSigned identity;
    TestServer server{std::make_unique<httplib::SSLServer>(identity.cert, identity.key)};
    std::filesystem::path caFile = identity.writeCertificate();
    ~SecureServer() { std::filesystem::remove(caFile); }
    // The caller picks the host, so the same server can be reached under a name its certificate
    // does not carry.
    std::string url(const std::string& host, const std::string& path) const {
        return "https://" + host + ":" + std::to_string(server.port()) + path;
    }
};

TEST_F(HttpClientTest, SelfSignedCertificatesAreRefused) {
    SelfSigned identity;
    ASSERT_TRUE(identity.key && identity.cert);
    TestServer secure(std::make_unique<httplib::SSLServer>(identity.cert, identity.key));
    // SSLServer reports a failed setup through is_valid(). Unchecked, a broken server would look
    // like a client that correctly refuses the certificate.
    ASSERT_TRUE(dynamic_cast<httplib::SSLServer&>(secure.routes()).is_valid());
    // Written by a server thread and read by the test, hence atomic.
    std::atomic<bool> served = false;
    secure.routes().Get("/", [&](const httplib::Request&, httplib::Response& res) {
        served = true;
        res.set_content("should not be seen", "text/plain");
    });
    secure.start();
    HttpClient client(testOptions());
    auto result = fetch(client, "https://127.0.0.1:" + std::to_string(secure.port()) + "/");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->outcome, Outcome::NetworkError);
    EXPECT_THAT(result->error, HasSubstr("certificate"));
    // The connection must be dropped during the handshake, before any request reaches the handler.
    EXPECT_FALSE(served);
}

TEST_F(HttpClientTest, TrustsExactlyTheAuthorityItIsGiven) {
    SecureServer secure;
    secure.server.routes().Get("/", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("trusted", "text/plain");
    });
    secure.server.start();
    // Carries the same names as the server's certificate but has a different key, so matching
    // names alone must not earn trust.
    SelfSigned stranger;
    const std::filesystem::path strangerFile = stranger.writeCertificate();

    HttpClient::Options trusting = testOptions();
    trusting.caFile = secure.caFile.string();
    HttpClient client(trusting);
    auto result = fetch(client, secure.url("127.0.0.1", "/"));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->outcome, Outcome::Success) << result->error;
    EXPECT_EQ(result->body, "trusted");

    // The host name is still checked: the certificate names 127.0.0.1, not localhost.
    result = fetch(client, secure.url("localhost", "/"));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->outcome, Outcome::NetworkError);

    // Another certificate as the authority vouches for nothing this server shows.
    HttpClient::Options other = testOptions();
    other.caFile = strangerFile.string();
    // A second client, as the authority is part of the options given at construction.
    HttpClient wrong(other);
    result = fetch(wrong, secure.url("127.0.0.1", "/"));
    // Deleted before the checks that follow, since a failed ASSERT would skip the removal.
    std::filesystem::remove(strangerFile);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->outcome, Outcome::NetworkError);
    EXPECT_THAT(result->error, HasSubstr("certificate"));
}

TEST_F(HttpClientTest, HttpsOnlyRefusesPlainHttpAndRedirectsToIt) {
    SecureServer secure;
    const std::string plain = server_.url("/hello");
    secure.server.routes().Get(
        "/to-plain",
        [plain](const httplib::Request&, httplib::Response& res) { res.set_redirect(plain); });
    secure.server.start();
    HttpClient::Options options = testOptions();
    options.httpsOnly = true;
    // The HTTPS server has to be trusted, or the second request would fail on its certificate and
    // never get as far as the redirect.
    options.caFile = secure.caFile.string();
    HttpClient client(options);

    LogCapture log;
    auto result = fetch(client, plain);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->outcome, Outcome::NetworkError);
    // With httpsOnly set, the message lists https alone, where the default one names both schemes.
    EXPECT_EQ(result->error, "URL scheme \"http\" is not allowed (only https)");

    result = fetch(client, secure.url("127.0.0.1", "/to-plain"));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->outcome, Outcome::NetworkError);
    // The plain address answers "hello world" when fetched, so an empty body shows that the
    // redirect was not followed.
    EXPECT_TRUE(result->body.empty());
}

}  // namespace
}  // namespace gridlock

/*
 * Answers questions about the device and turns outside text into checked values. Screen text is
 * split and range-checked before it reaches Screen, and a URL is sorted by its scheme, with file
 * URLs decoded and matched against the disk. The installation identifier is read from the
 * preference store, or drawn once and stored there, so the store must be open before it is asked
 * for. Parsing failures come back as a Failure, while the identifier reports trouble with an empty
 * string and a log line.
 */
#include "platform/device/device.h"

#include <algorithm>
#include <charconv>
#include <random>

#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/io/preference_store.h"
#include "platform/io/settings.h"

namespace gridlock::Device {

namespace {

// Digits only. A side too long for an int reads as one past the largest side, so that it is
// refused for its range, not its form.
bool parseSide(std::string_view digits, int& out) {
    if (digits.empty()) return false;
    for (char c : digits)
        if (c < '0' || c > '9') return false;
    // On overflow from_chars leaves the output untouched but still moves past all the digits, so
    // the end check passes. "99999999999" therefore becomes 16385 and fails the caller's range
    // check instead.
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
    if (ec == std::errc::result_out_of_range) out = kMaxScreenSide + 1;
    return end == digits.data() + digits.size();
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A local page, and nothing the desktop's opener might run instead of show: "file://" and an
// absolute path (percent-encoded) of an existing regular .html or .htm file.
bool isOpenableFileUrl(std::string_view url) {
    constexpr std::string_view kPrefix = "file://";
    if (url.size() <= kPrefix.size()) return false;
    std::string path;
    for (std::size_t i = kPrefix.size(); i < url.size(); ++i) {
        const auto byte = static_cast<unsigned char>(url[i]);
        // A raw '?' or '#' would start a query or fragment, so a file name holding one must arrive
        // as %3F or %23.
        if (byte <= 0x20 || byte == 0x7F || url[i] == '?' || url[i] == '#') return false;
        if (url[i] != '%') {
            path += url[i];
            continue;
        }
        if (i + 2 >= url.size() || hexDigit(url[i + 1]) < 0 || hexDigit(url[i + 2]) < 0)
            return false;
        // "%41" gives 4 * 16 + 1 = 65, the letter 'A'.
        const char decoded = static_cast<char>(hexDigit(url[i + 1]) * 16 + hexDigit(url[i + 2]));
        // A zero byte would end the path early once it is passed on as a C string.
        if (decoded == '\0') return false;
        path += decoded;
        i += 2;
    }
    const std::filesystem::path file(path);
    if (!file.is_absolute()) return false;
    // Checked on the decoded path, so "%2e%2e" is refused just like "..".
    for (const auto& part : file)
        if (part == "..") return false;
    std::string extension = file.extension().string();
    for (char& c : extension)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    // With an error code, a path that cannot be examined yields false instead of an exception.
    std::error_code ec;
    return (extension == ".html" || extension == ".htm") &&
           std::filesystem::is_regular_file(file, ec);
}

// Without a colon the result is empty, which matches no scheme in isOpenableUrl().
std::string lowercaseScheme(std::string_view url) {
    std::string scheme;
    for (char c : url) {
        if (c == ':') return scheme;
        scheme += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return {};
}

}  // namespace

Result<ScreenSize> parseScreenSize(std::string_view text) {
    const std::string prefix = "Screen size \"" + std::string(text) + "\": ";
    // The split is at the first lowercase 'x': "720x1280x2" leaves "1280x2" as the height, which
    // parseSide refuses.
    auto x = text.find('x');
    ScreenSize size;
    if (x == std::string_view::npos || !parseSide(text.substr(0, x), size.width) ||
        !parseSide(text.substr(x + 1), size.height))
        return Failure{prefix + "expected WIDTHxHEIGHT in pixels, such as 720x1280"};
    auto inRange = [](int side) { return side >= 1 && side <= kMaxScreenSide; };
    if (!inRange(size.width) || !inRange(size.height))
        return Failure{prefix + "each side must be 1.." + std::to_string(kMaxScreenSide)};
    return size;
}

Result<void> applyScreen(std::string_view screenFlag) {
    ScreenSize size{Settings::getInt("screen.width"), Settings::getInt("screen.height")};
    // The flag is parsed before Screen is touched, so a bad one changes nothing. It replaces the
    // size only; the density still comes from the settings.
    if (!screenFlag.empty()) {
        Result<ScreenSize> parsed = parseScreenSize(screenFlag);
        if (!parsed) return Failure{parsed.error()};
        size = parsed.value();
    }
    Screen::setSize(size.width, size.height);
    Screen::setDpi(Settings::getFloat("screen.dpi"));
    return {};
}

std::string packageIdentifier() {
    return Settings::getString("app.packageIdentifier");
}

std::string installationIdentifier() {
    if (!Preferences::isOpen()) {
        Log::error("[Device]: no preference store to keep the installation identifier in");
        return {};
    }
    std::string kept = Preferences::getString(kInstallationIdKey);
    if (!kept.empty()) return kept;
    // Not the game's seeded random numbers: two machines started with the same seed must
    // still get different identifiers.
    std::random_device source;
    static const char* const kHex = "0123456789abcdef";
    std::string made;
    // Each draw gives up to eight digits, lowest four bits first: 0x1A2B3C4D adds "d4c3b2a1". Four
    // draws fill the 32.
    while (made.size() < 32) {
        unsigned bits = source();
        for (int i = 0; i < 8 && made.size() < 32; ++i, bits >>= 4)
            made += kHex[bits & 0xF];
    }
    if (!Preferences::setString(kInstallationIdKey, made)) {
        Log::error("[Device]: cannot keep the installation identifier in the preference store");
        return {};
    }
    return made;
}

// The whole name must match, including case.
bool isPackageInstalled(std::string_view packageIdentifier) {
    std::vector<std::string> packages = installedPackages();
    return std::find(packages.begin(), packages.end(), packageIdentifier) != packages.end();
}

std::string fileUrl(const std::filesystem::path& file) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    // The bytes must be unsigned: a negative char would make c >> 4 index before kHex. A space
    // (0x20) becomes "%20", and '%' itself becomes "%25", so isOpenableFileUrl() decodes the same
    // path back.
    for (unsigned char c : std::filesystem::absolute(file).lexically_normal().string()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '_' || c == '.' ||
                           c == '~';
        if (plain) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}

bool isOpenableUrl(std::string_view url) {
    std::string scheme = lowercaseScheme(url);
    if (scheme == "file") return isOpenableFileUrl(url);
    if (scheme != "http" && scheme != "https" && scheme != "mailto") return false;
    // A bare "http:" is five characters, no more than the scheme plus its colon, so it is refused.
    if (url.size() <= scheme.size() + 1) return false;
    for (char c : url) {
        auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) return false;
    }
    return true;
}

}  // namespace gridlock::Device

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
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
    if (ec == std::errc::result_out_of_range) out = kMaxScreenSide + 1;
    return end == digits.data() + digits.size();
}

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

bool isPackageInstalled(std::string_view packageIdentifier) {
    std::vector<std::string> packages = installedPackages();
    return std::find(packages.begin(), packages.end(), packageIdentifier) != packages.end();
}

bool isOpenableUrl(std::string_view url) {
    std::string scheme = lowercaseScheme(url);
    if (scheme != "http" && scheme != "https" && scheme != "mailto") return false;
    if (url.size() <= scheme.size() + 1) return false;
    for (char c : url) {
        auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) return false;
    }
    return true;
}

}  // namespace gridlock::Device

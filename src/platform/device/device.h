#pragma once
// What the game asks of the device: screen size and density, the package identifier, and the
// things only a phone really has. On desktop the serial number and the list of installed
// packages are stand-ins read from the settings ("device.serial",
// "device.installedPackages"), so that tests and players can choose the answers; with no
// serial set, the installation identifier stands in for it.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/result.h"

namespace gridlock {

struct ScreenSize {
    int width = 0;
    int height = 0;
};

namespace Device {

inline constexpr int kMaxScreenSide = 16384;

// "WxH" as given to --screen, each side 1..kMaxScreenSide.
Result<ScreenSize> parseScreenSize(std::string_view text);

// Sets Screen's size and density from the settings; a non-empty screenFlag (--screen WxH)
// overrides the size. Fails, leaving Screen as it was, on a bad flag.
Result<void> applyScreen(std::string_view screenFlag = {});

std::string packageIdentifier();
// Empty when the device gives none.
std::string serial();

// Preference key of the installation identifier.
inline constexpr const char* kInstallationIdKey = "device.installationId";
// 32 random hexadecimal digits, made on first use and kept in the preference store, so that
// it lasts as long as the installation. Empty, with an error line, when the store cannot keep
// it: an identifier that changes every run would make a new device of each run.
std::string installationIdentifier();
std::vector<std::string> installedPackages();
bool isPackageInstalled(std::string_view packageIdentifier);

// Whether this is a phone (Android or iOS); the desktop build answers false.
bool isPhone();
// The phone's vibrator (milliseconds < 0: the system's default short vibration). Phones only:
// the desktop has none, and these do nothing there (desktop rumble is Haptics).
void vibrate(std::int64_t milliseconds);
void vibratePattern(const std::vector<std::int64_t>& pattern, int repeat);
bool hasVibrator();
void cancelVibration();

// Hands an http, https or mailto URL, or the file URL of an existing local HTML page, to the
// system's opener. Other URLs, and URLs with spaces or control characters, are refused with an
// error line. False when refused or the opener cannot be started.
bool openUrl(std::string_view url);

// True for the URLs openUrl() accepts.
bool isOpenableUrl(std::string_view url);

// The file URL of a local file (made absolute, percent-encoded).
std::string fileUrl(const std::filesystem::path& file);

}  // namespace Device

}  // namespace gridlock

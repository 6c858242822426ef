/*
 * Keeps typed settings in memory and copies each change to the preference store. Init makes an
 * object the current instance and loads it; the static getters and setters then reach its lists
 * through live(), infoFor() and entry(). A key's number is its position in settingInfos, whose
 * record gives the declared type and the index in that type's list. Load takes each value from the
 * store or from its default, while setters update memory first and then the store.
 */
#include "framework/settings/prefs_settings.h"

#include <cctype>
#include <charconv>
#include <ctime>
#include <iomanip>
#include <sstream>

#include "platform/core/engine_lifetime.h"
#include "platform/core/log.h"
#include "platform/io/preference_store.h"

namespace Kestrel {

// Init points this at the object it is called on, so the latest Init wins.
PrefsSettings* PrefsSettings::prefsSettings = nullptr;

namespace {

namespace Log = gridlock::Log;
using gridlock::Preferences;
using Key = PrefsSettings::Key;
using FieldType = PrefsSettings::FieldType;

// Throws when there is no instance, so callers can use the reference unchecked.
PrefsSettings::SettingsContainer& live() {
    if (!PrefsSettings::Instance())
        throw std::logic_error("[PrefsSettings]: settings are read before Init");
    return PrefsSettings::Instance()->settings;
}

const PrefsSettings::SettingInfo& infoFor(Key key) {
    const auto& infos = live().settingInfos;
    // A negative key becomes a huge unsigned number, so the single test below refuses it too. With
    // two entries, keys 0 and 1 pass and key 2 throws.
    auto k = static_cast<std::size_t>(key);
    if (k >= infos.size())
        throw std::logic_error("[PrefsSettings]: the settings asset has no entry for key " +
                               PrefsSettings::KeyName(key));
    return infos[k];
}

// The key's entry in its typed array, after checking the declared type.
template <class Entry>
Entry& entry(std::vector<Entry>& list, Key key, FieldType expected) {
    // The index counts within one type's list, so a bool and a float setting may both have index
    // 0. That is why the type is checked before the index is used.
    const auto& info = infoFor(key);
    if (info.fieldType != expected)
        throw SettingsTypeError(PrefsSettings::INCORRECT_TYPE_ERROR_MESSAGE);
    auto i = static_cast<std::size_t>(info.index);
    if (info.index < 0 || i >= list.size())
        throw std::logic_error("[PrefsSettings]: entry " + std::to_string(info.index) + " of key " +
                               PrefsSettings::KeyName(key) + " is missing from its list");
    return list[i];
}

// Whole-number and floating texts are written without grouping or locale marks so that
// they read back on any machine.
template <class T>
std::optional<T> parseNumber(const std::string& text) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12" gives 12, while "12x", " 12", an empty text and a
    // number too large for T give nothing.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string doubleText(double v) {
    char buffer[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // so 0.1 becomes "0.1". A failed conversion would give an empty text.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, ec == std::errc() ? end : buffer);
}

void warnUnreadable(Key key, const std::string& text) {
    Log::warning("[PrefsSettings]: Stored value \"" + text + "\" of " +
                 PrefsSettings::StoreKey(key) + " cannot be read; using the default");
}

}  // namespace

std::string PrefsSettings::KeyName(Key key) {
    switch (key) {
        case Key::Vibration:
            return "Vibration";
        case Key::Volume:
            return "Volume";
    }
    // A key without a name is shown as its number, so error messages can still identify it.
    return std::to_string(static_cast<int>(key));
}

void PrefsSettings::Init() {
    // Set before loading, because Load reaches the settings through live().
    prefsSettings = this;
    Load();
}

void PrefsSettings::Load() {
    SettingsContainer& s = live();
    // Relies on keys numbered from 0 to KEY_COUNT - 1 without gaps; infoFor throws if the asset
    // has fewer entries.
    for (int k = 0; k < KEY_COUNT; ++k) {
        Key key = static_cast<Key>(k);
        const SettingInfo& info = infoFor(key);
        const std::string storeKey = StoreKey(key);
        const bool stored = Preferences::has(storeKey);
        auto text = [&] { return Preferences::getString(storeKey); };
        switch (info.fieldType) {
            case FieldType::Bool: {
                auto& e = entry(s.boolSettings, key, FieldType::Bool);
                // The default goes in first, so a missing or unreadable stored value leaves it in
                // place.
                e.value = e.defaultValue;
                if (!stored) break;
                std::string t = text();
                // SetBool stores "True" and "False", so case must be ignored. tolower needs the
                // unsigned char cast, since other negative values are undefined for it.
                for (char& c : t)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                if (t == "true" || t == "false")
                    e.value = t == "true";
                else
                    warnUnreadable(key, text());
                break;
            }
            case FieldType::Float: {
                auto& e = entry(s.floatSettings, key, FieldType::Float);
                e.value = stored ? Preferences::getFloat(storeKey, e.defaultValue) : e.defaultValue;
                break;
            }
            case FieldType::Int: {
                auto& e = entry(s.intSettings, key, FieldType::Int);
                e.value = stored ? Preferences::getInt(storeKey, e.defaultValue) : e.defaultValue;
                break;
            }
            case FieldType::Long: {
                auto& e = entry(s.longSettings, key, FieldType::Long);
                e.value = e.defaultValue;
                if (!stored) break;
                if (auto v = parseNumber<std::int64_t>(text()))
                    e.value = *v;
                else
                    warnUnreadable(key, text());
                break;
            }
            case FieldType::Double: {
                auto& e = entry(s.doubleSettings, key, FieldType::Double);
                e.value = e.defaultValue;
                if (!stored) break;
                if (auto v = parseNumber<double>(text()))
                    e.value = *v;
                else
                    warnUnreadable(key, text());
                break;
            }
            case FieldType::String: {
                auto& e = entry(s.stringSettings, key, FieldType::String);
                e.value = stored ? text() : e.defaultValue;
                break;
            }
            case FieldType::DateTime: {
                auto& e = entry(s.dateTimeSettings, key, FieldType::DateTime);
                // The text is taken unparsed; a bad date is first noticed in GetDateTime.
                e.value = stored ? text() : e.defaultValue;
                break;
            }
        }
    }
}

// Sets each value to itself, since the setters do the storing. Settings still at their default are
// stored as well, so HasKey no longer tells them apart from changed ones.
void PrefsSettings::Save() {
    for (int k = 0; k < KEY_COUNT; ++k) {
        Key key = static_cast<Key>(k);
        switch (infoFor(key).fieldType) {
            case FieldType::Bool:
                SetBool(key, GetBool(key));
                break;
            case FieldType::Float:
                SetFloat(key, GetFloat(key));
                break;
            case FieldType::Int:
                SetInt(key, GetInt(key));
                break;
            case FieldType::Long:
                SetLong(key, GetLong(key));
                break;
            case FieldType::String:
                SetString(key, GetString(key));
                break;
            case FieldType::DateTime:
                // Passes the raw text on, so that one which does not parse is kept; GetDateTime
                // would give nothing to store.
                SetDateTime(key, entry(live().dateTimeSettings, key, FieldType::DateTime).value);
                break;
            case FieldType::Double:
                SetDouble(key, GetDouble(key));
                break;
        }
    }
}

PrefsSettings::SettingInfo PrefsSettings::GetSettingInfo(Key key) {
    return infoFor(key);
}

// As in the other getters, a key declared with another type throws SettingsTypeError and is not
// converted.
bool PrefsSettings::GetBool(Key key) {
    return entry(live().boolSettings, key, FieldType::Bool).value;
}
float PrefsSettings::GetFloat(Key key) {
    return entry(live().floatSettings, key, FieldType::Float).value;
}
int PrefsSettings::GetInt(Key key) {
    return entry(live().intSettings, key, FieldType::Int).value;
}
std::int64_t PrefsSettings::GetLong(Key key) {
    return entry(live().longSettings, key, FieldType::Long).value;
}
std::string PrefsSettings::GetString(Key key) {
    return entry(live().stringSettings, key, FieldType::String).value;
}
double PrefsSettings::GetDouble(Key key) {
    return entry(live().doubleSettings, key, FieldType::Double).value;
}

std::optional<PrefsSettings::DateTime> PrefsSettings::GetDateTime(Key key) {
    const std::string& text = entry(live().dateTimeSettings, key, FieldType::DateTime).value;
    // Parsed anew on each call, so an unreadable text warns each time.
    auto parsed = ParseDateTime(text);
    if (!parsed)
        Log::warning("[PrefsSettings]: \"" + text + "\" of " + StoreKey(key) +
                     " is not a date and time");
    return parsed;
}

void PrefsSettings::SetBool(Key key, bool value) {
    // entry() throws before the store is touched, so a key of the wrong type changes neither
    // memory nor store. The other setters keep this order.
    entry(live().boolSettings, key, FieldType::Bool).value = value;
    Preferences::setString(StoreKey(key), value ? "True" : "False");
}

void PrefsSettings::SetFloat(Key key, float value) {
    entry(live().floatSettings, key, FieldType::Float).value = value;
    Preferences::setFloat(StoreKey(key), value);
}

void PrefsSettings::SetInt(Key key, int value) {
    entry(live().intSettings, key, FieldType::Int).value = value;
    Preferences::setInt(StoreKey(key), value);
}

void PrefsSettings::SetLong(Key key, std::int64_t value) {
    entry(live().longSettings, key, FieldType::Long).value = value;
    // Stored as decimal text, which Load reads back over the full 64-bit range.
    Preferences::setString(StoreKey(key), std::to_string(value));
}

void PrefsSettings::SetString(Key key, const std::string& value) {
    entry(live().stringSettings, key, FieldType::String).value = value;
    Preferences::setString(StoreKey(key), value);
}

void PrefsSettings::SetDouble(Key key, double value) {
    entry(live().doubleSettings, key, FieldType::Double).value = value;
    Preferences::setString(StoreKey(key), doubleText(value));
}

void PrefsSettings::SetDateTime(Key key, DateTime value) {
    // The text has whole seconds only, so a fraction of a second does not survive.
    SetDateTime(key, FormatDateTime(value));
}

void PrefsSettings::SetDateTime(Key key, const std::string& value) {
    // value may be this very string when Save calls; assigning a string to itself leaves it
    // unchanged.
    entry(live().dateTimeSettings, key, FieldType::DateTime).value = value;
    Preferences::setString(StoreKey(key), value);
}

bool PrefsSettings::HasKey(Key key) {
    return Preferences::has(StoreKey(key));
}

// The value in memory stays until the next Load puts the default back, and a Save before then
// stores it again.
void PrefsSettings::RemoveKey(Key key) {
    Preferences::remove(StoreKey(key));
}

std::string PrefsSettings::FormatDateTime(DateTime value) {
    std::time_t t = std::chrono::system_clock::to_time_t(value);
    std::tm local{};
    // The text is local time without a zone, so it names a different moment when read on a machine
    // set to another zone.
    localtime_r(&t, &local);
    std::ostringstream out;
    out << std::put_time(&local, "%Y-%m-%d %H:%M:%S");
    return out.str();
}

std::optional<PrefsSettings::DateTime> PrefsSettings::ParseDateTime(const std::string& text) {
    std::tm local{};
    std::istringstream in(text);
    in >> std::get_time(&local, "%Y-%m-%d %H:%M:%S");
    if (in.fail()) return std::nullopt;
    // Lets mktime work out whether summer time applies; the 0 from initialisation would read
    // summer times as standard time, typically an hour off.
    local.tm_isdst = -1;
    std::time_t t = std::mktime(&local);
    if (t == static_cast<std::time_t>(-1)) return std::nullopt;
    // The clock counts nanoseconds in 64 bits: about 292 years either side of 1970.
    constexpr auto kLimit =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::duration::max())
            .count();
    // Checked before from_time_t, whose conversion to clock ticks would overflow: the year 2500
    // lies 530 years after 1970 and gives no date.
    if (t < -kLimit || t > kLimit) return std::nullopt;
    return std::chrono::system_clock::from_time_t(t);
}

void PrefsSettings::WipeStatics() {
    // Clears only the pointer: the settings object and the stored preferences stay, and Init must
    // run again before the next access.
    prefsSettings = nullptr;
}

namespace {
// The class-wide state goes with the engine that held it.
const gridlock::EngineLifetime::Wipe wipeWithTheEngine([] { PrefsSettings::WipeStatics(); });
}  // namespace

}  // namespace Kestrel

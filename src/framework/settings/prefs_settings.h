#pragma once
// Player preferences that are not progress (vibration, volume): a typed layer over the
// platform preference store. Each key has a declared type and default in the settings
// asset; reads come from memory, writes go to memory and the store at once.

#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Kestrel {

// Raised when a key is read or written through the operation of another type.
class SettingsTypeError : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

class PrefsSettings {
  public:
    // Forgets the class-wide state, as at process start. Every engine does it when it is
    // destroyed (platform/core/engine_lifetime.h); tests may call it between phases.
    static void WipeStatics();
    enum class Key { Vibration = 0, Volume = 1 };
    static constexpr int KEY_COUNT = 2;

    enum class FieldType {
        Bool = 0,
        Float = 1,
        Int = 2,
        Long = 3,
        String = 4,
        DateTime = 5,
        Double = 6
    };

    struct SettingInfo {
        Key key = Key::Vibration;
        FieldType fieldType = FieldType::Bool;
        int index = 0;  // position of this key's entry in the array of its type
    };

    template <class T>
    struct Setting {
        T defaultValue{};
        T value{};
    };
    using BoolSetting = Setting<bool>;
    using FloatSetting = Setting<float>;
    using IntSetting = Setting<int>;
    using LongSetting = Setting<std::int64_t>;
    using StringSetting = Setting<std::string>;
    using DateTimeSetting = Setting<std::string>;  // the date and time as text
    using DoubleSetting = Setting<double>;

    struct SettingsContainer {
        std::vector<SettingInfo> settingInfos;  // entry k describes key k
        std::vector<BoolSetting> boolSettings;
        std::vector<FloatSetting> floatSettings;
        std::vector<IntSetting> intSettings;
        std::vector<LongSetting> longSettings;
        std::vector<StringSetting> stringSettings;
        std::vector<DateTimeSetting> dateTimeSettings;
        std::vector<DoubleSetting> doubleSettings;
    };

    using DateTime = std::chrono::system_clock::time_point;

    static constexpr const char* PREFS_PREFIX = "settings_";
    static constexpr const char* INCORRECT_TYPE_ERROR_MESSAGE = "Incorrect settings type";

    SettingsContainer settings;  // authored

    // Makes this asset the live instance, then loads it.
    void Init();
    static PrefsSettings* Instance() { return prefsSettings; }

    static void Load();
    static void Save();
    static SettingInfo GetSettingInfo(Key key);

    static bool GetBool(Key key);
    static float GetFloat(Key key);
    static int GetInt(Key key);
    static std::int64_t GetLong(Key key);
    static std::string GetString(Key key);
    static double GetDouble(Key key);
    static std::optional<DateTime> GetDateTime(Key key);  // nothing when the text does not parse

    static void SetBool(Key key, bool value);
    static void SetFloat(Key key, float value);
    static void SetInt(Key key, int value);
    static void SetLong(Key key, std::int64_t value);
    static void SetString(Key key, const std::string& value);
    static void SetDouble(Key key, double value);
    static void SetDateTime(Key key, DateTime value);
    static void SetDateTime(Key key, const std::string& value);

    static bool HasKey(Key key);
    static void RemoveKey(Key key);

    static std::string KeyName(Key key);
    static std::string StoreKey(Key key) { return PREFS_PREFIX + KeyName(key); }
    // The text form of a date and time, and its reading.
    static std::string FormatDateTime(DateTime value);
    static std::optional<DateTime> ParseDateTime(const std::string& text);

  private:
    static PrefsSettings* prefsSettings;
};

}  // namespace Kestrel

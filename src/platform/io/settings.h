#pragma once
// Settings the player or a test chooses: a JSON object file given with --settings, over
// built-in defaults. Every known key is listed once, with its type, default and meaning, in
// settings_defaults.cpp. Nested objects name keys with dots: {"debug":{"levelNavigation":true}}
// sets "debug.levelNavigation".
//
// Loading fails, and changes nothing, when the file is malformed or a known key has a value of
// the wrong type or out of its range; unknown keys only log a warning, so that typos show.
// Asking for a key that is not in the table, or with the wrong type, is a programming error:
// it logs and asserts (and, without asserts, returns the type's empty value).

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/io/json_value.h"
#include "platform/io/result.h"

namespace gridlock {

enum class SettingType { Bool, Int, Float, String, StringList, Object };

using SettingValue =
    std::variant<bool, int, float, std::string, std::vector<std::string>, JsonValue>;

struct SettingDefinition {
    std::string_view key;
    SettingType type;
    SettingValue defaultValue;
    std::string_view description;
    // Ints and floats: the allowed range, inclusive.
    std::optional<double> min = std::nullopt;
    std::optional<double> max = std::nullopt;
    // Strings: the allowed values, when the setting is a choice.
    std::vector<std::string_view> choices = {};
};

// The table of every known setting (settings_defaults.cpp).
std::span<const SettingDefinition> settingDefinitions();
const char* settingTypeName(SettingType type);

class Settings {
  public:
    // Replaces the current values with the defaults plus the file's values. On failure the
    // current values stay as they were.
    static Result<void> load(const std::filesystem::path& file);
    // Same, from JSON text; `source` names it in messages.
    static Result<void> loadText(std::string_view text, const std::string& source);
    static void resetToDefaults();
    // The file the values came from; empty when only defaults are in use.
    static const std::filesystem::path& sourceFile();

    static bool getBool(std::string_view key);
    static int getInt(std::string_view key);
    static float getFloat(std::string_view key);
    static std::string getString(std::string_view key);
    static std::vector<std::string> getStringList(std::string_view key);
    static JsonValue getObject(std::string_view key);

    // For tests and tools: the value must have the key's type (an int may set a float key)
    // and lie in its range.
    static void set(std::string_view key, bool value);
    static void set(std::string_view key, int value);
    static void set(std::string_view key, float value);
    static void set(std::string_view key, double value);
    static void set(std::string_view key, const char* value);
    static void set(std::string_view key, std::string value);
    static void set(std::string_view key, std::vector<std::string> value);
    static void set(std::string_view key, JsonValue value);

    static const SettingDefinition* find(std::string_view key);
};

}  // namespace gridlock

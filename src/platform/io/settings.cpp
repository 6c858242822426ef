/*
 * Keeps the current value of each known setting in one process-wide state, laid out in the same
 * order as the definition table, with an index from key to table position. Loading parses JSON,
 * walks it into a scratch copy of the defaults and swaps that copy in only once the whole walk has
 * succeeded. Getters and setters both go through the index and check the requested type against
 * the table; setters also check limits before storing. Bad file content comes back as a Failure,
 * while misuse by calling code is logged and asserted.
 */
#include "platform/io/settings.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <map>

#include "platform/core/log.h"
#include "platform/io/files.h"
#include "platform/io/json_value.h"

namespace gridlock {

namespace fs = std::filesystem;

namespace {

// Passed to Files::readAll by load(); text given straight to loadText() has no such limit.
constexpr std::size_t kMaxSettingsFileBytes = 1024 * 1024;

// Invariant: values[i] belongs to table entry i and holds the variant alternative of that entry's
// type. Every writer must keep this, because lookup() uses std::get without another check.
struct SettingsState {
    // The keys are views of the table's own text, so the table must stay in place, in the same
    // order, for as long as this state lives.
    std::map<std::string_view, std::size_t, std::less<>> index;  // key -> table position
    std::vector<SettingValue> values;                            // parallel to the table
    fs::path source;

    SettingsState() {
        auto table = settingDefinitions();
        for (std::size_t i = 0; i < table.size(); ++i) {
            // emplace keeps the first entry for a repeated key, so with asserts off the later
            // duplicate could never be reached by name.
            [[maybe_unused]] bool added = index.emplace(table[i].key, i).second;
            assert(added && "a setting key is listed twice");
            // SettingType and the alternatives of SettingValue must be listed in the same order:
            // Float is 2, and so is float in the variant. A new type has to go at the same
            // position in both.
            assert(table[i].defaultValue.index() == static_cast<std::size_t>(table[i].type) &&
                   "a setting's default does not have the setting's type");
        }
        values = defaults();
    }

    static std::vector<SettingValue> defaults() {
        std::vector<SettingValue> result;
        for (const SettingDefinition& d : settingDefinitions())
            result.push_back(d.defaultValue);
        return result;
    }
};

// Built on first use, so the table is not read until some setting is needed.
SettingsState& state() {
    static SettingsState s;
    return s;
}

const char* typeWithArticle(SettingType type) {
    switch (type) {
        case SettingType::Bool:
            return "a boolean";
        case SettingType::Int:
            return "an integer";
        case SettingType::Float:
            return "a number";
        case SettingType::String:
            return "a string";
        case SettingType::StringList:
            return "a list of strings";
        case SettingType::Object:
            return "an object";
    }
    return "a value";
}

// to_chars writes the shortest text that reads back as the same double, at most 24 characters, so
// the buffer always has room.
std::string formatLimit(double value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

// Empty when the value is allowed, else what is wrong with it.
std::string checkLimits(const SettingDefinition& d, const SettingValue& value) {
    // The value must already hold the setting's type, or std::get throws; convert() and store()
    // make sure of that first. With limits 0 and 10, a value of 12 gives "12 is out of range
    // 0..10"; with no minimum, the left side is blank: "..10".
    if (d.type == SettingType::Int || d.type == SettingType::Float) {
        double number = d.type == SettingType::Int ? std::get<int>(value) : std::get<float>(value);
        if ((d.min && number < *d.min) || (d.max && number > *d.max)) {
            return formatLimit(number) + " is out of range " +
                   (d.min ? formatLimit(*d.min) : std::string()) + ".." +
                   (d.max ? formatLimit(*d.max) : std::string());
        }
    }
    if (d.type == SettingType::String && !d.choices.empty()) {
        const std::string& text = std::get<std::string>(value);
        if (std::find(d.choices.begin(), d.choices.end(), text) == d.choices.end()) {
            std::string allowed;
            for (std::string_view choice : d.choices)
                allowed += (allowed.empty() ? "" : ", ") + std::string(choice);
            return "\"" + text + "\" is not one of " + allowed;
        }
    }
    return {};
}

// Converts a JSON value to the setting's type; empty error on success.
std::string convert(const SettingDefinition& d, const JsonValue& json, SettingValue& out) {
    // Captures by reference, so the message is built only when a case fails.
    auto wrong = [&] {
        return std::string("expected ") + typeWithArticle(d.type) + ", found " + json.describe();
    };
    switch (d.type) {
        case SettingType::Bool:
            if (json.kind() != JsonValue::Kind::Bool) return wrong();
            out = json.boolean();
            break;
        case SettingType::Int: {
            if (json.kind() != JsonValue::Kind::Integer) return wrong();
            // The number is parsed from its original text, not through a double. "3000000000" sets
            // ec because it does not fit an int, and the end check refuses text of which only a
            // part was read.
            const std::string& text = json.numberText();
            int value = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (ec != std::errc() || end != text.data() + text.size())
                return text + " is out of range for a 32-bit integer";
            out = value;
            break;
        }
        case SettingType::Float: {
            if (!json.isNumber()) return wrong();
            const std::string& text = json.numberText();
            float value = 0.f;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (ec != std::errc() || end != text.data() + text.size())
                return text + " is out of range for a float";
            out = value;
            break;
        }
        case SettingType::String:
            if (json.kind() != JsonValue::Kind::String) return wrong();
            out = json.string();
            break;
        case SettingType::StringList: {
            if (json.kind() != JsonValue::Kind::Array) return wrong();
            std::vector<std::string> list;
            for (std::size_t i = 0; i < json.items().size(); ++i) {
                const JsonValue& item = json.items()[i];
                // One wrong element refuses the whole list; the message counts elements from 0.
                if (item.kind() != JsonValue::Kind::String)
                    return "expected a list of strings, element " + std::to_string(i) + " is " +
                           item.describe();
                list.push_back(item.string());
            }
            out = std::move(list);
            break;
        }
        case SettingType::Object:
            if (json.kind() != JsonValue::Kind::Object) return wrong();
            out = json;
            break;
    }
    // By now out has been overwritten even if the limits refuse it, so callers must pass scratch
    // storage rather than the live value.
    return checkLimits(d, out);
}

// Carries one load through the nested objects. It writes to values, the scratch copy, and uses s
// only for its index.
struct LoadWalk {
    SettingsState& s;
    std::vector<SettingValue>& values;
    std::vector<std::string>& unknown;
    std::string error;

    bool walk(const JsonValue& object, const std::string& prefix) {
        for (const auto& [name, value] : object.members()) {
            // For {"debug":{"levelNavigation":true}}, "debug" is not in the table but is an
            // object, so the walk goes down with it as prefix and finds "debug.levelNavigation". A
            // top-level member literally named "debug.levelNavigation" reaches the same entry.
            std::string key = prefix.empty() ? name : prefix + "." + name;
            auto found = s.index.find(key);
            // The table is asked before descending, so an Object setting is taken whole and its
            // members are never treated as keys. An unknown object is not reported itself, only
            // the unknown non-object members inside it.
            if (found == s.index.end()) {
                if (value.kind() == JsonValue::Kind::Object) {
                    if (!walk(value, key)) return false;
                } else {
                    unknown.push_back(key);
                }
                continue;
            }
            const SettingDefinition& d = settingDefinitions()[found->second];
            std::string problem = convert(d, value, values[found->second]);
            if (!problem.empty()) {
                error = "key \"" + key + "\": " + problem;
                return false;
            }
        }
        return true;
    }
};

// Returns when asserts are compiled out, so each caller must still leave its function with a
// harmless result.
void programmingError(const std::string& message) {
    Log::error("[Settings]: " + message);
    assert(false && "settings misuse; see the error above");
}

// The stored value for a key read as T, or null after reporting the misuse.
template <class T>
const T* lookup(std::string_view key, SettingType type) {
    SettingsState& s = state();
    auto found = s.index.find(key);
    if (found == s.index.end()) {
        programmingError("unknown setting \"" + std::string(key) + "\"");
        return nullptr;
    }
    const SettingDefinition& d = settingDefinitions()[found->second];
    if (d.type != type) {
        programmingError("setting \"" + std::string(key) + "\" is " + typeWithArticle(d.type) +
                         ", not " + typeWithArticle(type));
        return nullptr;
    }
    // Points into the live values, which a later load or reset replaces; the getters copy from it
    // at once.
    return &std::get<T>(s.values[found->second]);
}

void store(std::string_view key, SettingValue value) {
    SettingsState& s = state();
    auto found = s.index.find(key);
    if (found == s.index.end()) {
        programmingError("cannot set unknown setting \"" + std::string(key) + "\"");
        return;
    }
    const SettingDefinition& d = settingDefinitions()[found->second];
    // Widened before the type check, so set("key", 3) on a float setting stores 3.0f. There is no
    // conversion the other way: a float for an int setting is refused.
    if (d.type == SettingType::Float && std::holds_alternative<int>(value))
        value = static_cast<float>(std::get<int>(value));
    if (value.index() != static_cast<std::size_t>(d.type)) {
        programmingError("setting \"" + std::string(key) + "\" is " + typeWithArticle(d.type) +
                         "; cannot set it to another type");
        return;
    }
    std::string problem = checkLimits(d, value);
    if (!problem.empty()) {
        programmingError("cannot set \"" + std::string(key) + "\": " + problem);
        return;
    }
    s.values[found->second] = std::move(value);
}

}  // namespace

const char* settingTypeName(SettingType type) {
    switch (type) {
        case SettingType::Bool:
            return "bool";
        case SettingType::Int:
            return "int";
        case SettingType::Float:
            return "float";
        case SettingType::String:
            return "string";
        case SettingType::StringList:
            return "list of strings";
        case SettingType::Object:
            return "object";
    }
    return "?";
}

Result<void> Settings::load(const fs::path& file) {
    Result<std::string> text = Files::readAll(file, kMaxSettingsFileBytes);
    if (!text) return Failure{text.error()};
    Result<void> loaded = loadText(text.value(), file.string());
    // Must come after loadText(), which clears the source on success. After a failed load the
    // earlier source stays, matching the values still in use.
    if (loaded) state().source = file;
    return loaded;
}

Result<void> Settings::loadText(std::string_view text, const std::string& source) {
    const std::string prefix = "Settings file " + source + ": ";
    Result<JsonValue> parsed = JsonValue::parse(text);
    if (!parsed) return Failure{prefix + parsed.error()};
    if (parsed.value().kind() != JsonValue::Kind::Object)
        return Failure{prefix + "expected a JSON object, found " + parsed.value().describe()};

    SettingsState& s = state();
    // Starts from the defaults rather than the current values, so successive loads do not add up
    // and earlier set() calls are dropped.
    std::vector<SettingValue> values = SettingsState::defaults();
    std::vector<std::string> unknown;
    LoadWalk walk{s, values, unknown, {}};
    if (!walk.walk(parsed.value(), {})) return Failure{prefix + walk.error};

    // Logged only after the walk succeeds; a load that fails reports its error alone.
    for (const std::string& key : unknown)
        Log::warning("[Settings]: " + source + ": unknown key \"" + key + "\" ignored");
    s.values = std::move(values);
    s.source.clear();
    return {};
}

void Settings::resetToDefaults() {
    SettingsState& s = state();
    s.values = SettingsState::defaults();
    s.source.clear();
}

// Refers to the live state, so a later load or reset changes what the caller sees. Calls to set()
// leave it alone.
const fs::path& Settings::sourceFile() {
    return state().source;
}

bool Settings::getBool(std::string_view key) {
    const bool* v = lookup<bool>(key, SettingType::Bool);
    return v ? *v : false;
}

int Settings::getInt(std::string_view key) {
    const int* v = lookup<int>(key, SettingType::Int);
    return v ? *v : 0;
}

float Settings::getFloat(std::string_view key) {
    const float* v = lookup<float>(key, SettingType::Float);
    return v ? *v : 0.f;
}

std::string Settings::getString(std::string_view key) {
    const std::string* v = lookup<std::string>(key, SettingType::String);
    return v ? *v : std::string();
}

std::vector<std::string> Settings::getStringList(std::string_view key) {
    const auto* v = lookup<std::vector<std::string>>(key, SettingType::StringList);
    return v ? *v : std::vector<std::string>();
}

JsonValue Settings::getObject(std::string_view key) {
    const JsonValue* v = lookup<JsonValue>(key, SettingType::Object);
    return v ? *v : JsonValue();
}

void Settings::set(std::string_view key, bool value) {
    store(key, value);
}
void Settings::set(std::string_view key, int value) {
    store(key, value);
}
void Settings::set(std::string_view key, float value) {
    store(key, value);
}
// Lets a plain literal such as 0.5 be passed; without this overload the call would be ambiguous
// between bool, int and float. Limits are checked after narrowing to float.
void Settings::set(std::string_view key, double value) {
    store(key, static_cast<float>(value));
}
// Without this overload a string literal would convert to bool in preference to std::string. Null
// is stored as empty text, which must still pass the setting's choices.
void Settings::set(std::string_view key, const char* value) {
    store(key, std::string(value ? value : ""));
}
void Settings::set(std::string_view key, std::string value) {
    store(key, std::move(value));
}
void Settings::set(std::string_view key, std::vector<std::string> value) {
    store(key, std::move(value));
}
void Settings::set(std::string_view key, JsonValue value) {
    // store() compares only variant alternatives, and a JsonValue of any kind matches Object, so
    // the kind has to be checked here.
    if (value.kind() != JsonValue::Kind::Object) {
        programmingError("setting \"" + std::string(key) + "\" takes an object");
        return;
    }
    store(key, std::move(value));
}

// Unlike the getters, an unknown key gives null without logging or asserting, so this can be used
// to test whether a key exists.
const SettingDefinition* Settings::find(std::string_view key) {
    SettingsState& s = state();
    auto found = s.index.find(key);
    return found == s.index.end() ? nullptr : &settingDefinitions()[found->second];
}

}  // namespace gridlock

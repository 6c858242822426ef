/*
 * Turns the JSON text of the settings asset into a filled container, or into a Failure whose text
 * says where the problem lies. Loading reads the file and hands its text to the parser, which
 * resolves each entry's key and type names, appends the default to the list of that type and
 * records the position in settingInfos. The container stays local until every check has passed, so
 * a caller gets a complete one or none.
 */
#include "framework/settings/prefs_settings_asset.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/io/files.h"

namespace Kestrel {

namespace {

using gridlock::Failure;
using Container = PrefsSettings::SettingsContainer;
using FieldType = PrefsSettings::FieldType;

// The match is exact, including case: "Bool" is found, "bool" gives nothing. A new FieldType needs
// a row here as well as a case in addEntry.
std::optional<FieldType> typeNamed(const std::string& name) {
    static const std::pair<const char*, FieldType> names[] = {
        {"Bool", FieldType::Bool},     {"Float", FieldType::Float},
        {"Int", FieldType::Int},       {"Long", FieldType::Long},
        {"String", FieldType::String}, {"DateTime", FieldType::DateTime},
        {"Double", FieldType::Double}};
    for (auto& [n, t] : names)
        if (name == n) return t;
    return std::nullopt;
}

// Compares against KeyName for each number from 0 to KEY_COUNT - 1, so the spelling of a key is
// kept in one place. This relies on the Key values being consecutive from 0.
std::optional<PrefsSettings::Key> keyNamed(const std::string& name) {
    for (int k = 0; k < PrefsSettings::KEY_COUNT; ++k)
        if (PrefsSettings::KeyName(static_cast<PrefsSettings::Key>(k)) == name)
            return static_cast<PrefsSettings::Key>(k);
    return std::nullopt;
}

// Appends the default to the typed list and returns its index, or an error text.
std::string addEntry(Container& c, FieldType type, const nlohmann::json& v, int& index) {
    // The index is taken before the append, so the first entry of a list gets 0. Default and
    // current value start out equal.
    auto push = [&index](auto& list, auto value) {
        index = static_cast<int>(list.size());
        list.push_back({value, value});
    };
    switch (type) {
        case FieldType::Bool:
            // Only the JSON literals pass; 0 and 1 are refused.
            if (!v.is_boolean()) return "must be true or false";
            push(c.boolSettings, v.get<bool>());
            return {};
        case FieldType::Float:
            // The range is checked as a double, before the cast, because converting a double
            // beyond float's range is undefined: 1e39 is refused, the largest float being about
            // 3.4e38. Whole numbers such as 1 are accepted too. The negated comparison would also
            // refuse a NaN.
            if (!v.is_number() || !(std::abs(v.get<double>()) <= std::numeric_limits<float>::max()))
                return "must be a number";
            push(c.floatSettings, static_cast<float>(v.get<double>()));
            return {};
        case FieldType::Int:
            // The kind is tested first because get would throw on a text. A default written as 1.0
            // counts as a fraction and is refused, and 3000000000 is refused instead of being
            // narrowed.
            if (!v.is_number_integer() || v.get<std::int64_t>() < std::numeric_limits<int>::min() ||
                v.get<std::int64_t>() > std::numeric_limits<int>::max())
                return "must be a whole number";
            push(c.intSettings, static_cast<int>(v.get<std::int64_t>()));
            return {};
        case FieldType::Long:
            if (!v.is_number_integer()) return "must be a whole number";
            push(c.longSettings, v.get<std::int64_t>());
            return {};
        case FieldType::Double:
            if (!v.is_number()) return "must be a number";
            push(c.doubleSettings, v.get<double>());
            return {};
        case FieldType::String:
            if (!v.is_string()) return "must be a text";
            push(c.stringSettings, v.get<std::string>());
            return {};
        case FieldType::DateTime:
            // Only the JSON kind is checked here. The text is stored as it stands, and a date that
            // does not parse shows up later, when GetDateTime returns nothing.
            if (!v.is_string()) return "must be a text";
            push(c.dateTimeSettings, v.get<std::string>());
            return {};
    }
    // An empty text means success in this function, so this end must return a message. The parser
    // does not reach it, since typeNamed yields only types that have a case above.
    return "has an unknown type";
}

}  // namespace

// Stops at the first problem. The source text only labels messages, as in "source:
// settings[1].key: ...", with entries counted from 0.
gridlock::Result<Container> ParsePrefsSettingsAsset(const std::string& text,
                                                    const std::string& source) {
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {  // syntax, or a number past a double
        return Failure{source + ": not valid JSON: " + e.what()};
    }
    // The order of the tests matters: the list is looked up only once the root is known to be an
    // object that has it.
    if (!root.is_object() || !root.contains("settings") || !root["settings"].is_array())
        return Failure{source + ": settings: must be a list"};
    Container c;
    // Sized up front because entries are stored by key number, not in asset order. If Volume is
    // listed first as a Float, it still goes to settingInfos[1], with index 0 in floatSettings.
    c.settingInfos.resize(PrefsSettings::KEY_COUNT);
    std::vector<bool> seen(PrefsSettings::KEY_COUNT, false);
    const auto& list = root["settings"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string at = source + ": settings[" + std::to_string(i) + "]";
        const auto& e = list[i];
        // These tests must come before the lookups below: indexing a const JSON object with an
        // absent name is undefined, and get would throw on a value of another kind.
        if (!e.is_object() || !e.contains("key") || !e["key"].is_string() || !e.contains("type") ||
            !e["type"].is_string() || !e.contains("default"))
            return Failure{at + ": needs \"key\", \"type\" and \"default\""};
        auto key = keyNamed(e["key"].get<std::string>());
        if (!key)
            return Failure{at + ".key: no setting is named \"" + e["key"].get<std::string>() +
                           "\""};
        auto type = typeNamed(e["type"].get<std::string>());
        if (!type)
            return Failure{at + ".type: \"" + e["type"].get<std::string>() +
                           "\" is not a setting type"};
        auto k = static_cast<std::size_t>(*key);
        // Checked before addEntry, since a second entry would append another default and overwrite
        // the key's info.
        if (seen[k])
            return Failure{at + ".key: \"" + PrefsSettings::KeyName(*key) + "\" is listed twice"};
        seen[k] = true;
        int index = 0;
        if (std::string problem = addEntry(c, *type, e["default"], index); !problem.empty())
            return Failure{at + ".default: " + problem};
        c.settingInfos[k] = {*key, *type, index};
    }
    // A key left out would keep the default-made SettingInfo, which claims to be Vibration, a Bool
    // at index 0, so a gap is an error. The lowest missing key is the one reported.
    for (int k = 0; k < PrefsSettings::KEY_COUNT; ++k)
        if (!seen[static_cast<std::size_t>(k)])
            return Failure{source + ": settings: \"" +
                           PrefsSettings::KeyName(static_cast<PrefsSettings::Key>(k)) +
                           "\" is missing"};
    return c;
}

gridlock::Result<Container> LoadPrefsSettingsAsset(const std::filesystem::path& file) {
    auto text = gridlock::Files::readAll(file, 1 << 20);
    // A read error is passed on with its own text; parse errors are labelled with the file's path.
    if (!text) return Failure{text.error()};
    return ParsePrefsSettingsAsset(text.value(), file.string());
}

}  // namespace Kestrel

// The settings file given with --settings. A file the loader accepts leaves every known key
// with a value of its type inside its range; a refused one says why and changes nothing.

#include <cmath>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/core/log.h"
#include "platform/io/settings.h"

namespace {

using gridlock::SettingDefinition;
using gridlock::Settings;
using gridlock::SettingType;
using gridlock::SettingValue;

// Feeds arbitrary bytes to the settings loader and compares the stored settings with what an
// acceptance or a refusal promises. The settings sit behind static calls and outlive a single
// input, so each run resets them to their defaults, takes a snapshot and only then loads.
// current() picks the getter that matches a key's declared type, and both the snapshot and the
// range check read through it.
SettingValue current(const SettingDefinition& d) {
    switch (d.type) {
        case SettingType::Bool:
            return Settings::getBool(d.key);
        case SettingType::Int:
            return Settings::getInt(d.key);
        case SettingType::Float:
            return Settings::getFloat(d.key);
        case SettingType::String:
            return Settings::getString(d.key);
        case SettingType::StringList:
            return Settings::getStringList(d.key);
        case SettingType::Object:
            return Settings::getObject(d.key);
    }
    return {};
}

std::vector<SettingValue> everyValue() {
    std::vector<SettingValue> values;
    for (const SettingDefinition& d : gridlock::settingDefinitions())
        values.push_back(current(d));
    return values;
}

// The index test works only while SettingType's enumerators stand in the same order as
// SettingValue's alternatives. It has to come first, because the std::get calls below throw when
// the variant holds another type.
bool allowed(const SettingDefinition& d, const SettingValue& value) {
    if (value.index() != static_cast<std::size_t>(d.type)) return false;
    if (d.type == SettingType::Object &&
        std::get<gridlock::JsonValue>(value).kind() != gridlock::JsonValue::Kind::Object)
        return false;
    if (d.type == SettingType::Int || d.type == SettingType::Float) {
        double n = d.type == SettingType::Int ? std::get<int>(value) : std::get<float>(value);
        // isfinite is needed because NaN compares false against both bounds and would slip past
        // them. An absent min or max leaves that side open.
        if (!std::isfinite(n) || (d.min && n < *d.min) || (d.max && n > *d.max)) return false;
    }
    if (d.type == SettingType::String && !d.choices.empty()) {
        bool listed = false;
        for (std::string_view choice : d.choices)
            listed = listed || choice == std::get<std::string>(value);
        return listed;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gridlock::Log::setConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using gridlock::fuzz::broken;
    Settings::resetToDefaults();
    const std::vector<SettingValue> before = everyValue();
    gridlock::Result<void> loaded =
        Settings::loadText({reinterpret_cast<const char*>(data), size}, "fuzz.json");
    if (!loaded) {
        if (loaded.error().empty()) broken("a refusal without a reason");
        // Both snapshots walk the definitions in the same order, so comparing the vectors compares
        // key by key.
        if (everyValue() != before) broken("a refused file changed a value");
        return 0;
    }
    for (const SettingDefinition& d : gridlock::settingDefinitions())
        if (!allowed(d, current(d))) broken("key \"" + std::string(d.key) + "\" out of its range");
    return 0;
}

// The values in the preference store, as another program (or a damaged disk) may have left
// them, read through the store and through the typed settings over it.
//
// First byte odd: the rest is the whole store file; opening it either succeeds or fails
// leaving the file byte for byte as it was. First byte even: the next two bytes choose the
// types of the settings asset's two keys, then NUL-separated pairs of sections give rows:
//   [stored kind][value type: 0 integer, 1 real, 2 text, 3 blob, 4 null]key   value
// where integers and reals are written as text ("-12", "0x7fffffff", "nan", "1e999").
// Every row is read back through each typed getter and through the settings. A text stored
// as a string reads back exactly.

#include <sqlite3.h>

#include <cstdlib>
#include <string>

#include "framework/settings/prefs_settings.h"
#include "framework/settings/prefs_settings_asset.h"
#include "fuzz_support.h"
#include "platform/core/log.h"
#include "platform/io/preference_store.h"

namespace {

using gridlock::Preferences;
using gridlock::PreferenceStore;
using gridlock::fuzz::broken;
using Kestrel::PrefsSettings;

constexpr const char* kTypeNames[] = {"Bool",   "Float",    "Int",   "Long",
                                      "String", "DateTime", "Double"};
constexpr const char* kDefaults[] = {
    "false", "0.5", "3", "4", "\"text\"", "\"2024-01-02 03:04:05\"", "0.25"};

struct Row {
    std::string key;
    int kind = 0;
    int valueType = 0;
    std::string value;
};

void writeRows(const std::filesystem::path& file, const std::vector<Row>& rows) {
    if (!PreferenceStore::open(file)) broken("a fresh store does not open");
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) broken("sqlite cannot open the fresh store");
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO preferences (key, kind, value) VALUES (?, ?, ?)",
                       -1, &insert, nullptr);
    for (const Row& r : rows) {
        sqlite3_bind_text64(insert, 1, r.key.data(), r.key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        sqlite3_bind_int(insert, 2, r.kind);
        switch (r.valueType) {
            case 0:
                sqlite3_bind_int64(insert, 3, std::strtoll(r.value.c_str(), nullptr, 0));
                break;
            case 1:
                sqlite3_bind_double(insert, 3, std::strtod(r.value.c_str(), nullptr));
                break;
            case 2:
                sqlite3_bind_text64(insert, 3, r.value.data(), r.value.size(), SQLITE_TRANSIENT,
                                    SQLITE_UTF8);
                break;
            case 3:
                sqlite3_bind_blob64(insert, 3, r.value.data(), r.value.size(), SQLITE_TRANSIENT);
                break;
            default:
                sqlite3_bind_null(insert, 3);
        }
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

void readThroughSettings(int vibrationType, int volumeType) {
    const std::string asset = std::string("{\"settings\": [") +
                              "{\"key\": \"Vibration\", \"type\": \"" + kTypeNames[vibrationType] +
                              "\", \"default\": " + kDefaults[vibrationType] +
                              "}, {\"key\": \"Volume\", \"type\": \"" + kTypeNames[volumeType] +
                              "\", \"default\": " + kDefaults[volumeType] + "}]}";
    auto container = Kestrel::ParsePrefsSettingsAsset(asset, "fuzz_prefs.json");
    if (!container) broken("the fuzz target's own asset does not parse: " + container.error());
    PrefsSettings settings;
    settings.settings = container.value();
    settings.Init();
    for (auto key : {PrefsSettings::Key::Vibration, PrefsSettings::Key::Volume}) {
        switch (PrefsSettings::GetSettingInfo(key).fieldType) {
            case PrefsSettings::FieldType::Bool:
                PrefsSettings::GetBool(key);
                break;
            case PrefsSettings::FieldType::Float:
                PrefsSettings::GetFloat(key);
                break;
            case PrefsSettings::FieldType::Int:
                PrefsSettings::GetInt(key);
                break;
            case PrefsSettings::FieldType::Long:
                PrefsSettings::GetLong(key);
                break;
            case PrefsSettings::FieldType::String:
                PrefsSettings::GetString(key);
                break;
            case PrefsSettings::FieldType::DateTime:
                PrefsSettings::GetDateTime(key);
                break;
            case PrefsSettings::FieldType::Double:
                PrefsSettings::GetDouble(key);
                break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gridlock::Log::setConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::filesystem::path file =
        gridlock::fuzz::freshFolder("prefs") / PreferenceStore::kFileName;
    if (data[0] % 2 == 1) {
        const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
        gridlock::fuzz::writeFile(file, bytes);
        auto opened = PreferenceStore::open(file);
        if (!opened && gridlock::fuzz::readFile(file) != bytes)
            broken("a store that failed to open was changed: " + opened.error());
        if (opened) {
            opened.value()->getInt("settings_Volume");
            opened.value()->getFloat("settings_Volume");
            opened.value()->getString("settings_Vibration");
        }
        return 0;
    }
    if (size < 3) return 0;
    const int vibrationType = data[1] % 7, volumeType = data[2] % 7;
    const auto parts = gridlock::fuzz::sections(data + 3, size - 3);
    std::vector<Row> rows;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].size() < 2) continue;
        Row r;
        r.kind = static_cast<signed char>(parts[i][0]);
        r.valueType = static_cast<unsigned char>(parts[i][1]) % 5;
        r.key = std::string(parts[i].substr(2));
        r.value = std::string(parts[i + 1]);
        rows.push_back(std::move(r));
    }
    writeRows(file, rows);

    if (auto opened = Preferences::open(file); !opened)
        broken("the store does not open: " + opened.error());
    for (const Row& r : rows) {
        Preferences::getInt(r.key, -7);
        Preferences::getFloat(r.key, -7.f);
        const std::string text = Preferences::getString(r.key, "default");
        Preferences::has(r.key);
        // The last row with a key is the one stored.
        const Row* last = &r;
        for (const Row& later : rows)
            if (later.key == r.key) last = &later;
        if (last == &r && r.kind == 3 && r.valueType == 2 && text != r.value)
            broken("a stored text reads back changed");
    }
    readThroughSettings(vibrationType, volumeType);
    Preferences::close();
    return 0;
}

/*
 * Builds an AudioSettings from a JSON file in the assets folder. Load reads and parses the text,
 * looks up one record object at a time, and passes it with a field name to the reader, which turns
 * it into a clip or a length. A record that is absent travels on as a null pointer, so its fields
 * take their fallback values without a further report each. Past the root check nothing returns
 * null: Load then hands back a settings object, with gaps where fields were bad.
 */
#include "framework/audio/audio_settings.h"

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/io/files.h"

namespace Kestrel {

namespace {

using nlohmann::json;

// Keeps the assets folder and the file name so that every report can name the file. The lookups
// are const and hold nothing between calls, so fields may be read in any order.
class Reader {
  public:
    Reader(std::filesystem::path assets, std::string file)
        : assets_(std::move(assets)), file_(std::move(file)) {}

    void report(const std::string& field, const std::string& reason) const {
        // An empty field drops the middle part: a problem with the whole file reads "file:
        // reason", one with a field "file: sounds.hornShort: reason".
        gridlock::Log::error("[AudioController]: " + file_ + (field.empty() ? "" : ": " + field) +
                             ": " + reason);
    }

    // The record's object, or null (reported) when it is missing or not an object.
    const json* record(const json& root, const char* name) const {
        // This test has to come before the indexing below: on a const json, operator[] with an
        // absent key is undefined behaviour, not an insertion.
        if (!root.contains(name)) {
            report(name, "is missing; its clips stay empty");
            return nullptr;
        }
        if (!root[name].is_object()) {
            report(name, "must be an object of fields; its clips stay empty");
            return nullptr;
        }
        // The pointer leads into root, so root must outlive it and stay unmodified; Load keeps
        // root as a local until it returns.
        return &root[name];
    }

    // Gives null when the field holds no usable name, a silent clip carrying the path when the
    // name is acceptable but the file is absent or fails to load, and the loaded clip otherwise.
    AudioSettings::Clip clip(const json* record, const std::string& recordName,
                             const char* name) const {
        const std::string field = recordName + "." + name;
        // The missing record was reported once by record(), so its fields stay quiet.
        if (!record) return nullptr;
        if (!record->contains(name)) {
            report(field, "is missing; this clip stays empty");
            return nullptr;
        }
        const json& value = (*record)[name];
        if (value.is_null()) return nullptr;  // authored as no clip
        if (!value.is_string()) {
            report(field, "must name a WAV file in the assets folder; this clip stays empty");
            return nullptr;
        }
        const std::filesystem::path relative(value.get<std::string>());
        // The test looks at the written path only. Any ".." part is refused, even in
        // "sounds/../a.wav", which would end up inside the folder. Absolute paths must go because
        // joining one to assets_ with / would discard assets_.
        bool inside = !relative.empty() && relative.is_relative();
        for (const auto& part : relative)
            inside = inside && part != "..";
        if (!inside) {
            report(field, "\"" + relative.string() +
                              "\" is not a path inside the assets folder; this clip stays empty");
            return nullptr;
        }
        const std::filesystem::path path = assets_ / relative;
        // With an error code, a failed file query answers false instead of throwing, and so ends
        // in the branch for a missing file.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) {
            report(field, relative.string() + " is missing; this clip stays silent");
            return gridlock::AudioClip::silent(path.string());
        }
        gridlock::Result<gridlock::AudioClip::Ptr> loaded = gridlock::AudioClip::load(path);
        if (!loaded) {
            report(field, loaded.error() + "; this clip stays silent");
            return gridlock::AudioClip::silent(path.string());
        }
        return loaded.value();
    }

    // Returns the length in milliseconds, or 0 for any refused value: 300 and 10000 pass, while
    // 10001, -1, 2.5 and "30" are reported and become 0.
    int length(const json* record, const char* name) const {
        const std::string field = std::string("vibrations.") + name;
        if (!record) return 0;
        if (!record->contains(name)) {
            report(field, "is missing; no vibration of this length");
            return 0;
        }
        const json& value = (*record)[name];
        // The type test comes first because get() throws on a string. Comparing as long long lets
        // a number too big for int, such as 5000000000, be refused before the narrowing to int.
        if (!value.is_number_integer() || value.get<long long>() < 0 ||
            value.get<long long>() > AudioSettings::kMaxVibration) {
            report(field, "must be whole milliseconds from 0 to " +
                              std::to_string(AudioSettings::kMaxVibration) +
                              "; no vibration of this length");
            return 0;
        }
        return value.get<int>();
    }

  private:
    std::filesystem::path assets_;
    std::string file_;
};

}  // namespace

std::shared_ptr<AudioSettings> AudioSettings::Load(const std::filesystem::path& assets,
                                                   const std::string& file) {
    Reader reader(assets, file);
    gridlock::Result<std::string> text = gridlock::Files::readAll(assets / file);
    if (!text) {
        reader.report("", text.error());
        return nullptr;
    }
    // The last argument turns exceptions off, so malformed text comes back as a discarded value
    // that the next line tests.
    json root = json::parse(text.value(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        reader.report("", "not a JSON object");
        return nullptr;
    }
    auto settings = std::make_shared<AudioSettings>();
    const json* music = reader.record(root, "music");
    settings->music.gameMusic = reader.clip(music, "music", "gameMusic");
    const json* sounds = reader.record(root, "sounds");
    Sounds& s = settings->sounds;
    s.buttonSound = reader.clip(sounds, "sounds", "buttonSound");
    s.finishAudioClip = reader.clip(sounds, "sounds", "finishAudioClip");
    s.obstacleHitAudioClip = reader.clip(sounds, "sounds", "obstacleHitAudioClip");
    s.drivingAwayAudioClip = reader.clip(sounds, "sounds", "drivingAwayAudioClip");
    s.finalCoinCollectClip = reader.clip(sounds, "sounds", "finalCoinCollectClip");
    s.bounceSpawnAudioClip = reader.clip(sounds, "sounds", "bounceSpawnAudioClip");
    s.bounceHideAudioClip = reader.clip(sounds, "sounds", "bounceHideAudioClip");
    s.hornShort = reader.clip(sounds, "sounds", "hornShort");
    const json* vibrations = reader.record(root, "vibrations");
    settings->vibrations.shortVibration = reader.length(vibrations, "shortVibration");
    settings->vibrations.longVibration = reader.length(vibrations, "longVibration");
    return settings;
}

}  // namespace Kestrel

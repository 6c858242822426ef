#pragma once
// The authored audio settings asset: the game's clips by record and field, and the two
// vibration lengths. Read from a JSON file that names each clip by its WAV file:
//     {"music": {"gameMusic": "sounds/music_calm_loop.wav"},
//      "sounds": {"buttonSound": "sounds/button_click.wav", ...},
//      "vibrations": {"shortVibration": 30, "longVibration": 300}}
// A bad field never stops the game: it is reported (the file, the field, what was wrong) and
// that clip stays silent (an unreadable file) or empty (a field left out), that length 0.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/audio/audio_clip.h"

namespace Kestrel {

class AudioSettings {
  public:
    using Clip = gridlock::AudioClip::Ptr;  // null: the field holds no clip

    struct Music {
        Clip gameMusic;
    };
    struct Sounds {
        Clip buttonSound;
        Clip finishAudioClip;
        Clip obstacleHitAudioClip;
        Clip drivingAwayAudioClip;
        Clip finalCoinCollectClip;
        Clip bounceSpawnAudioClip;
        Clip bounceHideAudioClip;
        Clip hornShort;
    };
    struct Vibrations {
        int shortVibration = 0;  // milliseconds
        int longVibration = 0;
    };

    static constexpr int kMaxVibration = 10000;  // milliseconds; longer is a typo

    Music music;
    Sounds sounds;
    Vibrations vibrations;

    const Music& GetMusic() const { return music; }
    const Sounds& GetSounds() const { return sounds; }
    const Vibrations& GetVibrations() const { return vibrations; }

    // Reads `file` (a path inside `assets`) and the clips it names. Null, with an error line,
    // when the file cannot be read or is not a JSON object.
    static std::shared_ptr<AudioSettings> Load(const std::filesystem::path& assets,
                                               const std::string& file);
};

}  // namespace Kestrel

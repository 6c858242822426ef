/*
 * Holds the one table that both commands walk and turns an entry into samples: its recipe renders
 * a floating-point buffer, which is scaled to the entry's peak and then rounded to 16 bits.
 */
#include "sound_catalogue.h"

namespace Kestrel::sounds {

const std::vector<Sound>& soundCatalogue() {
    // Peaks: the frequent, overlapping cues (coins, pop-ins, shrinks) lowest; single events
    // (the chime, a thud) highest.
    static const std::vector<Sound> all = {
        {"button_click.wav", "sounds.buttonSound", false, 1, kCueRate, -6.0, makeButtonClick},
        {"finish_chime.wav", "sounds.finishAudioClip", false, 1, kCueRate, -4.0, makeFinishChime},
        {"obstacle_thud.wav", "sounds.obstacleHitAudioClip", false, 1, kCueRate, -3.0,
         makeObstacleThud},
        {"engine_pull_away.wav", "sounds.drivingAwayAudioClip", false, 1, kCueRate, -6.0,
         makeEnginePullAway},
        {"coin_ting.wav", "sounds.finalCoinCollectClip", false, 1, kCueRate, -12.0, makeCoinTing},
        {"pop_in.wav", "sounds.bounceSpawnAudioClip", false, 1, kCueRate, -9.0, makePopIn},
        {"shrink_away.wav", "sounds.bounceHideAudioClip", false, 1, kCueRate, -9.0, makeShrinkAway},
        {"horn_short.wav", "sounds.hornShort", false, 1, kCueRate, -6.0, makeShortHorn},
        {"music_calm_loop.wav", "music.gameMusic", true, 2, kMusicRate, -16.0, makeCalmMusicLoop},
    };
    return all;
}

// The entry's rate and channels are not applied here. They must match the buffer its recipe
// builds, because generateCommand writes the WAV header from the entry; make is called unchecked,
// so it must be set.
std::vector<std::int16_t> renderSound(const Sound& sound) {
    Buffer buffer = sound.make();
    normalise(buffer, sound.peakDb);
    return toPcm16(buffer);
}

}  // namespace Kestrel::sounds

#include "sound_catalogue.h"

namespace Kestrel::sounds {

const std::vector<Sound>& soundCatalogue() {
    static const std::vector<Sound> all = {
        {"button_click.wav", "sounds.buttonSound", false, 1, kCueRate, makeButtonClick},
        {"finish_chime.wav", "sounds.finishAudioClip", false, 1, kCueRate, makeFinishChime},
        {"obstacle_thud.wav", "sounds.obstacleHitAudioClip", false, 1, kCueRate, makeObstacleThud},
        {"engine_pull_away.wav", "sounds.drivingAwayAudioClip", false, 1, kCueRate,
         makeEnginePullAway},
        {"coin_ting.wav", "sounds.finalCoinCollectClip", false, 1, kCueRate, makeCoinTing},
        {"pop_in.wav", "sounds.bounceSpawnAudioClip", false, 1, kCueRate, makePopIn},
        {"shrink_away.wav", "sounds.bounceHideAudioClip", false, 1, kCueRate, makeShrinkAway},
        {"horn_short.wav", "sounds.hornShort", false, 1, kCueRate, makeShortHorn},
        {"music_calm_loop.wav", "music.gameMusic", true, 2, kMusicRate, makeCalmMusicLoop},
    };
    return all;
}

std::vector<std::int16_t> renderSound(const Sound& sound) {
    Buffer buffer = sound.make();
    normalise(buffer, sound.music ? kMusicPeakDb : kCuePeakDb);
    return toPcm16(buffer);
}

}  // namespace Kestrel::sounds

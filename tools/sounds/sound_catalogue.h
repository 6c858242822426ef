#pragma once
// Every clip the game ships from this tool: its file, what it is for, its format, its peak
// and how it is made. The peaks balance the cues against each other and leave the mix room
// for the ones that overlap (a shower of coins, a board popping in); the music sits well
// below them all.

#include <string>
#include <vector>

#include "synth.h"

namespace Kestrel::sounds {

inline constexpr int kCueRate = 48000;
inline constexpr int kMusicRate = 32000;  // a calm, soft loop needs no more, and stays small
inline constexpr double kMinMusicSeconds = 30.0;

struct Sound {
    std::string file;   // name inside the sounds folder
    std::string field;  // the audio settings field that plays it
    bool music = false;
    int channels = 1;
    int rate = kCueRate;
    double peakDb = -6.0;  // the largest sample, in dBFS
    Buffer (*make)() = nullptr;
};

const std::vector<Sound>& soundCatalogue();

// The clip as written: made, normalised to its peak, rounded to 16 bits, interleaved in
// the sound's channels at its rate.
std::vector<std::int16_t> renderSound(const Sound& sound);

// The recipes, one per sound.
Buffer makeButtonClick();
Buffer makeFinishChime();
Buffer makeObstacleThud();
Buffer makeEnginePullAway();
Buffer makeCoinTing();
Buffer makePopIn();
Buffer makeShrinkAway();
Buffer makeShortHorn();
Buffer makeCalmMusicLoop();

}  // namespace Kestrel::sounds

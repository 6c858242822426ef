#pragma once
// SEAM: the one way start-up reaches the audio controller, which is not built yet. When it
// is, these three calls become AudioController::Init(settings, start-up object),
// AudioController::PlayRandomMusic() and AudioController::CreateAudioListener().
//
// What they do until then: Create only remembers the start-up object (there is no controller
// to create and no music list to play from, so PlayRandomMusic has nothing to play), and
// CreateAudioListener gives the start-up object the scene's audio listener when there is none.
// None of them logs.

#include <string>

namespace Kestrel {

class Initialiser;

namespace AudioControllerSeam {

// audioSettings: the authored audio settings asset, a path under the asset folder ("" when
// none is authored yet).
void Create(Initialiser& initialiser, const std::string& audioSettings);
void PlayRandomMusic();
void CreateAudioListener();

}  // namespace AudioControllerSeam

}  // namespace Kestrel

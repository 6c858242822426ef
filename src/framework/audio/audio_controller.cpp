/*
 * Hands out audio players, keeps track of which are in use and carries the volume and vibration
 * settings to them. A play call takes an idle player from the pool, resets it, gives it the clip,
 * starts it and lists it as active sound or music; the stop, release and volume calls find it
 * through those lists. Custom players bypass the pool: they move between a spare list and a list
 * of cases held by their users. The lists belong to the single instance, which is looked up anew
 * in each call because it is dropped once its scene object is gone.
 */
#include "framework/audio/audio_controller.h"

#include <algorithm>

#include "framework/settings/prefs_settings.h"
#include "platform/core/engine.h"
#include "platform/core/engine_lifetime.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/ui/signal.h"
#include "tween/tween_case.h"
#include "tween/tween_kinds_audio.h"

namespace Kestrel {

using gridlock::AudioPlayer;
using gridlock::Ref;

// Clips, sound tables and preference copies are class-wide rather than part of the instance, so
// they stay readable after the controller is dropped, until Init replaces them or WipeStatics
// clears them.
std::unique_ptr<AudioController> AudioController::audioController;
bool AudioController::vibrationState = false;
float AudioController::volume = 0.f;
std::vector<gridlock::AudioClip::Ptr> AudioController::musicAudioClips;
AudioSettings::Sounds AudioController::sounds;
AudioSettings::Music AudioController::music;
AudioSettings::Vibrations AudioController::vibrations;
Ref<gridlock::AudioListener> AudioController::audioListener;

namespace {

// Built on first call and kept outside the instance, so listeners can be added before Init and
// stay when a new controller is made.
gridlock::Signal<float>& volumeChanged() {
    static gridlock::Signal<float> signal;
    return signal;
}

gridlock::Signal<bool>& vibrationChanged() {
    static gridlock::Signal<bool> signal;
    return signal;
}

// Compares addresses, so an entry whose player is gone matches nothing; Remove below likewise
// leaves such entries in place.
bool Contains(const std::vector<Ref<AudioPlayer>>& list, const AudioPlayer& player) {
    return std::any_of(list.begin(), list.end(),
                       [&player](const Ref<AudioPlayer>& p) { return p.get() == &player; });
}

void Remove(std::vector<Ref<AudioPlayer>>& list, const AudioPlayer& player) {
    std::erase_if(list, [&player](const Ref<AudioPlayer>& p) { return p.get() == &player; });
}

// Gives the list getters something to refer to while there is no controller.
const std::vector<Ref<AudioPlayer>>& NoPlayers() {
    static const std::vector<Ref<AudioPlayer>> none;
    return none;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// [set-up]

AudioController* AudioController::Instance() {
    // The players die with their object: a controller without it is no controller.
    if (audioController && !audioController->targetSceneObject) audioController.reset();
    return audioController.get();
}

bool AudioController::Exists() {
    return Instance() != nullptr;
}

void AudioController::Init(std::shared_ptr<const AudioSettings> settings,
                           gridlock::SceneObject& targetSceneObject) {
    // A second Init is ignored while the first controller's object lives. Once that object is
    // gone, Instance() drops the old controller and Init goes through again.
    if (Instance()) {
        gridlock::Log::info("[Audio Controller]: Module already exists!");
        return;
    }
    if (!settings) {
        gridlock::Log::error(
            "[AudioController]: Audio Settings is NULL! Please assign audio settings scriptable "
            "on Audio Controller script.");
        return;
    }
    audioController.reset(new AudioController());
    // Must come before the players are made: CreateAudioSourceObject goes through Instance(),
    // which discards a controller without an object, and the loop below would then use an empty
    // pointer.
    audioController->targetSceneObject = &targetSceneObject;
    musicAudioClips = {settings->GetMusic().gameMusic};
    music = settings->GetMusic();
    sounds = settings->GetSounds();
    vibrations = settings->GetVibrations();
    for (int i = 0; i < AUDIO_SOURCES_AMOUNT; ++i)
        audioController->audioSources.emplace_back(CreateAudioSourceObject(false));
    // Can follow the player loop because new players take their volume from the preferences, not
    // from this copy.
    vibrationState = PrefsSettings::GetBool(PrefsSettings::Key::Vibration);
    volume = PrefsSettings::GetFloat(PrefsSettings::Key::Volume);
}

// Works without Init. A listener already active is adopted; a new one is made only when there is
// none, on an object kept across loads so that it outlasts a scene change.
void AudioController::CreateAudioListener() {
    if (audioListener) return;
    if (gridlock::AudioListener* existing = gridlock::AudioListener::active()) {
        audioListener = existing;
        return;
    }
    gridlock::SceneObject* object = gridlock::SceneObject::create("[AUDIO LISTENER]");
    object->transform().setPosition(glm::vec3(0.f));
    gridlock::Engine::current().keepAcrossLoads(*object);
    audioListener = object->addComponent<gridlock::AudioListener>();
}

// Returns the first idle player and adds one when all are busy: with the four initial players
// sounding, a fifth is made and stays in the pool. Idle means not playing, so a player that was
// handed out but not yet started can be handed out again by the next call.
AudioPlayer* AudioController::GetAudioSource() {
    AudioController* self = Instance();
    if (!self) return nullptr;
    for (const Ref<AudioPlayer>& player : self->audioSources)
        if (player && !player->playing()) return player.get();
    AudioPlayer* created = CreateAudioSourceObject(false);
    if (created) self->audioSources.emplace_back(created);
    return created;
}

AudioPlayer* AudioController::CreateAudioSourceObject(bool isCustom) {
    (void)isCustom;  // custom and shared players are made alike; only their list differs
    AudioController* self = Instance();
    if (!self) return nullptr;
    // The player is a component of the target object and dies with it, which is why the lists hold
    // references that can become empty. Adding it to a list is left to the caller.
    auto* player = self->targetSceneObject->addComponent<AudioPlayer>();
    SetSourceDefaultSettings(*player, AudioType::Sound);
    return player;
}

// Clears what the last use left on a reused player. It also removes the clip, so a clip has to be
// set after this call.
void AudioController::SetSourceDefaultSettings(AudioPlayer& source, AudioType type) {
    if (type == AudioType::Music) source.setLoop(true);
    if (type == AudioType::Sound) source.setLoop(false);
    source.setClip(nullptr);
    source.setVolume(PrefsSettings::GetFloat(PrefsSettings::Key::Volume));
    source.setPitch(1.f);
    source.setSpatial(false);
}

// ---------------------------------------------------------------------------------------
// [playing]

AudioPlayer* AudioController::Prepare(const gridlock::AudioClip::Ptr& clip, float volumePercentage,
                                      float pitch, AudioType type) {
    if (!clip) gridlock::Log::error("[AudioController]: Audio clip is null");
    AudioPlayer* player = GetAudioSource();
    if (!player) return nullptr;
    // Defaults come first, since they drop the clip and set the master volume that is scaled
    // below. A master volume of 0.5 with a percentage of 0.8 plays at 0.4.
    SetSourceDefaultSettings(*player, type);
    player->setClip(clip);
    player->setVolume(player->volume() * volumePercentage);
    player->setPitch(pitch);
    return player;
}

void AudioController::PlaySound(const gridlock::AudioClip::Ptr& clip, float volumePercentage,
                                float pitch) {
    if (AudioPlayer* player = Prepare(clip, volumePercentage, pitch, AudioType::Sound)) {
        player->play();
        // Being listed lets StopSound, ReleaseSounds and SetVolume reach the player. A sound that
        // ends by itself stays listed until it is stopped or released.
        AddSound(*player);
    }
}

void AudioController::PlayMusic(const gridlock::AudioClip::Ptr& clip, float volumePercentage) {
    if (AudioPlayer* player = Prepare(clip, volumePercentage, 1.f, AudioType::Music)) {
        player->play();
        AddMusic(*player);
    }
}

void AudioController::PlayRandomMusic() {
    // Empty before the first Init and after WipeStatics, when there is nothing to pick from.
    if (musicAudioClips.empty()) return;
    // One clip needs no draw: the game's random sequence stays as it would be without music.
    const int count = static_cast<int>(musicAudioClips.size());
    const int pick = count == 1 ? 0 : gridlock::Random::global().range(0, count);
    PlayMusic(musicAudioClips[static_cast<std::size_t>(pick)], 1.f);
}

std::shared_ptr<AudioCase> AudioController::PlaySmartSound(const gridlock::AudioClip::Ptr& clip,
                                                           float volumePercentage, float pitch) {
    AudioPlayer* player = Prepare(clip, volumePercentage, pitch, AudioType::Sound);
    if (!player) return nullptr;
    // Made as a shared_ptr because OnComplete relies on shared ownership. The caller may drop the
    // handle: the sound plays on, and the active list still knows the player.
    auto audioCase = std::make_shared<AudioCase>(clip, player, AudioType::Sound);
    audioCase->Play();
    AddSound(*player);
    return audioCase;
}

std::shared_ptr<AudioCase> AudioController::PlaySmartMusic(const gridlock::AudioClip::Ptr& clip,
                                                           float volumePercentage, float pitch) {
    AudioPlayer* player = Prepare(clip, volumePercentage, pitch, AudioType::Music);
    if (!player) return nullptr;
    auto audioCase = std::make_shared<AudioCase>(clip, player, AudioType::Music);
    audioCase->Play();
    AddMusic(*player);
    return audioCase;
}

void AudioController::AddSound(AudioPlayer& source) {
    AudioController* self = Instance();
    // The check matters for reused players, which may still be listed from an earlier sound; a
    // second entry would have them handled twice.
    if (self && !Contains(self->activeSounds, source)) self->activeSounds.emplace_back(&source);
}

void AudioController::AddMusic(AudioPlayer& source) {
    AudioController* self = Instance();
    if (self && !Contains(self->activeMusic, source)) self->activeMusic.emplace_back(&source);
}

// ---------------------------------------------------------------------------------------
// [stopping and releasing]

void AudioController::Stop(AudioType type, AudioPlayer& source, float fadeTime) {
    AudioController* self = Instance();
    if (!self) return;
    PlayerList& list = type == AudioType::Sound ? self->activeSounds : self->activeMusic;
    // A player not listed under this type is left alone, so StopSound does nothing to a player
    // that is listed only as music.
    if (!Contains(list, source)) return;
    if (fadeTime == 0.f) {
        source.stop();
        source.setClip(nullptr);
        Remove(list, source);
        return;
    }
    // The fade may outlast the player, so the callback holds a reference it can test. The captured
    // controller pointer is compared with the current instance before it is used. Until the fade
    // ends the player stays in its active list.
    Ref<AudioPlayer> player(&source);
    TweenExtensions::DOVolume(source, 0.f, fadeTime)->OnComplete([player, self, type] {
        // The controller may have gone with its object while the fade ran.
        if (!player || Instance() != self) return;
        Remove(type == AudioType::Sound ? self->activeSounds : self->activeMusic, *player);
        player->stop();
    });
}

void AudioController::StopSound(AudioPlayer& source, float fadeTime) {
    Stop(AudioType::Sound, source, fadeTime);
}

void AudioController::StopMusic(AudioPlayer& source, float fadeTime) {
    Stop(AudioType::Music, source, fadeTime);
}

void AudioController::StopStream(const std::shared_ptr<AudioCase>& audioCase, float fadeTime) {
    if (!audioCase) return;
    // Tested first because custom players are in neither active list: StopSound and StopMusic
    // would ignore them, and they have to go back to the spare list.
    if (auto custom = std::dynamic_pointer_cast<AudioCaseCustom>(audioCase)) {
        ReleaseCustomSource(custom, fadeTime);
        return;
    }
    AudioPlayer* player = audioCase->Source();
    if (!player) return;
    if (audioCase->type == AudioType::Sound)
        StopSound(*player, fadeTime);
    else
        StopMusic(*player, fadeTime);
}

void AudioController::Release(PlayerList& list) {
    // Runs from the back so that erasing an entry does not shift those still to be visited.
    // Entries whose player is gone are erased too, so the list ends up empty. The players
    // themselves remain in the pool for reuse.
    for (std::size_t i = list.size(); i-- > 0;) {
        if (AudioPlayer* player = list[i].get()) {
            player->stop();
            player->setClip(nullptr);
        }
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void AudioController::ReleaseMusic() {
    if (AudioController* self = Instance()) Release(self->activeMusic);
}

void AudioController::ReleaseSounds() {
    if (AudioController* self = Instance()) Release(self->activeSounds);
}

void AudioController::ReleaseCustomStreams() {
    AudioController* self = Instance();
    if (!self) return;
    auto& cases = self->activeCustomSourcesCases;
    for (std::size_t i = cases.size(); i-- > 0;) {
        std::shared_ptr<AudioCaseCustom> audioCase = cases[i];
        // Cases taken without autoRelease keep playing through this call and through
        // ReleaseStreams; they end through ReleaseCustomSource or StopStream.
        if (!audioCase->autoRelease) continue;
        AudioPlayer* player = audioCase->Source();
        if (player) {
            player->stop();
            player->setClip(nullptr);
        }
        cases.erase(cases.begin() + static_cast<std::ptrdiff_t>(i));
        // A player that still exists becomes spare for the next GetCustomSource; one that is gone
        // is simply forgotten.
        if (player) self->customSources.emplace_back(player);
    }
}

void AudioController::ReleaseStreams() {
    ReleaseMusic();
    ReleaseSounds();
    ReleaseCustomStreams();
}

// ---------------------------------------------------------------------------------------
// [custom players]

std::shared_ptr<AudioCaseCustom> AudioController::GetCustomSource(bool autoRelease,
                                                                  AudioType audioType) {
    AudioController* self = Instance();
    if (!self) return nullptr;
    AudioPlayer* player = nullptr;
    // Takes spares from the front and discards those that are gone. With a dead entry followed by
    // two live ones, the first pass drops the dead one, the second takes the next, and one spare
    // remains.
    while (!player && !self->customSources.empty()) {
        player = self->customSources.front().get();
        self->customSources.erase(self->customSources.begin());
    }
    if (!player) player = CreateAudioSourceObject(true);
    if (!player) return nullptr;
    SetSourceDefaultSettings(*player, audioType);
    // Starts without a clip; the holder supplies one through Play with a clip.
    auto audioCase = std::make_shared<AudioCaseCustom>(nullptr, player, audioType, autoRelease);
    // The list shares ownership, so a custom case lives on until it is released, even when the
    // caller drops its handle.
    self->activeCustomSourcesCases.push_back(audioCase);
    return audioCase;
}

void AudioController::ReleaseCustomSource(const std::shared_ptr<AudioCaseCustom>& audioCase,
                                          float fadeTime) {
    AudioController* self = Instance();
    if (!self || !audioCase) return;
    auto& cases = self->activeCustomSourcesCases;
    // A case not listed here has already been released. Going on would put its player into the
    // spare list twice, and two holders could then be given the same one.
    if (std::find(cases.begin(), cases.end(), audioCase) == cases.end()) return;
    AudioPlayer* player = audioCase->Source();
    if (fadeTime == 0.f) {
        if (player) {
            player->stop();
            player->setClip(nullptr);
        }
        std::erase(cases, audioCase);
        if (player) self->customSources.emplace_back(player);
        return;
    }
    // With no player left there is nothing to fade, so the case is dropped at once.
    if (!player) {
        std::erase(cases, audioCase);
        return;
    }
    // Held weakly: during the fade the list above keeps the case alive, and the callback needs it
    // only while it is still listed.
    std::weak_ptr<AudioCaseCustom> held = audioCase;
    TweenExtensions::DOVolume(*player, 0.f, fadeTime)->OnComplete([held] {
        AudioController* owner = Instance();
        std::shared_ptr<AudioCaseCustom> c = held.lock();
        if (!owner || !c) return;
        auto& list = owner->activeCustomSourcesCases;
        // Looked up again because the case may have been released at once, or by a second fade,
        // while this one ran. The check keeps the player from becoming spare twice, and also
        // covers a controller replaced in the meantime.
        if (std::find(list.begin(), list.end(), c) == list.end()) return;
        std::erase(list, c);
        if (AudioPlayer* p = c->Source()) {
            p->stop();
            owner->customSources.emplace_back(p);
        }
    });
}

// ---------------------------------------------------------------------------------------
// [preferences]

void AudioController::SetVolume(float newVolume) {
    // Listeners are told last, when the copy, the preference and the active players already have
    // the new value. Without a controller the players are skipped and the rest still happens.
    volume = newVolume;
    PrefsSettings::SetFloat(PrefsSettings::Key::Volume, newVolume);
    SetVolumeForAudioSources(newVolume);
    volumeChanged().invoke(newVolume);
}

// Reaches active players and held custom ones. Idle and spare players need no update, as they read
// the preference when they are next set up.
void AudioController::SetVolumeForAudioSources(float newVolume) {
    AudioController* self = Instance();
    if (!self) return;
    for (const PlayerList* list : {&self->activeSounds, &self->activeMusic})
        for (const Ref<AudioPlayer>& player : *list)
            if (player) player->setVolume(newVolume);
    for (const auto& audioCase : self->activeCustomSourcesCases)
        if (AudioPlayer* player = audioCase->Source()) player->setVolume(newVolume);
}

void AudioController::SetVibrationState(bool state) {
    vibrationState = state;
    PrefsSettings::SetBool(PrefsSettings::Key::Vibration, state);
    vibrationChanged().invoke(state);
}

// Reads the stored preference, not the class-wide copy, so it does not depend on Init. The small
// offset makes a volume of 0 count as off, while 0.01 gives 0.00995 and counts as on.
bool AudioController::IsAudioModuleEnabled() {
    return PrefsSettings::GetFloat(PrefsSettings::Key::Volume) + (-0.00005f) >= 0.f;
}

bool AudioController::IsVibrationModuleEnabled() {
    return PrefsSettings::GetBool(PrefsSettings::Key::Vibration);
}

// The id returned is what RemoveOnVolumeChanged takes, so the caller has to keep it to
// unsubscribe.
int AudioController::AddOnVolumeChanged(std::function<void(float)> listener) {
    return volumeChanged().add(std::move(listener));
}

void AudioController::RemoveOnVolumeChanged(int id) {
    volumeChanged().remove(id);
}

int AudioController::AddOnVibrationChanged(std::function<void(bool)> listener) {
    return vibrationChanged().add(std::move(listener));
}

void AudioController::RemoveOnVibrationChanged(int id) {
    vibrationChanged().remove(id);
}

const std::vector<Ref<AudioPlayer>>& AudioController::AudioSources() {
    // Instance() runs first and may drop a dead controller, which makes the direct access after it
    // valid. The reference returned goes with the controller and should not be kept.
    return Instance() ? audioController->audioSources : NoPlayers();
}

const std::vector<Ref<AudioPlayer>>& AudioController::ActiveSounds() {
    return Instance() ? audioController->activeSounds : NoPlayers();
}

const std::vector<Ref<AudioPlayer>>& AudioController::ActiveMusic() {
    return Instance() ? audioController->activeMusic : NoPlayers();
}

// Puts the class-wide values back to their initial state and drops the listeners. Stored
// preferences are untouched, so the next Init reads them again. Fades still running find a
// different instance, or none, and leave the lists alone.
void AudioController::WipeStatics() {
    audioController.reset();
    vibrationState = false;
    volume = 0.f;
    musicAudioClips.clear();
    sounds = {};
    music = {};
    vibrations = {};
    audioListener.reset();
    volumeChanged().clear();
    vibrationChanged().clear();
}

namespace {
// The class-wide state goes with the engine that held it.
const gridlock::EngineLifetime::Wipe wipeWithTheEngine([] { AudioController::WipeStatics(); });
}  // namespace

}  // namespace Kestrel

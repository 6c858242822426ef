#pragma once
// Plays one clip at a time on its object: volume, pitch, loop, play/stop/pause. Players are
// 2D by default (the same loudness wherever they are); a spatial player is placed at its
// object and heard from the listener's point of view (mono clips only: stereo clips always
// play as they are).
// Settings made before a device is open, or while none is, are kept and applied when the
// player first plays on a device.

#include <cstdint>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace gridlock {

class AudioDevice;

class AudioPlayer : public Component {
  public:
    // A pitch of 0 would hold a sound forever; the top keeps a stray value sensible.
    static constexpr float kMinPitch = 0.01f;
    static constexpr float kMaxPitch = 16.f;

    AudioPlayer() = default;
    ~AudioPlayer() override;

    // Null means no clip. Changing the clip stops what is playing.
    void setClip(AudioClip::Ptr clip);
    const AudioClip::Ptr& clip() const { return clip_; }

    float volume() const { return volume_; }
    void setVolume(float volume);  // clamped to 0..1
    float pitch() const { return pitch_; }
    void setPitch(float pitch);  // clamped to kMinPitch..kMaxPitch; 2 is an octave up
    bool loop() const { return loop_; }
    void setLoop(bool loop);
    bool spatial() const { return spatial_; }
    void setSpatial(bool spatial);

    // From the start, also when paused. Without a clip, or with a silent one, it ends at once.
    // Ignored (with a warning) while the object is inactive or the player disabled.
    void play();
    void stop();
    void pause();
    void resume();  // continues after pause(); does nothing otherwise
    bool playing() const;
    bool paused() const;

  protected:
    void onDisabled() override;
    void onLateFrame() override;

  private:
    friend class AudioDevice;

    bool ensureSource();
    void releaseSource();
    void applyClip();
    void applySpatial();
    void applyPlacement();
    int sourceState() const;

    AudioClip::Ptr clip_;
    float volume_ = 1.f;
    float pitch_ = 1.f;
    bool loop_ = false;
    bool spatial_ = false;
    unsigned source_ = 0;
    AudioDevice* device_ = nullptr;  // the device source_ belongs to
    std::uint64_t placedVersion_ = 0;
};

}  // namespace gridlock

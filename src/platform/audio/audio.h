#pragma once
// Sound: clips, players, the listener and the output device.

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_player.h"

#pragma once
// Registers the audio components with the type registry (AudioSource). Call once at start-up;
// repeated calls are harmless. Sounds are an asset kind: see RegisterSoundKind in SoundSynth.h.

namespace eng {

void RegisterAudioTypes();

}  // namespace eng

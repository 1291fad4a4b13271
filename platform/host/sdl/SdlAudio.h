#pragma once

#include <memory>
#include <string>

#include "fl/Sound.h"

namespace fl {

// Sound through SDL_mixer: 44100 Hz, 16-bit stereo, a 256-frame device
// buffer for a short delay from play to sound. Sounds are decoded once, at
// load; every play starts a new voice, and voices overlap.
class SdlAudio {
 public:
  // Opens the sound device; throws an error saying so when there is none.
  SdlAudio();
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  std::shared_ptr<const SoundData> load(const std::string& path, const std::string& name);
  void play(const Sound& sound, double startTime, int loops, const SoundTransform& transform);
};

}  // namespace fl

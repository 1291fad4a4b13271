#include "SdlAudio.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "SdlResources.h"
#include "fl/Error.h"

namespace fl {

namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kBufferFrames = 256;

// A decoded sound, and its tails for plays that start into it; a tail
// shares the samples of the whole sound.
struct MixerSound : SoundData {
  explicit MixerSound(ChunkHandle whole) : whole(std::move(whole)) {}

  Mix_Chunk* from(Uint32 byteOffset) const {
    if (byteOffset == 0) return whole.get();
    if (byteOffset >= whole->alen) return nullptr;
    auto& tail = tails[byteOffset];
    if (!tail) tail.reset(Mix_QuickLoad_RAW(whole->abuf + byteOffset, whole->alen - byteOffset));
    return tail.get();
  }

  ChunkHandle whole;
  mutable std::map<Uint32, ChunkHandle> tails;
};

// The byte offset of `milliseconds` into a sound in the device's format.
Uint32 byteOffsetOf(double milliseconds) {
  int frequency = 0;
  int channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  auto frames = static_cast<Uint32>(std::max(0.0, std::floor(milliseconds * frequency / 1000)));
  return frames * channels * (SDL_AUDIO_BITSIZE(format) / 8);
}

// A channel that plays nothing; more channels when all are busy.
int freeChannel() {
  int channel = Mix_GroupAvailable(-1);
  if (channel >= 0) return channel;
  int count = Mix_AllocateChannels(-1);
  Mix_AllocateChannels(count * 2);
  return count;
}

// Pan -1 is left only, 1 right only; 0 leaves both sides at full volume.
void setPan(int channel, double pan) {
  pan = std::clamp(pan, -1.0, 1.0);
  auto side = [](double level) { return static_cast<Uint8>(std::lround(255 * level)); };
  Mix_SetPanning(channel, side(pan > 0 ? 1 - pan : 1), side(pan < 0 ? 1 + pan : 1));
}

}  // namespace

SdlAudio::SdlAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
      Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kChannels, kBufferFrames) != 0)
    throw Error(std::string("no sound device could be opened (") + SDL_GetError() +
                "). A session needs its sounds; to run silently, set the environment variable "
                "SDL_AUDIODRIVER=dummy.");
}

SdlAudio::~SdlAudio() {
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<const SoundData> SdlAudio::load(const std::string& path, const std::string& name) {
  ChunkHandle chunk(Mix_LoadWAV(path.c_str()));
  if (!chunk) throw Error("sound \"" + name + "\" could not be loaded from " + path + ": " + Mix_GetError());
  return std::make_shared<MixerSound>(std::move(chunk));
}

void SdlAudio::play(const Sound& sound, double startTime, int loops, const SoundTransform& transform) {
  auto* data = dynamic_cast<const MixerSound*>(sound.data());
  if (!data) throw Error("sound \"" + sound.name() + "\" was not loaded by the SDL host");
  Mix_Chunk* chunk = data->from(byteOffsetOf(startTime));
  if (!chunk) return;
  int channel = freeChannel();
  Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(transform.volume, 0.0, 1.0) * MIX_MAX_VOLUME)));
  setPan(channel, transform.pan);
  if (Mix_PlayChannel(channel, chunk, std::max(0, loops)) < 0)
    throw Error("sound \"" + sound.name() + "\" could not be played: " + Mix_GetError());
}

}  // namespace fl

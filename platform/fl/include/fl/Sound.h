#pragma once

#include <memory>
#include <string>

namespace fl {

struct SoundTransform {
  explicit SoundTransform(double volume = 1, double pan = 0) : volume(volume), pan(pan) {}
  double volume;
  double pan;
};

// Decoded samples of a sound, in the form the host plays them.
class SoundData {
 public:
  virtual ~SoundData() = default;
};

class Sound {
 public:
  Sound(std::string name, std::shared_ptr<const SoundData> data) : name_(std::move(name)), data_(std::move(data)) {}

  // Starts a new voice at once, `startTime` ms into the sound, played
  // 1 + `loops` times; voices overlap and nothing stops them.
  void play(double startTime = 0, int loops = 0, const SoundTransform& transform = SoundTransform()) const;

  const std::string& name() const { return name_; }
  const SoundData* data() const { return data_.get(); }

 private:
  std::string name_;
  std::shared_ptr<const SoundData> data_;
};

}  // namespace fl

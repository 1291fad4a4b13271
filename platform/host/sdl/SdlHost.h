#pragma once

#include <memory>

#include "fl/Host.h"

namespace fl {

// The real host: an SDL window with its renderer, SDL_ttf text, SDL_mixer
// sound and librsvg pictures. Its event loop dispatches each key event as it
// arrives, fires delayed calls within a millisecond of their deadlines and
// draws frames on a fixed grid at the window's frame rate, without busy waiting.
class SdlHost : public Host {
 public:
  SdlHost();
  ~SdlHost() override;

  int64_t nowMicros() override;
  TextMeasure& textMeasure() override;
  void openWindow(Window& window) override;
  int run(Application& application) override;
  std::optional<int> pendingTerminationSignal() override;
  std::shared_ptr<const SoundData> loadSound(const std::string& path, const std::string& name) override;
  void playSound(const Sound& sound, double startTime, int loops, const SoundTransform& transform) override;
  void preparePicture(const std::shared_ptr<const SVG>& picture, int width, int height) override;
  void setMouseVisible(bool visible) override;
  void showMessageBox(const std::string& caption, const std::string& text) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace fl

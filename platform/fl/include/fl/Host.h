#pragma once

#include <memory>
#include <optional>
#include <string>

#include "fl/Clock.h"
#include "fl/Sound.h"
#include "fl/TextMeasure.h"

namespace fl {

class Application;
class SVG;
class Window;

// What the framework needs from the machine it runs on: a clock, a window
// with its event loop, text measured as it is drawn, sound, the pointer and
// a message box. The SDL host is the real one; the test host drives
// everything from a test.
class Host : public Clock {
 public:
  virtual ~Host() = default;

  // The host in use, set by the process entry or by a test; its clock and
  // its text measure become the current ones.
  static Host& current();
  static void setCurrent(Host* host);

  virtual TextMeasure& textMeasure() = 0;

  // Creates the window that `window` describes and sizes its stage.
  virtual void openWindow(Window& window) = 0;
  // Runs the event loop until the application ends; returns its exit code.
  virtual int run(Application& application) = 0;
  // A termination signal that came since the event loop started and did not
  // end it (the loop was busy with what then failed, or had ended): the
  // process entry ends the program with it. None where the host catches none.
  virtual std::optional<int> pendingTerminationSignal() { return std::nullopt; }

  // Decodes a WAV file; throws when it is missing or not a sound.
  virtual std::shared_ptr<const SoundData> loadSound(const std::string& path, const std::string& name) = 0;
  virtual void playSound(const Sound& sound, double startTime, int loops, const SoundTransform& transform) = 0;

  // Draws `picture` at width x height pixels into the renderer's cache now,
  // ahead of its first showing at that size.
  virtual void preparePicture(const std::shared_ptr<const SVG>& picture, int width, int height) = 0;

  virtual void setMouseVisible(bool visible) = 0;
  // Shows a message box and waits until it is closed (where there is a display).
  virtual void showMessageBox(const std::string& caption, const std::string& text) = 0;
};

// The host of a desktop program: a real window, sound and clock. The host
// library that the program links provides it.
std::unique_ptr<Host> createDesktopHost();

}  // namespace fl

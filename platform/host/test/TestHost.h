#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fl/Host.h"

namespace fl {

class Stage;

// The test host's text measure, which a test can reckon with: each
// character is half the font size wide and a line is as high as the font
// size (12 where the format sets none).
class FixedTextMeasure : public TextMeasure {
 public:
  double width(const std::string& text, const TextFormat& format) override;
  double lineHeight(const TextFormat& format) override;
};

// A host for tests: a virtual millisecond clock that the test moves, frames
// and key and focus events sent by the test, a log of the sounds played, and
// the exit code recorded instead of ending the process. Making one resets the
// framework's global state (timers, asset libraries, fonts) and makes it the
// current host.
class TestHost : public Host {
 public:
  struct PlayedSound {
    std::string name;
    double volume;
    int atMilliseconds;
  };
  struct PreparedPicture {
    std::string name;
    int width;
    int height;
    bool operator==(const PreparedPicture&) const = default;
  };

  explicit TestHost(int screenWidth = 1920, int screenHeight = 1080);
  ~TestHost() override;

  // Host
  int64_t nowMicros() override { return nowMicros_; }
  TextMeasure& textMeasure() override { return textMeasure_; }
  void openWindow(Window& window) override;
  int run(Application& application) override;
  std::shared_ptr<const SoundData> loadSound(const std::string& path, const std::string& name) override;
  void playSound(const Sound& sound, double startTime, int loops, const SoundTransform& transform) override;
  void preparePicture(const std::shared_ptr<const SVG>& picture, int width, int height) override;
  void setMouseVisible(bool visible) override { mouseVisible = visible; }
  void showMessageBox(const std::string& caption, const std::string& text) override;
  std::optional<int> pendingTerminationSignal() override { return pendingSignal; }

  // The stage of the window opened last, or one of the screen's size.
  Stage& stage();
  int nowMilliseconds() const { return static_cast<int>(nowMicros_ / 1000); }

  // Driving the application. Once it has exited, nothing more is delivered.
  // Moves the clock on, firing each delayed call at its deadline.
  void advance(int milliseconds);
  // One drawn frame: "enterFrame" on the display list, then the calls that
  // the frame steps scheduled with no delay, as before a frame is drawn.
  void frame();
  // Input as a window gives it, by the stage's input rules (Stage::keyDown
  // and the others): a key press, and the same key held down (an auto-repeat);
  // the window losing and gaining the keyboard focus; a click, and typing
  // into the input field that has the focus.
  void key(int keyCode);
  void keyRepeat(int keyCode);
  void loseFocus();
  void gainFocus();
  void click(double x, double y);
  void type(const std::string& text);

  bool ended() const { return exitCode.has_value(); }

  // Runs inside the event loop of Application::exec; its result is the
  // loop's exit code. Without it the loop ends at once with 0.
  std::function<int(Application&)> onRun;

  std::vector<PlayedSound> sounds;
  std::vector<PreparedPicture> preparedPictures;
  std::vector<int> firedCallTimes;  // milliseconds at which delayed calls fired
  std::optional<int> exitCode;
  bool mouseVisible = true;
  std::vector<std::pair<std::string, std::string>> messageBoxes;
  // The termination signal that the host says is pending; none unless a test
  // sets one.
  std::optional<int> pendingSignal;

 private:
  void deliver(const std::function<void()>& event);
  void fireDueCalls();

  int screenWidth_;
  int screenHeight_;
  int64_t nowMicros_ = 0;
  FixedTextMeasure textMeasure_;
  std::shared_ptr<Stage> stage_;
};

}  // namespace fl

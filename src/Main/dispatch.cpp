// The frame and key dispatch, the pause and the program's exit. Every test
// reads currentState afresh, so a state set by one step is served by a later
// step in the same frame or key press.
#include <algorithm>
#include <cmath>
#include <optional>

#include "Main.h"
#include "fl/Keyboard.h"
#include "fl/Stage.h"
#include "fl/System.h"

double Main::now() {
  int milliseconds = fl::System::getTimer();
  return milliseconds > 0 ? milliseconds / 1000.0 : 0;
}

namespace {

// The timing text that the pause key shows until the next frame shows the
// locale's pause text.
const std::string kPauseKeyText = "Paused";

// `seconds` in whole microseconds, as a difference from a time passed that
// is compared with it: NaN is none, and values beyond a century are taken as
// a century, where no bound of a session lies.
std::optional<int64_t> wholeMicroseconds(double seconds) {
  constexpr double kCentury = 100.0 * 365 * 24 * 3600;
  if (std::isnan(seconds)) return std::nullopt;
  return std::llround(std::clamp(seconds, -kCentury, kCentury) * 1e6);
}

}  // namespace

int64_t Main::millisecondsSince(double since) { return std::llround((now() - since) * 1000); }

bool Main::passedAtLeast(double since, double seconds) {
  auto bound = wholeMicroseconds(seconds);
  return bound && millisecondsSince(since) * 1000 >= *bound;
}

bool Main::passedMoreThan(double since, double seconds) {
  auto bound = wholeMicroseconds(seconds);
  return bound && millisecondsSince(since) * 1000 > *bound;
}

fl::Stage& Main::theStage() const {
  fl::Stage* onStage = stage();
  if (!onStage) throw fl::Error("the task object is not on the stage");
  return *onStage;
}

void Main::everyFrame(fl::Event&) {
  if (currentState == State::Paused) {
    pauseStep();
  } else {
    if (currentState == State::ConfigScreen) configScreenFrame();
    if (currentState == State::VolumeTest) volumeTestFrame();
    if (currentState == State::PowerScreen) powerScreenFrame();
    if (currentState == State::Instructions) fingerCheckFrame();
    if (currentState == State::PhaseScreen) phaseScreenFrame();
  }
  if (currentState == State::TRInitialize) trialStartStep();
  if (currentState == State::TRWait) trialStep();
  if (currentState == State::InitialWait) countdownStep();
  if (currentState == State::StimulusInit) rapidResponseStep();
  if (currentState == State::StimulusWait && penaltyFlag) penaltyStep();
  if (currentState == State::Rest) restFrame();
  if (currentState == State::MyProgress && !myProgressFlag) progressChartFrame();
  if (currentState == State::Exiting) closingFrame();
}

// Shows the locale's pause text in place of the fixed one that the pause key
// wrote; start-up made sure that the table has it.
void Main::pauseStep() {
  if (timingMessageField->text() != locale.pausedMessage.value()) showTimingText(locale.pausedMessage.value());
}

bool Main::isPauseKey(int keyCode) { return keyCode == fl::Keyboard::CAPS_LOCK || keyCode == fl::Keyboard::BACKSPACE; }

// The configuration screen never pauses: there Backspace edits the field.
void Main::onKeyDown(fl::KeyboardEvent& event) {
  int k = event.keyCode;
  if (isPauseKey(k) && currentState != State::ConfigScreen) {
    if (currentState != State::Paused) {
      resumeState = currentState;
      currentState = State::Paused;
      showTimingText(kPauseKeyText);
    } else {
      currentState = resumeState;
      showTimingText("");
    }
  }
  if (currentState == State::Paused) return;
  if (currentState == State::ConfigScreen) configScreenKey(k);
  if (currentState == State::VolumeTest) volumeTestKey(k);
  if (currentState == State::PowerScreen) powerScreenKey(k);
  if (currentState == State::Instructions) fingerCheckKey(k);
  if (currentState == State::PhaseScreen) phaseScreenKey(k);
  if (currentState == State::StimulusWait || (currentState == State::TRWait && responseNumber == 0)) responseStep(k);
  if (currentState == State::MyProgress) progressChartKey(k);
  if (currentState == State::Rest && block == totalBlocks && !finalBlockButtonPress) lastRestKey(k);
}

void Main::onDeactivate(fl::Event&) {
  if (currentState == State::Paused || currentState == State::ConfigScreen) return;
  resumeState = currentState;
  currentState = State::Paused;
}

// Ends a pause, whether focus or the pause key began it, and takes its text
// off the screen, so that no pause text stays while trials run.
void Main::onActivate(fl::Event&) {
  if (currentState == State::ConfigScreen) return;
  if (currentState == State::Paused) takeOffPauseText();
  currentState = resumeState;
}

void Main::takeOffPauseText() {
  const std::string& shown = timingMessageField->text();
  if (shown == kPauseKeyText || shown == locale.pausedMessage.value())
    showTimingText("");
}

void Main::closeProgram() { fl::System::exit(0); }

// The pause by key and by loss of focus, and the exit.
#include <gtest/gtest.h>

#include "Main.h"
#include "fl/Keyboard.h"
#include "fl/Timer.h"
#include "support/TaskHarness.h"

namespace {

// Like CriterionRun, the TaskRun is declared first so that it is built before the reference into
// it.
struct Started {
  TaskRun run;
  Main& task;
  Started() : task(startOnPowerScreen(run)) {}
  static Main& startOnPowerScreen(TaskRun& run) {
    run.folder.saveConfiguration();
    return run.start();
  }
};

}  // namespace

// Each key both pauses and resumes: the loop pauses with one key and resumes with the other.
// "Paused" shows at once, and the first paused frame replaces it with the locale's paused message.
TEST(Pause, EitherPauseKeyPausesAndResumesTheState) {
  for (int key : {fl::Keyboard::CAPS_LOCK, fl::Keyboard::BACKSPACE}) {
    Started started;
    Main& task = started.task;
    task.currentState = State::StimulusWait;
    started.run.host.key(key);
    EXPECT_EQ(task.currentState, State::Paused);
    EXPECT_EQ(task.resumeState, State::StimulusWait);
    EXPECT_EQ(task.timingMessageField->text(), "Paused") << "until the next frame";
    started.run.host.frame();
    EXPECT_EQ(task.timingMessageField->text(), *task.locale.pausedMessage);
    started.run.host.key(key == fl::Keyboard::CAPS_LOCK ? fl::Keyboard::BACKSPACE : fl::Keyboard::CAPS_LOCK);
    EXPECT_EQ(task.currentState, State::StimulusWait);
    EXPECT_EQ(task.timingMessageField->text(), "");
  }
}

TEST(Pause, FocusLossPausesWithoutTouchingTheTextUntilTheNextFrame) {
  Started started;
  Main& task = started.task;
  task.currentState = State::Rest;
  task.timingMessageField->setText("Too late");
  // The loss saves Rest in resumeState but leaves "Too late" on screen; only the paused frame
  // replaces it.
  started.run.host.loseFocus();
  EXPECT_EQ(task.currentState, State::Paused);
  EXPECT_EQ(task.resumeState, State::Rest);
  EXPECT_EQ(task.timingMessageField->text(), "Too late");
  started.run.host.frame();
  EXPECT_EQ(task.timingMessageField->text(), *task.locale.pausedMessage);
  started.run.host.gainFocus();
  EXPECT_EQ(task.currentState, State::Rest);
  EXPECT_EQ(task.timingMessageField->text(), "") << "the pause text goes with the pause";
}

// When a pause ends, by the pause key or by regaining focus, whichever began
// it, no pause text stays on screen; a timing text that no paused frame
// replaced stays.
TEST(Pause, ThePauseTextGoesWhenThePauseEnds) {
  const struct {
    const char* name;
    bool keyPause;
    bool pausedFrame;
    bool endByFocus;
    const char* after;
  } cases[] = {
      {"focus lost, paused frame, focus gained", false, true, true, ""},
      {"pause key, focus gained", true, false, true, ""},
      {"pause key, paused frame, focus gained", true, true, true, ""},
      {"pause key, paused frame, pause key", true, true, false, ""},
      {"focus lost and gained with no frame between", false, false, true, "Too late"},
  };
  // Each case starts from "Too late" during StimulusWait. The only case that keeps that text is
  // the one where neither a pause key nor a paused frame changed it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Started started;
    Main& task = started.task;
    task.currentState = State::StimulusWait;
    task.timingMessageField->setText("Too late");
    if (c.keyPause)
      started.run.host.key(fl::Keyboard::CAPS_LOCK);
    else
      started.run.host.loseFocus();
    if (c.pausedFrame) started.run.host.frame();
    if (c.endByFocus) {
      // A key pause is ended by focus here through a loss and then a gain, as the window would
      // report it; TheWindowsFirstFocusGainKeepsTheScreenChosenAtStart shows a gain with no loss
      // before it leaves the state alone.
      if (c.keyPause) started.run.host.loseFocus();
      started.run.host.gainFocus();
    } else {
      started.run.host.key(fl::Keyboard::CAPS_LOCK);
    }
    EXPECT_EQ(task.currentState, State::StimulusWait);
    EXPECT_EQ(task.timingMessageField->text(), c.after);
    // A further frame shows that the trial does not bring the pause text back.
    started.run.host.frame();
    EXPECT_EQ(task.timingMessageField->text(), c.after) << "while the trial runs";
  }
}

// The second loss happens while already paused, and it must not save Paused over the TRWait that
// the first loss saved.
TEST(Pause, TwoFocusLossesThenOneGainRestoreTheFirstSavedState) {
  Started started;
  Main& task = started.task;
  task.currentState = State::TRWait;
  started.run.host.loseFocus();
  started.run.host.loseFocus();
  EXPECT_EQ(task.resumeState, State::TRWait);
  started.run.host.gainFocus();
  EXPECT_EQ(task.currentState, State::TRWait);
}

// The text stays "Paused" because no frame ran, and the loss does not replace the saved
// InitialWait.
TEST(Pause, FocusLostDuringAKeyPauseChangesNothingAndFocusGainedEndsIt) {
  Started started;
  Main& task = started.task;
  task.currentState = State::InitialWait;
  started.run.host.key(fl::Keyboard::CAPS_LOCK);
  started.run.host.loseFocus();
  EXPECT_EQ(task.currentState, State::Paused);
  EXPECT_EQ(task.resumeState, State::InitialWait);
  EXPECT_EQ(task.timingMessageField->text(), "Paused");
  started.run.host.gainFocus();
  EXPECT_EQ(task.currentState, State::InitialWait);
}

// The window's first focus gain comes without a loss before it; were it an
// "activate", it would replace the configuration screen by resumeState's
// power screen.
TEST(Pause, TheWindowsFirstFocusGainKeepsTheScreenChosenAtStart) {
  Started started;
  Main& task = started.task;
  task.currentState = State::ConfigScreen;
  started.run.host.gainFocus();
  EXPECT_EQ(task.currentState, State::ConfigScreen);
  started.run.host.loseFocus();
  EXPECT_EQ(task.currentState, State::ConfigScreen) << "the configuration screen does not pause";
  started.run.host.gainFocus();
  EXPECT_EQ(task.currentState, State::ConfigScreen);
}

// No state is set, so the key saves the power screen that start leaves current; later frames keep
// the task paused.
TEST(Pause, PausedFramesOnlyShowThePauseText) {
  Started started;
  Main& task = started.task;
  started.run.host.key(fl::Keyboard::CAPS_LOCK);
  started.run.host.frame();
  started.run.host.frame();
  EXPECT_EQ(task.currentState, State::Paused);
  EXPECT_EQ(task.resumeState, State::PowerScreen);
}

TEST(Exit, CloseProgramEndsWithCodeZero) {
  Started started;
  // The delayed close fires only once the full 3000 ms have passed on the host's clock: at 2999 ms
  // the exit code is still unset, and one more millisecond brings 0.
  fl::Timer::delay([&] { started.task.closeProgram(); }, 3000);
  started.run.host.advance(2999);
  EXPECT_FALSE(started.run.host.exitCode);
  started.run.host.advance(1);
  EXPECT_EQ(started.run.host.exitCode, 0);
}

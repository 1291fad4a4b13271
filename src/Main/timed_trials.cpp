// The timed-response loop: every trial lasts a fixed time with four timing
// beeps; a correct first press inside the response window earns credit.
#include "Conversions.h"
#include "Main.h"
#include "fl/Timer.h"

namespace {

// The response window, in milliseconds after the trial start, both bounds
// included; with the usual 400 ms beep interval the fourth beep falls in its
// middle.
constexpr int64_t kWindowStartMs = 1100;
constexpr int64_t kWindowEndMs = 1300;
// recOnset until the trial's picture has been shown.
constexpr double kNoOnsetYet = 999.99;

// The singular text for one credit either way, else the plural.
std::string creditUnit(const Localization& locale, double amount) {
  return toText(amount == 1 || amount == -1 ? locale.creditSingular : locale.creditPlural);
}

}  // namespace

// Moves to the next row: at the end of the table the session ends, at a
// separator row the block ends, otherwise the next trial starts.
void Main::trialStartStep() {
  ++trial;
  ++trialFileLine;
  takeOff(svgStimulus);
  takeOffHighlights();
  if (trialFileLine >= lineNum) {
    currentState = State::Exiting;
  } else if (isSeparatorRow(tFile, trialFileLine)) {
    endTimedBlock();
  } else {
    startTimedTrial();
  }
}

// A timed-response block keeps no block time; its lines go to disk as the
// rest begins.
void Main::endTimedBlock() {
  restStartTime = now();
  blockDuration = now() - blockStartTime;
  separatorCounted = true;
  blockTimeKept = false;
  currentState = State::Rest;
  resetAccuracyWindow();
  syncSessionFiles();
}

// The beeps are scheduled once and never cancelled: they sound even when the
// trial or block ends first or the task is paused.
void Main::startTimedTrial() {
  messageField->setText("");
  showTimingText("");
  fl::Timer::delay([this] { playBeep1(); }, 0);
  fl::Timer::delay([this] { playBeep2(); }, beepInterval);
  fl::Timer::delay([this] { playBeep3(); }, 2 * beepInterval);
  fl::Timer::delay([this] { playBeep4(); }, 3 * beepInterval);
  responseNumber = 0;
  recOnset = kNoOnsetYet;
  startTime = now();
  currentState = State::TRWait;
}

// Shows the picture from the row's onset on (an onset that is no number
// never comes) and ends the trial after its fixed time.
void Main::trialStep() {
  if (passedAtLeast(startTime, cellParseNumber(tFile.onset.get(trialFileLine)))) showTimedPicture();
  if (passedAtLeast(startTime, timedResponseTrialDuration)) currentState = State::TRInitialize;
}

// The timing text is lifted over the picture in every frame after the onset.
void Main::showTimedPicture() {
  showRowPicture();
  takeOff(timingMessageField);
  addChild(timingMessageField);
  if (recOnset == kNoOnsetYet) recOnset = now() - startTime;
}

// Judges the trial's first press of response key `button`: a highlight, a
// too-early or too-late text outside the window, credit for a correct press
// inside it.
void Main::judgeTimedResponse(int button) {
  bool correct = button == cellInteger(tFile.targetButton.get(trialFileLine));
  if (!contains(boxPressed.get(button))) drawHighlight(button, correct ? boxCorrectColor : boxErrorColor);
  if (millisecondsSince(startTime) > kWindowEndMs) {
    showTimingText(toText(locale.tooLate));
  } else if (millisecondsSince(startTime) < kWindowStartMs) {
    showTimingText(toText(locale.tooEarly));
  }
  if (correct && millisecondsSince(startTime) >= kWindowStartMs && millisecondsSince(startTime) <= kWindowEndMs)
    creditPress();
}

// Adds the block's credit increment, an Int or "-" that adds nothing (the
// 32-bit score wraps), and shows the score; a block with an increment also
// shows the gain and sounds the coin.
void Main::creditPress() {
  creditScore = addInt(creditScore, cellInteger(creditIncrement));
  creditScoreField->setText(toText(creditScore) + " " + creditUnit(locale, creditScore));
  if (isText(creditIncrement, "-")) return;
  showTimingText("+" + toText(creditIncrement) + " " + creditUnit(locale, cellNumber(creditIncrement)));
  playSound(*coinTone);
}

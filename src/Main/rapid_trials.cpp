// The get-ready countdown that opens every block, and the rapid-response loop:
// each row's picture stays until its target key is pressed; a wrong press
// starts a penalty framed in red.
#include <algorithm>
#include <cmath>

#include "Conversions.h"
#include "Main.h"
#include "Messages.h"

namespace {

// The streak tones are entries 1 to 8 of `tone`; longer streaks keep the last.
constexpr int32_t kLastStreakTone = 8;
// The error frame shows as a border this wide around the picture.
constexpr int kErrorFrameWidth = 5;

}  // namespace

// Shows the seconds left, rounded up; when none are left, starts the block
// clock and picks the block's loop by the deciding row's onset.
void Main::countdownStep() {
  int32_t secondsLeft = toInteger(std::ceil(initialWaitTime - millisecondsSince(startTime) / 1000.0));
  showMessage(
      {composeMessage(toText(locale.getReady), {{"%waitTime%", toText(secondsLeft)}}), {&Localization::getReady}});
  if (secondsLeft > 0) return;
  messageField->setText("");
  showTimingText("");
  interTrialIntervalStart = now();
  blockStartTime = now();
  currentState =
      hasRapidResponseOnset(tFile, loopDecidingRow(trialFileLine)) ? State::StimulusInit : State::TRInitialize;
}

// Once the inter-trial interval has passed after a correct press, moves to
// the next row; halfway through it, takes the previous picture off.
void Main::rapidResponseStep() {
  if (passedMoreThan(interTrialIntervalStart, interTrialInterval) && !trialStartFlag) {
    takeOffHighlights();
    for (int button = 1; button <= kResponseButtons; ++button) boxPressed.set(button, nullptr);
    ++trial;
    ++trialFileLine;
    if (trialFileLine >= lineNum || isSeparatorRow(tFile, trialFileLine)) {
      endRapidBlock();
    } else {
      presentRapidTrial();
    }
  } else if (passedMoreThan(interTrialIntervalStart, interTrialInterval / 2)) {
    takeOff(svgStimulus);
  }
}

// A picture still on screen is the previous row's: no frame fell in the
// second half of the interval to take it off (a stall). It goes, so that the
// participant answers the picture that the data line records.
void Main::presentRapidTrial() {
  trialStartFlag = true;
  responseNumber = 0;
  takeOff(svgStimulus);
  showRowPicture();
  startTime = now();
  playSound(*beep);
  currentState = State::StimulusWait;
}

// The block ends on reaching a separator row or the end of the table; a
// qualifying block appends its duration to the block-time file at once, as
// a whole line, and the rest begins with the block's lines on disk.
void Main::endRapidBlock() {
  restStartTime = now();
  blockDuration = now() - blockStartTime;
  separatorCounted = trialFileLine < lineNum;  // a row before the table's end ends a block only as a separator
  if (separatorCounted) resetAccuracyWindow();
  blockTimeKept = blockTimeQualifies();
  if (blockTimeKept) blockTimeFile.appendLine(toText(blockDuration) + "\n");
  currentState = State::Rest;
  syncSessionFiles();
}

// Only symbol blocks of rapid-response rows without assessment keep a block
// time, at a separator row and at the end of the table alike (a learning
// block is no personal best). The test reads the block's second-to-last row.
bool Main::blockTimeQualifies() const {
  int row = trialFileLine - 2;
  return hasRapidResponseOnset(tFile, row) && !showsHand(tFile, row) && isUnassessedRow(tFile, row);
}

// Keeps the red frame behind the picture while the penalty lasts.
void Main::penaltyStep() {
  if (errorBox->graphics().commands().empty()) {
    errorBox->graphics().beginFill(boxErrorColor, 1);
    errorBox->graphics().drawRect(addInt(stimX, -kErrorFrameWidth), addInt(stimY, -kErrorFrameWidth),
                                  addInt(stimWidth, 2 * kErrorFrameWidth), addInt(stimHeight, 2 * kErrorFrameWidth));
  }
  takeOff(svgStimulus);
  addChild(errorBox);
  addChild(svgStimulus);
  if (passedAtLeast(penaltyStartTime, penaltyDuration)) endPenalty();
}

// The highlights go with the frame, but their entries stay set, so a second
// press of the same key in this trial draws nothing.
void Main::endPenalty() {
  penaltyFlag = false;
  penaltyStartTime = 0;
  takeOffHighlights();
  takeOff(errorBox);
}

// Judges a press of response key `button` on the current row: a correct
// press raises the streak and ends the trial, a wrong one sounds the buzzer
// and starts a penalty.
void Main::judgeRapidResponse(int button) {
  int32_t target = cellInteger(tFile.targetButton.get(trialFileLine));
  bool correct = button == target;
  if (responseNumber == 0) recordFirstPress(target, correct);
  if (correct) {
    ++tally;
    playSound(*tone.get(std::min(tally, kLastStreakTone)));
    interTrialIntervalStart = now();
    trialStartFlag = false;
    currentState = State::StimulusInit;
  } else {
    tally = 0;
    playSound(*tone.get(0));
    penaltyFlag = true;
  }
  if (penaltyFlag && penaltyStartTime == 0) penaltyStartTime = now();
  if (!boxPressed.get(button)) drawHighlight(button, correct ? boxCorrectColor : boxErrorColor);
}

// Shifts the outcome of a trial's first press into the target's row of the
// accuracy window. The window has rows for the response buttons only; a
// target outside them leaves it unchanged.
void Main::recordFirstPress(int32_t target, bool correct) {
  if (target < 1 || target > kResponseButtons) return;
  std::vector<int32_t>& outcomes = accuracyArray[target - 1];
  std::rotate(outcomes.begin(), outcomes.begin() + 1, outcomes.end());
  outcomes.back() = correct ? 1 : 0;
}

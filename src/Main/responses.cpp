// The response step: records a key press of a trial, has a response key
// judged, appends the press's line to the session data file and tests the
// accuracy criterion that can end a learning block early. The session's
// files are forced to disk only where nothing is timed (syncSessionFiles).
#include "Conversions.h"
#include "Main.h"
#include "fl/FileSystem.h"

namespace {

// A full accuracy window: the last five first presses of all four buttons right.
constexpr int32_t kFullAccuracy = 20;

// The values, each followed by a TAB except the last, which ends the line.
std::string dataLine(const std::vector<std::string>& values) {
  std::string line;
  for (size_t i = 0; i < values.size(); ++i) line += values[i] + (i + 1 < values.size() ? "\t" : "\n");
  return line;
}

}  // namespace

void Main::responseStep(int keyCode) {
  int row = trialFileLine;
  size_t index = static_cast<size_t>(responseNumber);
  response.stamp.set(index, now() - programStartTime);
  response.RT.set(index, now() - startTime);
  int button = responseButton(keyCode);
  if (button > 0) {
    response.pressed.set(index, button);
    response.trial.set(index, trial);
    tFile.targetButton.set(row, cellInteger(tFile.targetButton.get(row)));
    if (!penaltyFlag && currentState == State::StimulusWait) {
      judgeRapidResponse(button);
    } else if (!penaltyFlag && currentState == State::TRWait) {
      judgeTimedResponse(button);
    }
  } else {
    response.pressed.set(index, keyCode);
  }
  appendDataLine(row, index);
  ++responseNumber;
  testAccuracyCriterion(row);
}

// The button 1 to 4 whose key-map code is `keyCode` (the lowest when several
// are), or 0 for any other key.
int Main::responseButton(int keyCode) const {
  for (int button = 1; button <= kResponseButtons; ++button)
    if (buttonCode.get(button) == keyCode) return button;
  return 0;
}

std::string Main::sessionDataPath() const { return "data/" + sessionStr + ".dat"; }

// A file that is not there (removed by hand) holds nothing to force; the
// next line written makes it anew.
void Main::syncSessionFiles() {
  for (const std::string& path : {sessionDataPath(), kBlockTimePath})
    if (fl::FileSystem::exists(path)) fl::FileSystem::syncFile(path);
}

// Opens the session data file, appends the line of press `index` on `row`
// whole or not at all and closes the file, so that the line reaches the
// operating system before the next event.
void Main::appendDataLine(int row, size_t index) {
  Value target = tFile.targetButton.get(row);
  bool correct = response.pressed.get(index) == target;
  std::string line =
      dataLine({toText(config.ID), sessionStr, toText(block), toText(response.stamp.get(index)), toText(trial),
                toText(tFile.onset.get(row)), toText(recOnset), toText(tFile.stimulus.get(row)), toText(target),
                toText(responseNumber), toText(response.pressed.get(index)), toText(response.RT.get(index)),
                toText(correct ? 1 : 0), toText(tally), toText(creditScore)});
  fout = fl::TextStream::openAppend(sessionDataPath());
  fout.appendLine(line);
  fout.close();
}

// On a learning row, a full accuracy window ends the block early, unless the
// row itself opens a phase ("-"), where only the window starts again.
void Main::testAccuracyCriterion(int row) {
  if (!isLearningRow(tFile, row) || accuracyArraySum(accuracyArray) != kFullAccuracy) return;
  resetAccuracyWindow();
  if (isText(tFile.phase.get(trialFileLine), "-")) return;
  while (trialFileLine < lineNum && !isText(tFile.phase.get(trialFileLine), "-")) ++trialFileLine;
  endBlockEarly();
}

// Leaves the rest of the block unrun; the rest shows the block's own time,
// but no block time is kept for it, so it is no personal best. The trial and
// penalty flags are cleared too: a trial left waiting for its key would stop
// the next block's loop, and a penalty left running would keep its frame on
// screen and suppress the judgement of the next presses. No trial was
// counted for a separator row. The block's lines go to disk as the rest
// begins.
void Main::endBlockEarly() {
  takeOffHighlights();
  takeOff(svgStimulus);
  trialStartFlag = false;
  penaltyFlag = false;
  penaltyStartTime = 0;
  takeOff(errorBox);
  restStartTime = now();
  blockDuration = now() - blockStartTime;
  separatorCounted = false;
  blockTimeKept = false;
  currentState = State::Rest;
  syncSessionFiles();
}

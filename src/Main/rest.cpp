// The rest after every block: the block's result, the personal best, the
// credit increment of the coming block and, after the last block, the key
// press that leads to the progress chart.
#include <vector>

#include "Conversions.h"
#include "Main.h"
#include "Messages.h"

namespace {

using LocaleText = std::optional<std::string> Localization::*;
using L = Localization;

// The rest texts without and with the block times, joined in order.
struct RestTexts {
  std::vector<LocaleText> plain;
  std::vector<LocaleText> withTimes;
};

const RestTexts kAfterLastBlock{
    {&L::blockComplete, &L::sessionComplete, &L::pressAnyKeyToContinue},
    {&L::blockComplete, &L::showTimes, &L::sessionComplete, &L::pressAnyKeyToContinue},
};

const RestTexts kBetweenBlocks{
    {&L::blockComplete, &L::takeABreak},
    {&L::blockComplete, &L::showTimes, &L::takeABreak},
};

// A text the table lacks joins as "null".
std::string joined(const Localization& locale, const std::vector<LocaleText>& texts) {
  std::string text;
  for (LocaleText part : texts) text += toText(locale.*part);
  return text;
}

}  // namespace

void Main::restFrame() {
  showTimingText("");
  takeOffResponseBoxes();
  takeCreditIncrement();
  if (!PBFlag && isNewPersonalBest()) recordPersonalBest();
  if (block == totalBlocks)
    messageField->setText(restText(true));
  else if (!passedAtLeast(restStartTime, restTime))
    messageField->setText(restText(false));
  else
    endRest();
  composeRestText();
}

// The separator row that opens the coming block (row 1 for the first, read at
// the session start) carries its credit per correct press; past the end of
// the table the unset cell gives 0.
void Main::takeCreditIncrement() {
  const Value& cell = tFile.accAssessment.get(trialFileLine);
  if (isText(cell, "-"))
    creditIncrement = std::string("-");
  else
    creditIncrement = toInteger(cellNumber(cell));
}

// Only a faster block whose time data/bt.dat keeps counts, as its end judged
// it. An equal time is no new best.
bool Main::isNewPersonalBest() const { return blockTimeKept && PBTime > blockDuration; }

void Main::recordPersonalBest() {
  PBTime = roundFloat(blockDuration);
  PBFlag = true;
  playSound(*personalBestTone);
}

// The first row of the rest's text table whose test holds. The times show
// only after a rapid-response block and once there is a personal best.
std::string Main::restText(bool afterLastBlock) const {
  const RestTexts& texts = afterLastBlock ? kAfterLastBlock : kBetweenBlocks;
  if (!hasRapidResponseOnset(tFile, trialFileLine - 1)) return joined(locale, texts.plain);
  if (PBFlag && !passedAtLeast(restStartTime, showPBTime))
    return toText(locale.newRecordTime) + " " + toText(locale.secondPlural);
  if (PBTime < 999 || PBTime > 999) return joined(locale, texts.withTimes);
  return joined(locale, texts.plain);
}

// The rest between blocks is over: the next block's heading and finger check.
void Main::endRest() {
  PBFlag = false;
  block = addInt(block, 1);
  RTArray = ValueArray();
  currentState = State::Instructions;
}

// Fills the placeholders of the text on screen and removes its double quotes,
// on every rest frame. "%waitTime%" counts whole seconds down from restTime;
// after the last block it goes on below 0.
void Main::composeRestText() {
  double waitTime = restTime - toInteger(millisecondsSince(restStartTime) / 1000);
  messageField->setText(
      composeMessage(messageField->text(), {{"%waitTime%", toText(waitTime)},
                                            {"%currentBlock%", toText(block)},
                                            {"%totalBlocks%", toText(totalBlocks)},
                                            {"%bestBlockTime%", toText(roundHalfUp(PBTime * 1000) / 1000)},
                                            {"%lastBlockTime%", toText(roundHalfUp(blockDuration * 1000) / 1000)}}));
}

// Any key on the rest after the last block; its code does not matter.
void Main::lastRestKey(int) {
  finalBlockButtonPress = true;
  if (parseInteger(config.RTCriterion) == session) setRTCriterion(fout, sessionStr);
  currentState = State::MyProgress;
}

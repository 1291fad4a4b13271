// The rest after every block: the block's result, the personal best, the
// credit increment of the coming block and, after the last block, the key
// press that leads to the progress chart.
#include <vector>

#include "Conversions.h"
#include "Main.h"
#include "Messages.h"

namespace {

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

// The texts in order, with `separator` between them; a text the table lacks
// joins as "null".
ScreenText joined(const Localization& locale, const std::vector<LocaleText>& texts, const std::string& separator = "") {
  ScreenText joined{"", texts};
  for (size_t i = 0; i < texts.size(); ++i) joined.text += (i == 0 ? "" : separator) + toText(locale.*texts[i]);
  return joined;
}

}  // namespace

void Main::restFrame() {
  showTimingText("");
  takeOffResponseBoxes();
  takeCreditIncrement();
  if (!PBFlag && isNewPersonalBest()) recordPersonalBest();
  bool afterLastBlock = block == totalBlocks;
  if (afterLastBlock || !passedAtLeast(restStartTime, restTime)) {
    ScreenText rest = restText(afterLastBlock);
    rest.text = composeRestText(rest.text);
    showMessage(rest);
  } else {
    endRest();
  }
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
ScreenText Main::restText(bool afterLastBlock) const {
  const RestTexts& texts = afterLastBlock ? kAfterLastBlock : kBetweenBlocks;
  if (!hasRapidResponseOnset(tFile, trialFileLine - 1)) return joined(locale, texts.plain);
  if (PBFlag && !passedAtLeast(restStartTime, showPBTime))
    return joined(locale, {&L::newRecordTime, &L::secondPlural}, " ");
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

// Fills the placeholders of the rest's text and removes its double quotes,
// on every rest frame. "%waitTime%" counts whole seconds down from restTime;
// after the last block it goes on below 0.
std::string Main::composeRestText(const std::string& text) const {
  double waitTime = restTime - toInteger(millisecondsSince(restStartTime) / 1000);
  return composeMessage(text, {{"%waitTime%", toText(waitTime)},
                               {"%currentBlock%", toText(block)},
                               {"%totalBlocks%", toText(totalBlocks)},
                               {"%bestBlockTime%", toText(roundHalfUp(PBTime * 1000) / 1000)},
                               {"%lastBlockTime%", toText(roundHalfUp(blockDuration * 1000) / 1000)}});
}

// Any key on the rest after the last block; its code does not matter.
void Main::lastRestKey(int) {
  finalBlockButtonPress = true;
  if (parseInteger(config.RTCriterion) == session) setRTCriterion(fout, sessionStr);
  currentState = State::MyProgress;
}

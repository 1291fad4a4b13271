// The finger check that begins every block, and the phase instructions that
// follow it when a new phase begins.
#include <array>
#include <string_view>

#include "Conversions.h"
#include "Main.h"
#include "Messages.h"
#include "fl/Keyboard.h"
#include "fl/Stage.h"

namespace {

using L = Localization;

struct Finger {
  int button;
  LocaleText prompt;
};

// A hand by its text in data/config.cfg, its block heading and its fingers
// from the index finger to the little finger: the order in which the check
// accepts the buttons.
struct Hand {
  std::string_view name;
  LocaleText heading;
  std::array<Finger, Main::kResponseButtons> fingers;
};

const Hand kHands[] = {
    {"R",
     &L::startBlockRightHand,
     {{{1, &L::pushIndexRight}, {2, &L::pushMiddleRight}, {3, &L::pushRingRight}, {4, &L::pushLittleRight}}}},
    {"L",
     &L::startBlockLeftHand,
     {{{4, &L::pushIndexLeft}, {3, &L::pushMiddleLeft}, {2, &L::pushRingLeft}, {1, &L::pushLittleLeft}}}},
};

// The hand named exactly `name`; null for any other text.
const Hand* findHand(const std::optional<std::string>& name) {
  for (const Hand& hand : kHands)
    if (name == hand.name) return &hand;
  return nullptr;
}

// The configured hand. Start-up opens the configuration screen for any
// other, whose finger check could never end, so a session always has one.
const Hand& handOf(const std::optional<std::string>& name) {
  const Hand* hand = findHand(name);
  if (!hand) throw fl::Error("the finger check knows no hand " + fl::quoteValue(toText(name)) + "; only R and L");
  return *hand;
}

// The first finger whose button has not been accepted yet; null once all are.
const Finger* expectedFinger(const Hand& hand, const GrowArray<bool>& accepted) {
  for (const Finger& finger : hand.fingers)
    if (!accepted.get(finger.button - 1)) return &finger;
  return nullptr;
}

// The instructions for the kind of trial in `row`, the block's first trial;
// none for an onset above 999 or a stimulus of 999.
LocaleText instructionPart(const TrialFile& table, int row) {
  if (isLearningRow(table, row)) return &L::instructionsLearningBlock;
  int32_t onset = cellInteger(table.onset.get(row));
  bool hand = showsHand(table, row);
  if (onset == 999 && hand) return &L::instructionsRapidResponseHands;
  if (onset < 999 && hand) return &L::instructionsForcedResponseHands;
  if (onset == 999 && !hand) return &L::instructionsRapidResponseSymbols;
  if (onset < 999 && !hand) return &L::instructionsForcedResponseSymbols;
  return nullptr;
}

}  // namespace

bool isKnownHand(const std::optional<std::string>& hand) { return findHand(hand) != nullptr; }

// Checked before a session starts: a different key code for each response
// button, each one that a key gives (the key map's 0 stands for a missing or
// unreadable code) and none of them a pause key. Otherwise a finger or a
// target could never be answered.
void Main::checkFingerCheckSetup() const {
  const std::string buttons = "buttons 1 to " + toText(kResponseButtons);
  for (int button = 1; button <= kResponseButtons; ++button) {
    int32_t code = buttonCode.get(button);
    if (code == 0)
      throw fl::Error("data/keymap.cfg: the finger check needs the key codes of " + buttons + ", but button " +
                      toText(button) + " has none");
    if (!fl::Keyboard::isKeyCode(code))
      throw fl::Error("data/keymap.cfg: button " + toText(button) + " has the key code " + toText(code) +
                      ", which no key gives (the letters A to Z give 65 to 90, the digits 0 to 9 give 48 to 57)");
    if (isPauseKey(code))
      throw fl::Error("data/keymap.cfg: button " + toText(button) + " has the key code " + toText(code) +
                      ", which pauses the task (CapsLock 20 and Backspace 8 are the pause keys)");
    for (int earlier = 1; earlier < button; ++earlier)
      if (buttonCode.get(earlier) == code)
        throw fl::Error("data/keymap.cfg: buttons " + toText(earlier) + " and " + toText(button) +
                        " both have the key code " + toText(code) + "; " + buttons + " need a different key each");
  }
}

void Main::fingerCheckFrame() {
  showFingerCheck();
  const Hand& hand = handOf(config.hand);
  showMessage({composeMessage(toText(locale.*hand.heading),
                              {{"%currentBlock%", toText(block)}, {"%totalBlocks%", toText(totalBlocks)}}),
               {hand.heading}});
  if (const Finger* finger = expectedFinger(hand, buttonFlags))
    showFingerPrompt(finger->prompt);
  else
    completeFingerCheck();
}

// Adds what the check shows and is not on screen yet: the response boxes
// (a rest takes them off), the credit display, the keyboard picture and a new
// prompt field.
void Main::showFingerCheck() {
  const fl::Stage& stage = theStage();
  double W = stage.stageWidth();
  double H = stage.stageHeight();
  if (!contains(box.get(1)))
    for (int button = 1; button <= kResponseButtons; ++button) addChild(box.get(button));
  if (!contains(creditScoreField) && tFile.credit) {
    creditScoreField->setY(addInt(boxY, toInteger(config.scaleHt)));
    addChild(creditScoreField);
  }
  if (contains(fingers)) return;
  // Cleared first so that the picture of an earlier block is not kept below.
  fingers->graphics().clear();
  keyboard->render(fingers->graphics(), W / 2 - 250, H / 10 * 4 - 90, 500, 180);
  addChild(fingers);
  fingerMessageField = std::make_shared<fl::TextField>();
  fingerMessageField->setDefaultTextFormat(*messageFormat);
  fingerMessageField->setWordWrap(true);
  fingerMessageField->setText("");
  fingerMessageField->setWidth(W);
  fingerMessageField->setHeight(H * 0.1);
  fingerMessageField->setX((W - messageField->width()) * 0.5);
  // Above the response boxes, which a prompt that wraps keeps clear by growing up.
  fingerMessageField->setY(addInt(boxY, -50));
  fingerMessageField->setAnchor(fl::TextFieldAnchor::BOTTOM);
  addChild(fingerMessageField);
}

void Main::completeFingerCheck() {
  takeOffHighlights();
  takeOff(fingerMessageField);
  for (int button = 0; button < kResponseButtons; ++button) buttonFlags.set(button, false);
  messageField->setText("");
  takeOff(fingers);
  if (separatorCounted && trial > 1) --trial;
  tally = 0;
  leaveFingerCheck();
}

// A new phase, read five rows below the block's separator row, brings the
// phase instructions; with the right hand they also come before the first
// block's trials, and only the left hand hears the task-change tone.
void Main::leaveFingerCheck() {
  bool rightHand = config.hand == "R";
  if (cellInteger(tFile.phase.get(trialFileLine + 5)) != currentPhase || (rightHand && trial == 0)) {
    currentState = State::PhaseScreen;
    currentPhase = cellInteger(tFile.phase.get(trialFileLine));
    if (!rightHand) playSound(*taskChangeTone);
  } else {
    startTime = now();
    currentState = State::InitialWait;
  }
}

void Main::fingerCheckKey(int keyCode) {
  const Finger* finger = expectedFinger(handOf(config.hand), buttonFlags);
  if (!finger || keyCode != buttonCode.get(finger->button)) return;
  buttonFlags.set(finger->button - 1, true);
  drawHighlight(finger->button, boxCorrectColor);
}

// The phase text, rebuilt every frame: the instructions for the block's first
// trial, the credit part and the prompt to begin. Only the credit text is
// composed (over the whole text so far); the prompt keeps its double quotes.
void Main::phaseScreenFrame() {
  int row = trialFileLine;
  ScreenText phase;
  if (LocaleText instructions = instructionPart(tFile, row + 1)) phase = {toText(locale.*instructions), {instructions}};
  const Value& credit = tFile.accAssessment.get(row);
  if (!isText(credit, "-") && showsSymbol(tFile, row + 1)) {
    if (cellNumber(credit) > 0) {
      phase.text = composeMessage(phase.text + toText(locale.instructionsWithCredit),
                                  {{"%creditIncrement%", toText(creditIncrement)}});
      phase.keys.push_back(&L::instructionsWithCredit);
    } else if (cellNumber(credit) == 0) {
      phase.text += toText(locale.instructionsWithNoCredit);
      phase.keys.push_back(&L::instructionsWithNoCredit);
    }
  }
  phase.text += toText(locale.pressAnyKeyToBegin);
  phase.keys.push_back(&L::pressAnyKeyToBegin);
  showMessage(phase);
}

void Main::phaseScreenKey(int) {
  currentState = State::InitialWait;
  phaseFlag = false;
  startTime = now();
}

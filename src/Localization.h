#pragma once

#include <optional>
#include <string>
#include <vector>

// The locale table, which the texts come from.
inline const std::string kLocaleTablePath = "locale/locale.txt";

// The texts of the locale table in the configured language, one per key;
// a key the table lacks leaves its text unset.
struct Localization {
  std::optional<std::string> powerScreen;
  std::optional<std::string> sessionMessage;
  std::optional<std::string> subjectID;
  std::optional<std::string> setVolumeInitial;
  std::optional<std::string> setVolumeFinal;
  std::optional<std::string> startBlockRightHand;
  std::optional<std::string> pushIndexRight;
  std::optional<std::string> pushMiddleRight;
  std::optional<std::string> pushRingRight;
  std::optional<std::string> pushLittleRight;
  std::optional<std::string> startBlockLeftHand;
  std::optional<std::string> pushIndexLeft;
  std::optional<std::string> pushMiddleLeft;
  std::optional<std::string> pushRingLeft;
  std::optional<std::string> pushLittleLeft;
  std::optional<std::string> creditSingular;
  std::optional<std::string> creditPlural;
  std::optional<std::string> secondSingular;  // read, shown nowhere
  std::optional<std::string> secondPlural;
  std::optional<std::string> instructionsRapidResponseHands;
  std::optional<std::string> instructionsForcedResponseHands;
  std::optional<std::string> instructionsRapidResponseSymbols;
  std::optional<std::string> instructionsForcedResponseSymbols;
  std::optional<std::string> instructionsLearningBlock;
  std::optional<std::string> instructionsWithCredit;
  std::optional<std::string> instructionsWithNoCredit;
  std::optional<std::string> pressAnyKeyToBegin;
  std::optional<std::string> getReady;
  std::optional<std::string> pausedMessage;  // the key "paused"
  std::optional<std::string> tooEarly;
  std::optional<std::string> tooLate;
  std::optional<std::string> blockComplete;
  std::optional<std::string> pressAnyKeyToContinue;
  std::optional<std::string> newRecordTime;
  std::optional<std::string> showTimes;
  std::optional<std::string> takeABreak;
  std::optional<std::string> sessionComplete;
  std::optional<std::string> progressScreen;
  std::optional<std::string> dayComplete;
};

// One text of the locale table, as the field of Localization that it fills.
using LocaleText = std::optional<std::string> Localization::*;

// A text that a screen shows and the locale texts that it is made of, which
// stderr names where the text cannot be shown whole.
struct ScreenText {
  std::string text;
  std::vector<LocaleText> keys;
};

// The key of the locale table whose row fills `text` ("paused" for
// pausedMessage).
std::string localeKey(LocaleText text);
// The texts of `record` that read exactly `text`.
std::vector<LocaleText> localeTextsReading(const Localization& record, const std::string& text);

// Start-up's check of the texts read from the locale table: every text that a
// screen shows must be there, or the participant would read "null". An error
// names the table and each key it lacks.
void checkShownTexts(const Localization& record);

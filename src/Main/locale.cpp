// The locale table: one line per text key, one column per language.
#include <iostream>
#include <map>

#include "Main.h"
#include "Messages.h"
#include "TextFiles.h"

namespace {

using LocaleText = std::optional<std::string> Localization::*;

// The 39 keys and the texts they fill; "paused" fills pausedMessage.
const std::map<std::string, LocaleText>& localeKeys() {
  using L = Localization;
  static const std::map<std::string, LocaleText> keys = {
      {"powerScreen", &L::powerScreen},
      {"sessionMessage", &L::sessionMessage},
      {"subjectID", &L::subjectID},
      {"setVolumeInitial", &L::setVolumeInitial},
      {"setVolumeFinal", &L::setVolumeFinal},
      {"startBlockRightHand", &L::startBlockRightHand},
      {"pushIndexRight", &L::pushIndexRight},
      {"pushMiddleRight", &L::pushMiddleRight},
      {"pushRingRight", &L::pushRingRight},
      {"pushLittleRight", &L::pushLittleRight},
      {"startBlockLeftHand", &L::startBlockLeftHand},
      {"pushIndexLeft", &L::pushIndexLeft},
      {"pushMiddleLeft", &L::pushMiddleLeft},
      {"pushRingLeft", &L::pushRingLeft},
      {"pushLittleLeft", &L::pushLittleLeft},
      {"creditSingular", &L::creditSingular},
      {"creditPlural", &L::creditPlural},
      {"secondSingular", &L::secondSingular},
      {"secondPlural", &L::secondPlural},
      {"instructionsRapidResponseHands", &L::instructionsRapidResponseHands},
      {"instructionsForcedResponseHands", &L::instructionsForcedResponseHands},
      {"instructionsRapidResponseSymbols", &L::instructionsRapidResponseSymbols},
      {"instructionsForcedResponseSymbols", &L::instructionsForcedResponseSymbols},
      {"instructionsLearningBlock", &L::instructionsLearningBlock},
      {"instructionsWithCredit", &L::instructionsWithCredit},
      {"instructionsWithNoCredit", &L::instructionsWithNoCredit},
      {"pressAnyKeyToBegin", &L::pressAnyKeyToBegin},
      {"getReady", &L::getReady},
      {"paused", &L::pausedMessage},
      {"tooEarly", &L::tooEarly},
      {"tooLate", &L::tooLate},
      {"blockComplete", &L::blockComplete},
      {"pressAnyKeyToContinue", &L::pressAnyKeyToContinue},
      {"newRecordTime", &L::newRecordTime},
      {"showTimes", &L::showTimes},
      {"takeABreak", &L::takeABreak},
      {"sessionComplete", &L::sessionComplete},
      {"progressScreen", &L::progressScreen},
      {"dayComplete", &L::dayComplete},
  };
  return keys;
}

}  // namespace

std::string Main::languageNotOffered(const std::string& table, const std::optional<std::string>& language,
                                     const std::vector<std::string>& offered) {
  std::string offer = offered.empty() ? ", whose first line names no language"
                                      : ", whose first line offers " + fl::quoteValue(listed(offered));
  if (!language) return "no language is set for " + table + offer;
  return "the language " + fl::quoteValue(*language) + " is not in " + table + offer;
}

// Reads the table into `record`: the header picks the column of `language`,
// each later line sets the text of its key ("|" becomes a line break). A
// language that the header does not offer gives the first language's texts
// (start-up has the configuration screen correct it); a header that offers
// none is an error.
Localization& Main::setLocale(fl::TextStream& table, Localization& record,
                              const std::optional<std::string>& language) {
  lineNum = 0;
  size_t column = 1;
  std::string header;
  try {
    header = table.readLine();
  } catch (const fl::EndOfInput&) {
    throw fl::Error(table.path() + " is empty: its first line must name the languages of its columns");
  }
  auto languages = splitLocaleCells(header);
  offeredLanguages.assign(languages.begin() + 1, languages.end());
  while (column < languages.size() && languages[column] != language) {
    ++column;
    if (column < languages.size()) std::cout << "Main.setLocale: " << languages[column] << std::endl;
  }
  localeLanguageFound = column < languages.size();
  if (!localeLanguageFound) {
    // A header that names no language at all has no texts to fall back on.
    if (offeredLanguages.empty())
      throw fl::Error("data/config.cfg: " + languageNotOffered(table.path(), language, offeredLanguages));
    column = 1;
  }
  lineNum = 1;
  readEachRow(table, [&](const std::string& line) {
    auto cells = splitLocaleCells(line);
    std::string text = column < cells.size() ? cells[column] : "";
    replaceAll(text, "|", "\n");
    if (auto key = localeKeys().find(cells[0]); key != localeKeys().end()) record.*(key->second) = text;
    ++lineNum;
  });
  return record;
}

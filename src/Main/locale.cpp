// The locale table: one line per text key, one column per language.
#include <iostream>
#include <map>

#include "Conversions.h"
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

// The cells of a line of the table; TABs at its end make no cells.
std::vector<std::string> localeCells(const std::string& line) {
  auto cells = splitLocaleCells(line);
  while (cells.size() > 1 && cells.back().empty()) cells.pop_back();
  return cells;
}

// A row must hold a key and a text for each language of the header: runs of
// TABs are one separator, so an emptied cell would let the next language's
// text move into its column, and a missing last cell would show nothing.
void checkRowCells(const std::string& table, int line, const std::vector<std::string>& cells,
                   const std::vector<std::string>& languages) {
  if (cells.size() == languages.size() + 1) return;
  throw fl::Error(table + ", line " + toText(line) + ": the row of the key " + fl::quoteValue(cells[0]) + " holds " +
                  toText(static_cast<int32_t>(cells.size())) + " cells, but the first line holds " +
                  toText(static_cast<int32_t>(languages.size() + 1)) + " (the key, then " + listed(languages) +
                  "); each row needs a text for every language, since TABs in a row count as one: an emptied cell "
                  "would show the next language's text, a missing one nothing");
}

}  // namespace

// Reads the table into `record`: the header picks the column of `language`,
// each later line sets the text of its key ("|" becomes a line break). A
// language that the header does not offer gives the first language's texts
// (start-up has the configuration screen correct it); a header that offers
// none, and a row that does not hold a text for each language, are errors.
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
  auto languages = localeCells(header);
  offeredLanguages.assign(languages.begin() + 1, languages.end());
  while (column < languages.size() && languages[column] != language) {
    ++column;
    if (column < languages.size()) std::cout << "Main.setLocale: " << languages[column] << std::endl;
  }
  localeLanguageFound = column < languages.size();
  if (!localeLanguageFound) {
    // A header that names no language at all has no texts to fall back on.
    if (offeredLanguages.empty())
      throw fl::Error(table.path() + ": its first line names no language, so " +
                      (language ? "the language " + fl::quoteValue(*language) + " of " + kConfigPath + " has no texts"
                                : "no language has texts") +
                      "; after the keys' column it needs the code of each language column (such as EN, NL, FR), each "
                      "after a TAB");
    column = 1;
  }
  lineNum = 1;
  readEachRow(table, [&](const std::string& line) {
    auto cells = localeCells(line);
    if (!isBlankLine(line)) checkRowCells(table.path(), lineNum + 1, cells, offeredLanguages);
    std::string text = column < cells.size() ? cells[column] : "";
    replaceAll(text, "|", "\n");
    if (auto key = localeKeys().find(cells[0]); key != localeKeys().end()) record.*(key->second) = text;
    ++lineNum;
  });
  return record;
}

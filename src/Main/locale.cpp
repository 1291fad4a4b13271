// The locale table: one line per text key, one column per language.
#include <cstdio>
#include <iostream>
#include <vector>

#include "Conversions.h"
#include "Main.h"
#include "Messages.h"
#include "TextFiles.h"
#include "fl/Utf8.h"

namespace {

// A key of the table and the text it fills.
struct LocaleKey {
  std::string key;
  LocaleText text;
  bool shown = true;  // false for a text that no screen shows
};

// The 39 keys in the sample table's order; "paused" fills pausedMessage.
const std::vector<LocaleKey>& localeKeys() {
  using L = Localization;
  static const std::vector<LocaleKey> keys = {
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
      {"secondSingular", &L::secondSingular, false},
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

// The text that `key` fills, or null for a key that the task does not use.
LocaleText textOfKey(const std::string& key) {
  for (const LocaleKey& entry : localeKeys())
    if (entry.key == key) return entry.text;
  return nullptr;
}

// The cells of a line of the table; TABs at its end make no cells.
std::vector<std::string> localeCells(const std::string& line) {
  auto cells = splitTabCells(line);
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

// Texts that are not UTF-8 would show as boxes and wrong letters: a table
// saved as Windows-1252 or Latin-1, as spreadsheets save "Text (Tab
// delimited)", shows "S□ance" for "Séance".
void checkIsUtf8(const std::string& table, int line, const std::string& text) {
  std::optional<size_t> bad = fl::firstInvalidUtf8Byte(text);
  if (!bad) return;
  size_t cellStart = text.rfind('\t', *bad);
  cellStart = cellStart == std::string::npos ? 0 : cellStart + 1;
  char byte[8];
  std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(text[*bad]));
  throw fl::Error(table + ", line " + toText(line) + " is not UTF-8: the byte " + byte +
                  (*bad > cellStart ? " after " + fl::quoteValue(text.substr(cellStart, *bad - cellStart)) : "") +
                  " is no UTF-8 character, as in a table saved as Windows-1252 or Latin-1 (a spreadsheet's \"Text "
                  "(Tab delimited)\"), whose accented letters would show garbled; save the table as UTF-8 (such as "
                  "\"Unicode (UTF-8)\" or \"CSV UTF-8\")");
}

}  // namespace

// Reads the table into `record`: the header picks the column of `language`,
// each later line sets the text of its key ("|" becomes a line break; spaces
// around the key are no part of it). A language that the header does not
// offer gives the first language's texts (start-up has the configuration
// screen correct it); a header that offers none, a row that does not hold a
// text for each language, and a line that is not UTF-8 are errors.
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
  checkIsUtf8(table.path(), 1, header);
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
    checkIsUtf8(table.path(), lineNum + 1, line);
    auto cells = localeCells(line);
    if (!isBlankLine(line)) checkRowCells(table.path(), lineNum + 1, cells, offeredLanguages);
    std::string text = column < cells.size() ? cells[column] : "";
    replaceAll(text, "|", "\n");
    if (LocaleText field = textOfKey(trimSpaces(cells[0]))) record.*field = text;
    ++lineNum;
  });
  return record;
}

std::string localeKey(LocaleText text) {
  for (const LocaleKey& entry : localeKeys())
    if (entry.text == text) return entry.key;
  return "";
}

std::vector<LocaleText> localeTextsReading(const Localization& record, const std::string& text) {
  std::vector<LocaleText> reading;
  for (const LocaleKey& entry : localeKeys())
    if (record.*entry.text == text) reading.push_back(entry.text);
  return reading;
}

void checkShownTexts(const Localization& record) {
  std::vector<std::string> missing;
  for (const LocaleKey& entry : localeKeys())
    if (entry.shown && !(record.*entry.text)) missing.push_back(entry.key);
  if (missing.empty()) return;
  bool one = missing.size() == 1;
  throw fl::Error(kLocaleTablePath + " has no row for the " + (one ? "key " : "keys ") + listed(missing) + ", whose " +
                  (one ? "text" : "texts") +
                  " the task shows; add a row for each key: the key, then its text in each language of the first line");
}

// The set-up files in data/: read at start-up, created with their default
// contents when missing.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <vector>

#include "Conversions.h"
#include "Main.h"
#include "Messages.h"
#include "ScreenLayout.h"
#include "TextFiles.h"
#include "fl/FileSystem.h"
#include "fl/Stage.h"

namespace {

const std::string kSettingsPath = "data/settings.cfg";
const std::string kNicknamePath = "data/nick.dat";
const std::string kKeyMapPath = "data/keymap.cfg";

const std::string kConfigDefaultRow = "000\tAnon\t18\tF\tR\t29.3\t16.7\tEN\tN";
const std::string kKeyMapDefault = "70\t84\t89\t74";

// The names of the nine columns of data/config.cfg, from its header line.
const std::vector<std::string>& configColumnNames() {
  static const std::vector<std::string> names = splitFields(kConfigHeaderLine.substr(0, kConfigHeaderLine.size() - 1));
  return names;
}

// The values of a line of data/config.cfg. Spaces around a value are no part
// of it, and separators after the ninth value (a TAB or comma that an editor
// or a hand left at the end) are no value.
std::vector<std::string> configLineValues(const std::string& line) {
  std::vector<std::string> values = splitTrimmedFields(line);
  while (values.size() > configColumnNames().size() && values.back().empty()) values.pop_back();
  return values;
}

// Whether the last line of data/config.cfg holds a value for each column.
bool isValueRow(const std::vector<std::string>& values) {
  return values.size() == configColumnNames().size() && values != configColumnNames();
}

// What keeps `values`, the last line of data/config.cfg, from being its line
// of values: its header line alone, or a number of values other than nine.
std::string configRowProblem(const std::vector<std::string>& values) {
  if (values == configColumnNames()) return "it holds only its header line, and no line of values after it";
  std::string expected =
      toText(static_cast<int32_t>(configColumnNames().size())) + " are expected (" + listed(configColumnNames());
  std::string held = values.empty() ? "it holds no line of values"
                                    : "its last line holds " + toText(static_cast<int32_t>(values.size())) + " values";
  return held + ", but " + expected +
         "); a comma inside a value (a decimal comma, a comma in a name) or an emptied field shifts the values "
         "after it, so every field needs a look";
}

// A display size in centimetres that is a number at all.
bool isDisplaySize(double centimetres) { return std::isfinite(centimetres) && centimetres > 0; }

// A number of pixels as a layout problem names it: whole from one up, to two
// significant digits below one ("0.44 pixels").
std::string pixels(double count) {
  if (!std::isfinite(count)) return "infinitely many pixels";
  char text[32];
  std::snprintf(text, sizeof text, count >= 1 && count < 1e15 ? "%.0f" : "%.2g", count);
  return std::string(text) + " pixels";
}

// The last line of data/settings.cfg holds one number: a decimal comma
// ("3,5") would split it, and its first part alone would set the length of
// every timed-response trial. Words after the number ("1.5<TAB>seconds")
// split no number and are ignored.
void checkOneSettingsValue(const std::string& line) {
  std::vector<std::string> values = splitTrimmedFields(line);
  std::erase(values, "");
  auto isNumber = [](const std::string& value) { return !std::isnan(parseNumber(value)); };
  if (values.size() <= 1 || std::none_of(values.begin() + 1, values.end(), isNumber)) return;
  std::optional<std::string> number = decimalCommaNumber(line);
  throw fl::Error(kSettingsPath + ": its last line " + fl::quoteValue(line) + " holds " +
                  toText(static_cast<int32_t>(values.size())) +
                  " values, but it holds one number, the length of a timed-response trial in seconds; TABs and "
                  "commas separate values, so a decimal comma splits a number in two: " +
                  (number ? "write " + withDecimalPoint(*number) + " for " + fl::quoteValue(*number)
                          : std::string("write one number, with a decimal point (such as 2.5)")));
}

}  // namespace

const std::vector<Main::ConfigColumn>& Main::configColumns() {
  static const std::vector<ConfigColumn> columns = {
      {.text = &Config::ID, .input = &Main::inputFieldIdCode},
      {.text = &Config::nickname, .input = &Main::inputFieldUserNickname},
      {.text = &Config::age, .input = &Main::inputFieldAge},
      {.text = &Config::sex, .input = &Main::inputFieldSex},
      {.text = &Config::hand, .input = &Main::inputFieldHand},
      {.centimetres = &Config::displayWidthCM,
       .sizeName = "width",
       .layoutProblem = &Main::widthLayoutProblem,
       .input = &Main::inputFieldDisplayWidth},
      {.centimetres = &Config::displayHeightCM,
       .sizeName = "height",
       .layoutProblem = &Main::heightLayoutProblem,
       .input = &Main::inputFieldDisplayHeight},
      {.text = &Config::language, .input = &Main::inputFieldLanguage},
      {.text = &Config::checked},
  };
  return columns;
}

// An empty file counts as a missing one: it holds nothing to correct.
void Main::writeDefaultConfig() {
  std::error_code error;
  if (fl::FileSystem::exists(kConfigPath) && std::filesystem::file_size(kConfigPath, error) != 0) return;
  fl::FileSystem::writeFile(kConfigPath, kConfigHeaderLine + kConfigDefaultRow);
  defaultConfigWritten = true;
}

// Every line is read alike, the header included, so the last line's first
// field gives the timed-response trial duration.
void Main::readSettings() {
  if (!fl::FileSystem::exists(kSettingsPath)) {
    fl::FileSystem::writeFile(kSettingsPath, "timedResponseTrialDuration\n" + toText(timedResponseTrialDuration));
    return;
  }
  const double defaultDuration = timedResponseTrialDuration;
  std::string lastLine;
  std::string found;
  settingsFile = fl::TextStream::openRead(kSettingsPath);
  readEachRow(settingsFile, [&](const std::string& line) {
    lastLine = line;
    found = splitFields(line).front();
    timedResponseTrialDuration = parseNumber(found);
  });
  checkOneSettingsValue(lastLine);
  // A trial without a finite length would never end, and one of no length
  // would be skipped: keep the default.
  if (!(std::isfinite(timedResponseTrialDuration) && timedResponseTrialDuration > 0)) {
    std::cerr << kSettingsPath << ": the last line holds " << (found.empty() ? "nothing" : fl::quoteValue(found))
              << ", which is no positive number of seconds; timed-response trials last the default "
              << toText(defaultDuration) << " s\n";
    timedResponseTrialDuration = defaultDuration;
  }
}

void Main::openConfig() { configFile = fl::TextStream::openRead(kConfigPath); }

// The personal best is the smallest block time below 999 s of all sessions.
void Main::readBlockTimes() {
  if (!fl::FileSystem::exists(kBlockTimePath)) {
    blockTimeFile = fl::TextStream::openWrite(kBlockTimePath);
    blockTimeFile.close();
  }
  blockTimeFile = fl::TextStream::openRead(kBlockTimePath);
  readEachRow(blockTimeFile, [&](const std::string& line) {
    double time = parseNumber(fieldAt(splitFields(line), 0));
    if (time < PBTime) PBTime = time;
  });
  blockTimeFile.close();
  blockTimeFile = fl::TextStream::openAppend(kBlockTimePath);
}

// Every line fills all nine columns, so the last line wins and a column it
// does not reach becomes unset (or NaN for a size).
void Main::readConfig() {
  readEachRow(configFile, [&](const std::string& line) {
    configValues = configLineValues(line);
    for (size_t k = 0; k < configColumns().size(); ++k) {
      const ConfigColumn& column = configColumns()[k];
      if (column.text)
        config.*column.text = fieldAt(configValues, k);
      else
        config.*column.centimetres = parseNumber(fieldAt(configValues, k));
    }
  });
}

void Main::writeNickname() { fl::FileSystem::writeFile(kNicknamePath, toText(config.nickname)); }

// The key codes of the response buttons, from the key map's first row (later
// rows are ignored); returns their number.
int Main::readKeyMap() {
  if (!fl::FileSystem::exists(kKeyMapPath)) fl::FileSystem::writeFile(kKeyMapPath, kKeyMapDefault);
  fl::TextStream keyMap = fl::TextStream::openRead(kKeyMapPath);
  std::optional<std::vector<std::string>> fields;
  readEachRow(keyMap, [&](const std::string& line) {
    if (!fields) fields = splitFields(line);
  });
  if (!fields)
    throw fl::Error(kKeyMapPath + " is empty: its first line must hold the key codes of the response keys, such as " +
                    "70<TAB>84<TAB>89<TAB>74");
  for (size_t i = 1; i <= fields->size(); ++i) buttonCode.set(i, parseInteger((*fields)[i - 1]).value_or(0));
  keyMap.close();
  return static_cast<int>(fields->size());
}

// What in data/config.cfg cannot run a session, worded once for the
// configuration screen's first line and for stderr: a line that is no line
// of nine values (its other values would be named as what shifted into their
// columns), else each value that cannot run one.
void Main::findConfigProblem() {
  std::vector<std::string> problems =
      isValueRow(configValues) ? configValueProblems() : std::vector{configRowProblem(configValues)};
  if (problems.empty()) return;
  configProblem = kConfigPath + ": " + problems.front();
  for (size_t i = 1; i < problems.size(); ++i) *configProblem += "; " + problems[i];
  std::cerr << *configProblem << "; the configuration screen opens"
            << (localeLanguageFound ? "" : " in the first language of " + kLocaleTablePath + ",")
            << " so that it can be corrected\n";
}

// A line of nine values: each value that cannot run a session. A hand other
// than R or L has no finger check, a language that the locale table does not
// offer has no texts, the display sizes must lay out the boxes and pictures,
// and a Checked other than Y or N is neither a saved nor a new configuration.
std::vector<std::string> Main::configValueProblems() const {
  std::vector<std::string> problems;
  if (!isKnownHand(config.hand)) problems.push_back("the hand " + fl::quoteValue(toText(config.hand)) + " is not R or L");
  if (!localeLanguageFound)
    problems.push_back("the language " + fl::quoteValue(toText(config.language)) + " is not in " + kLocaleTablePath +
                       ", whose first line offers " + fl::quoteValue(listed(offeredLanguages)));
  for (size_t k = 0; k < configColumns().size(); ++k) {
    const ConfigColumn& column = configColumns()[k];
    if (!column.centimetres) continue;
    std::string size = std::string("the display ") + column.sizeName + " (" + configColumnNames()[k] + ") " +
                       fl::quoteValue(configValues[k]);
    double centimetres = config.*column.centimetres;
    if (!isDisplaySize(centimetres))
      problems.push_back(size + " is no positive number of centimetres");
    else if (auto layout = (this->*column.layoutProblem)(centimetres))
      problems.push_back(size + " cannot lay out the task in a window of " + toText(theStage().stageWidth()) + " x " +
                         toText(theStage().stageHeight()) + " pixels: " + *layout + " (sizes are in centimetres)");
  }
  if (config.checked != "Y" && config.checked != "N")
    problems.push_back("Checked " + fl::quoteValue(toText(config.checked)) +
                       " is neither Y (saved by the configuration screen) nor N (not saved yet)");
  return problems;
}

// The picture must lie within the window, and so must the row of the boxes
// that the finger check shows; a box must be one pixel wide at least.
std::optional<std::string> Main::widthLayoutProblem(double centimetres) const {
  double W = theStage().stageWidth();
  double H = theStage().stageHeight();
  double perCentimetre = W / centimetres;
  double side = pictureSide(perCentimetre);
  ScreenArea picture = pictureArea(side, W, H);
  if (!(picture.x >= 0 && picture.y >= 0 && picture.right() <= W && picture.bottom() <= H))
    return "the 5 cm square picture would be " + pixels(side) + " wide";
  ScreenSpan first = responseBoxColumn(1, perCentimetre, W);
  ScreenSpan last = responseBoxColumn(kResponseButtons, perCentimetre, W);
  if (first.start < 0 || last.end() > W)
    return "the row of response boxes would be " + pixels(last.end() - first.start) + " wide";
  if (first.length < 1) return "a 1 cm response box would be " + pixels(first.length) + " wide";
  return std::nullopt;
}

// The response boxes must end above the window's lower edge, and be one pixel
// high at least.
std::optional<std::string> Main::heightLayoutProblem(double centimetres) const {
  double H = theStage().stageHeight();
  ScreenSpan row = responseBoxRow(H / centimetres, H);
  if (row.end() > H)
    return "the response boxes, 3 cm below the middle and 1 cm high, would end " + pixels(row.end() - H / 2) +
           " below the middle";
  if (row.length < 1) return "a 1 cm response box would be " + pixels(row.length) + " high";
  return std::nullopt;
}

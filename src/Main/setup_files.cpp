// The set-up files in data/: read at start-up, created with their default
// contents when missing.
#include <cmath>
#include <iostream>
#include <vector>

#include "Conversions.h"
#include "Main.h"
#include "Messages.h"
#include "TextFiles.h"
#include "fl/FileSystem.h"

namespace {

const std::string kConfigPath = "data/config.cfg";
const std::string kSettingsPath = "data/settings.cfg";
const std::string kBlockTimePath = "data/bt.dat";
const std::string kNicknamePath = "data/nick.dat";
const std::string kKeyMapPath = "data/keymap.cfg";

const std::string kConfigDefaultRow = "000\tAnon\t18\tF\tR\t29.3\t16.7\tEN\tN";
const std::string kKeyMapDefault = "70\t84\t89\t74";

// The names of the nine columns of data/config.cfg, from its header line.
const std::vector<std::string>& configColumns() {
  static const std::vector<std::string> columns =
      splitFields(kConfigHeaderLine.substr(0, kConfigHeaderLine.size() - 1));
  return columns;
}

// Whether the last line of data/config.cfg holds a value for each column.
bool isValueRow(const std::vector<std::string>& values) {
  return values.size() == configColumns().size() && values != configColumns();
}

// What keeps `values`, the last line of data/config.cfg, from being its line
// of values: its header line alone, or a number of values other than nine.
std::string configRowProblem(const std::vector<std::string>& values) {
  if (values == configColumns()) return "it holds only its header line, and no line of values after it";
  std::string expected =
      toText(static_cast<int32_t>(configColumns().size())) + " are expected (" + listed(configColumns());
  std::string held = values.empty() ? "it holds no line of values"
                                    : "its last line holds " + toText(static_cast<int32_t>(values.size())) + " values";
  return held + ", but " + expected +
         "); a comma inside a value (a decimal comma, a comma in a name) or an emptied field shifts the values "
         "after it, so every field needs a look";
}

// A display size in centimetres that can lay out the boxes and pictures.
bool isDisplaySize(double centimetres) { return std::isfinite(centimetres) && centimetres > 0; }

}  // namespace

void Main::writeDefaultConfig() {
  if (fl::FileSystem::exists(kConfigPath)) return;
  configFile = fl::TextStream::openWrite(kConfigPath);
  configFile.write(kConfigHeaderLine);
  configFile.write(kConfigDefaultRow);
  configFile.close();
}

// Every line is read alike, the header included, so the last line's first
// field gives the timed-response trial duration.
void Main::readSettings() {
  if (!fl::FileSystem::exists(kSettingsPath)) {
    settingsFile = fl::TextStream::openWrite(kSettingsPath);
    settingsFile.write("timedResponseTrialDuration\n");
    settingsFile.write(toText(timedResponseTrialDuration));
    settingsFile.close();
    return;
  }
  const double defaultDuration = timedResponseTrialDuration;
  std::string found;
  settingsFile = fl::TextStream::openRead(kSettingsPath);
  readEachRow(settingsFile, [&](const std::string& line) {
    found = splitFields(line).front();
    timedResponseTrialDuration = parseNumber(found);
  });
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
    auto fields = splitFields(line);
    configValues = fields;
    config.ID = fieldAt(fields, 0);
    config.nickname = fieldAt(fields, 1);
    config.age = fieldAt(fields, 2);
    config.sex = fieldAt(fields, 3);
    config.hand = fieldAt(fields, 4);
    config.displayWidthCM = parseNumber(fieldAt(fields, 5));
    config.displayHeightCM = parseNumber(fieldAt(fields, 6));
    config.language = fieldAt(fields, 7);
    config.checked = fieldAt(fields, 8);
  });
}

void Main::writeNickname() {
  nickFile = fl::TextStream::openWrite(kNicknamePath);
  nickFile.write(toText(config.nickname));
  nickFile.close();
}

// The key codes of the response buttons, from the key map's first row (later
// rows are ignored); returns their number.
int Main::readKeyMap() {
  if (!fl::FileSystem::exists(kKeyMapPath)) {
    fl::TextStream defaults = fl::TextStream::openWrite(kKeyMapPath);
    defaults.write(kKeyMapDefault);
    defaults.close();
  }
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
// offer has no texts, and the display size lays out the boxes and pictures.
std::vector<std::string> Main::configValueProblems() const {
  std::vector<std::string> problems;
  if (!isKnownHand(config.hand)) problems.push_back("the hand " + fl::quoteValue(toText(config.hand)) + " is not R or L");
  if (!localeLanguageFound) problems.push_back(languageNotOffered(kLocaleTablePath, config.language, offeredLanguages));
  const struct {
    const char* name;
    double centimetres;
    size_t column;  // of configValues
  } sizes[] = {{"width (WtCM)", config.displayWidthCM, 5}, {"height (HtCM)", config.displayHeightCM, 6}};
  for (const auto& size : sizes)
    if (!isDisplaySize(size.centimetres))
      problems.push_back(std::string("the display ") + size.name + " " + fl::quoteValue(configValues[size.column]) +
                         " is no positive number of centimetres");
  return problems;
}

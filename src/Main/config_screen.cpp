// The configuration screen: who the participant is and how large the display
// is. Escape saves it to data/config.cfg, puts the participant's hand pictures
// and archived trial files in place and ends the program; the values take
// effect at the next start.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <utility>

#include "Conversions.h"
#include "Main.h"
#include "Messages.h"
#include "TextFiles.h"
#include "fl/FileSystem.h"
#include "fl/Keyboard.h"
#include "fl/Mouse.h"
#include "fl/Sprite.h"
#include "fl/Stage.h"
#include "fl/System.h"
#include "fl/TextLayout.h"
#include "fl/TextMeasure.h"
#include "fl/WrapText.h"

namespace {

// The screen's instruction text: why it opened and what to do, then eight
// lines that name the input fields from top to bottom.
const std::string kUsualOpening =
    "No trial files found - enter configuration information and press ESC to exit";

// The input fields from top to bottom, each with the label that names it.
struct ScreenField {
  std::shared_ptr<fl::TextField> Main::*input;
  const char* label;
};
const ScreenField kScreenFields[] = {
    {&Main::inputFieldIdCode, "UserID"},
    {&Main::inputFieldUserNickname, "Nickname"},
    {&Main::inputFieldAge, "Age"},
    {&Main::inputFieldSex, "Sex"},
    {&Main::inputFieldHand, "Hand"},
    {&Main::inputFieldDisplayHeight, "Height of yellow bar in centimeters"},
    {&Main::inputFieldDisplayWidth, "width of red bar in centimeters"},
    {&Main::inputFieldLanguage, "Language (EN/NL/FR)"},
};

// The labels, a line each, after the opening.
const std::string& fieldLabels() {
  static const std::string labels = [] {
    std::string text;
    for (const ScreenField& field : kScreenFields) text += std::string("\n") + field.label;
    return text;
  }();
  return labels;
}

// The opening that names what is wrong with the configuration and says what
// to do, in lines no wider than `lineWidth` in `format`.
std::string problemOpening(const std::string& problem, const fl::TextFormat& format, double lineWidth) {
  return fl::wrapText(problem + "\nEnter configuration information and press ESC to exit", format, lineWidth);
}

// What a field's text is saved as: the value that start-up will read from it.
std::string savedValue(const fl::TextField& field) { return trimSpaces(field.text()); }

void drawBar(fl::Sprite& bar, uint32_t color, double x, double y, double width, double height) {
  bar.graphics().beginFill(color, 1);
  bar.graphics().drawRect(x, y, width, height);
}

// The pictures of the typed hand, img/R1.svg .. R4.svg (or L1 .. L4), become
// the hand pictures img/1001.svg .. 1004.svg; any other text copies nothing.
void copyHandPictures(const std::string& hand) {
  if (!isKnownHand(hand)) return;
  for (int finger = 1; finger <= 4; ++finger)
    fl::FileSystem::copyFile("img/" + hand + toText(finger) + ".svg", "img/100" + toText(finger) + ".svg");
}

// Why `id` cannot name the participant's folder under archive/, or nothing
// when it is a single plain path component.
std::optional<std::string> archiveFolderProblem(const std::string& id) {
  if (id.empty()) return "it is empty";
  if (id == "." || id == "..") return "it is \".\" or \"..\"";
  if (id.find_first_of("/\\") != std::string::npos) return "it contains a path separator";
  return std::nullopt;
}

// Nothing was copied, for the reason `why`: the trial files that tfiles/
// keeps run the next sessions, so name them (they may be another
// participant's).
void reportNothingCopied(const std::string& why) {
  std::cerr << "No archived trial files copied: " << why;
  std::string kept = trialFilesKept();
  if (kept.empty())
    std::cerr << "; tfiles/ holds no trial files\n";
  else
    std::cerr << "; tfiles/ keeps " << kept << ", which the next sessions run\n";
}

// Trial files numbered above `last` that tfiles/ keeps from before the copy
// of the participant's archived 001 to `last`: the sessions past `last` would
// run them, and they may be another participant's. A lab may keep shared
// later sessions there, so they are only named.
void reportLaterTrialFiles(const std::string& id, int last) {
  std::vector<std::string> later;
  for (const std::string& name : trialFileNames()) {
    std::string number = std::filesystem::path(name).stem().string();
    if (isDigits(number) && parseInteger(number).value_or(0) > last) later.push_back(name);
  }
  if (later.empty()) return;
  std::cerr << "tfiles/ keeps " << listed(later) << " from before, past the trial files 001.tfl to "
            << threeDigits(last) << ".tfl copied from archive/" << id << "/: sessions past " << threeDigits(last)
            << " would run " << (later.size() == 1 ? "it" : "them")
            << " for this participant; remove what is not meant for them\n";
}

// Copies archive/<id>/001.tfl, 002.tfl, ... into tfiles/, up to the first
// missing number. An ID that is no plain folder name copies nothing, since it
// would reach outside the participant's own folder.
void copyArchivedTrialFiles(const std::string& id) {
  if (auto problem = archiveFolderProblem(id)) {
    reportNothingCopied("the participant ID " + fl::quoteValue(id) + " cannot name a folder under archive/ (" +
                        *problem + ")");
    return;
  }
  if (!fl::FileSystem::exists("archive/" + id)) {
    reportNothingCopied("archive/ has no folder for the participant ID " + fl::quoteValue(id) +
                        " (IDs are case-sensitive)");
    return;
  }
  for (int n = 1;; ++n) {
    std::string archived = "archive/" + id + "/" + threeDigits(n) + ".tfl";
    if (!fl::FileSystem::exists(archived)) {
      if (n == 1)
        reportNothingCopied("the folder of the participant ID " + fl::quoteValue(id) + " in archive/ holds no 001.tfl");
      else
        reportLaterTrialFiles(id, n - 1);
      return;
    }
    fl::FileSystem::copyFile(archived, "tfiles/" + threeDigits(n) + ".tfl");
  }
}

}  // namespace

void Main::init(fl::Event&) {
  removeEventListener(fl::Event::ADDED_TO_STAGE, this, &Main::init);
  fl::TextFormat inputFormat;
  inputFormat.size = 32;
  for (size_t k = 0; k < std::size(kScreenFields); ++k) {
    const std::shared_ptr<fl::TextField>& field = this->*kScreenFields[k].input;
    field->setText(configInputText(kScreenFields[k].input));
    field->setX(50);
    field->setY(k == 0 ? 60 : inputFieldIdCode->y() + 43.0 * k);
    field->setType(fl::TextFieldType::INPUT);
    field->setSelectable(true);
    field->setTextColor(0x000000);
    field->setBorder(true);
    field->setBorderColor(field == inputFieldDisplayHeight  ? 0xFFFF00
                          : field == inputFieldDisplayWidth ? 0xFF0000
                                                            : 0x000000);
    field->setBackground(true);
    field->setBackgroundColor(0xFFFFFF);
    field->setWidth(200);
    field->setHeight(40);
    field->setTextFormat(inputFormat);
  }
}

void Main::configScreenFrame() {
  fl::Mouse::show();
  const fl::Stage& stage = theStage();
  double W = stage.stageWidth();
  double H = stage.stageHeight();
  if (!contains(horizontalConfigBox)) {
    drawBar(*horizontalConfigBox, 0xFF0000, 0, H / 3 * 2, W, 2);
    addChild(horizontalConfigBox);
  }
  if (!contains(verticalConfigBox)) {
    drawBar(*verticalConfigBox, 0xFFFF00, W / 2, 0, 2, H);
    addChild(verticalConfigBox);
  }
  if (configScreenOpening.empty()) layOutConfigScreenOpening(configScreenReason());
  messageField->setText(configScreenOpening + fieldLabels());
  if (configScreenOpeningFormat)
    messageField->setTextFormat(*configScreenOpeningFormat, 0, static_cast<int>(configScreenOpening.size()));
  if (!contains(inputFieldIdCode)) {
    for (const auto& field :
         {inputFieldIdCode, inputFieldRTCriterion, inputFieldUserNickname, inputFieldAge, inputFieldSex, inputFieldHand,
          inputFieldDisplayHeight, inputFieldDisplayWidth, inputFieldSessions, inputFieldLanguage})
      addChild(field);
  }
}

// The text that an input field opens with: its column's value.
std::string Main::configInputText(std::shared_ptr<fl::TextField> Main::*input) const {
  for (const ConfigColumn& column : configColumns()) {
    if (column.input != input) continue;
    return column.text ? (config.*column.text).value_or("") : toText(config.*column.centimetres);
  }
  return "";
}

// Why the screen opened, when it is not that trial files are missing: what
// in data/config.cfg cannot run a session, or a configuration that the file
// marks not saved while the trial files are there, as a save that stopped
// midway leaves it.
std::optional<std::string> Main::configScreenReason() const {
  if (configProblem) return configProblem;
  if (config.checked == "N" && !defaultConfigWritten && fl::FileSystem::exists(trialFilePath("001")))
    return kConfigPath + " says Checked N: the configuration is not marked saved, as a save that stopped midway "
                         "leaves it";
  return std::nullopt;
}

// The opening's lines are centred in the message field, clear of the input
// fields on the left and as far from its right edge, so that no field covers
// them (in a window too narrow for that, they take a column of 240 pixels).
// Where they and the labels below them would not fit the field's height in
// its own size, they take the largest smaller size that fits.
void Main::layOutConfigScreenOpening(const std::optional<std::string>& reason) {
  configScreenOpeningFormat.reset();
  if (!reason) {
    configScreenOpening = kUsualOpening;
    return;
  }
  constexpr double kGap = 10;
  constexpr double kNarrowestColumn = 240;
  constexpr double kSmallestSize = 12;
  fl::TextMeasure& measure = fl::TextMeasure::current();
  const fl::TextFormat& fieldFormat = messageField->defaultTextFormat();
  double clear = inputFieldIdCode->x() + inputFieldIdCode->width() + kGap;
  double width = messageField->width() - 2 * fl::TextLayout::kGutter;
  double column = std::max(width - 2 * clear, std::min(width / 2, kNarrowestColumn));
  double room = messageField->height() - 2 * fl::TextLayout::kGutter -
                (lineCount(fieldLabels()) - 1) * measure.lineHeight(fieldFormat);
  fl::TextFormat format = fieldFormat;
  for (double size = fieldFormat.size.value_or(kSmallestSize);; --size) {
    format.size = size;
    configScreenOpening = problemOpening(*reason, format, column);
    if (size <= kSmallestSize || lineCount(configScreenOpening) * measure.lineHeight(format) <= room) break;
  }
  if (format.size != fieldFormat.size) configScreenOpeningFormat = fl::TextFormat(std::nullopt, format.size);
}

// The pictures and trial files are copied for the values saved. The
// configuration is marked unsaved before anything is copied and saved last,
// so that a save that fails at any point (a full disk) brings the screen back
// at the next start, also where a missing tfiles/001.tfl opened it while
// Checked said Y: otherwise the new participant's trial files could run with
// the old participant's configuration.
void Main::configScreenKey(int keyCode) {
  if (keyCode != fl::Keyboard::ESCAPE) return;
  if (auto refusal = unsavableValue()) {
    std::cerr << "Not saved: " << *refusal << "\n";
    layOutConfigScreenOpening(*refusal);
    return;
  }
  rewriteConfig("N");
  copyHandPictures(savedValue(*inputFieldHand));
  copyArchivedTrialFiles(savedValue(*inputFieldIdCode));
  rewriteConfig("Y");
  fl::Mouse::hide();
  fl::System::exit(0);
}

// The first value that start-up would not read back as typed: a TAB or a
// comma separates the values of data/config.cfg, so the next start would read
// two values there and every later field one place late.
std::optional<std::string> Main::unsavableValue() const {
  for (const ScreenField& screenField : kScreenFields) {
    std::string value = savedValue(*(this->*screenField.input));
    size_t at = value.find_first_of("\t,");
    if (at == std::string::npos) continue;
    std::optional<std::string> number = decimalCommaNumber(value);
    return std::string(screenField.label) + ": " + fl::quoteValue(value) + " holds " +
           (value[at] == ',' ? "a comma" : "a TAB") + ", which " + kConfigPath +
           " takes for a separator between values, so the next start would read two values there and each later "
           "field one place late; " +
           (number ? "write a decimal point (" + withDecimalPoint(*number) + " for " + fl::quoteValue(*number) + ")"
                   : std::string("remove it")) +
           ". Nothing was saved";
  }
  return std::nullopt;
}

// The typed values as start-up will read them, with `checked` as Checked,
// replacing the file whole.
void Main::rewriteConfig(const std::string& checked) {
  configFile.close();
  std::vector<std::string> values;
  for (const ConfigColumn& column : configColumns())
    values.push_back(column.input ? savedValue(*(this->*column.input)) : checked);
  fl::FileSystem::writeFile(kConfigPath, kConfigHeaderLine + listed(values, "\t"));
}

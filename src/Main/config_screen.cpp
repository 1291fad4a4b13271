// The configuration screen: who the participant is and how large the display
// is. Escape saves it to data/config.cfg, puts the participant's hand pictures
// and archived trial files in place and ends the program; the values take
// effect at the next start.
#include <algorithm>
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
const std::string kFieldLabels =
    "\nUserID\n"
    "Nickname\n"
    "Age\n"
    "Sex\n"
    "Hand\n"
    "Height of yellow bar in centimeters\n"
    "width of red bar in centimeters\n"
    "Language (EN/NL/FR)";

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
      if (n == 1) reportNothingCopied("the folder of the participant ID " + fl::quoteValue(id) + " in archive/ holds no 001.tfl");
      return;
    }
    fl::FileSystem::copyFile(archived, "tfiles/" + threeDigits(n) + ".tfl");
  }
}

}  // namespace

void Main::init(fl::Event&) {
  removeEventListener(fl::Event::ADDED_TO_STAGE, this, &Main::init);
  const std::pair<std::shared_ptr<fl::TextField>, std::string> inputs[] = {
      {inputFieldIdCode, config.ID.value_or("")},
      {inputFieldUserNickname, config.nickname.value_or("")},
      {inputFieldAge, config.age.value_or("")},
      {inputFieldSex, config.sex.value_or("")},
      {inputFieldHand, config.hand.value_or("")},
      {inputFieldDisplayHeight, toText(config.displayHeightCM)},
      {inputFieldDisplayWidth, toText(config.displayWidthCM)},
      {inputFieldLanguage, config.language.value_or("")},
  };
  fl::TextFormat inputFormat;
  inputFormat.size = 32;
  for (size_t k = 0; k < std::size(inputs); ++k) {
    const auto& [field, text] = inputs[k];
    field->setText(text);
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
  if (configScreenOpening.empty()) layOutConfigScreenOpening();
  messageField->setText(configScreenOpening + kFieldLabels);
  if (configScreenOpeningFormat)
    messageField->setTextFormat(*configScreenOpeningFormat, 0, static_cast<int>(configScreenOpening.size()));
  if (!contains(inputFieldIdCode)) {
    for (const auto& field :
         {inputFieldIdCode, inputFieldRTCriterion, inputFieldUserNickname, inputFieldAge, inputFieldSex, inputFieldHand,
          inputFieldDisplayHeight, inputFieldDisplayWidth, inputFieldSessions, inputFieldLanguage})
      addChild(field);
  }
}

// The opening's lines are centred in the message field, clear of the input
// fields on the left and as far from its right edge, so that no field covers
// them (in a window too narrow for that, they take a column of 240 pixels).
// Where they and the labels below them would not fit the field's height in
// its own size, they take the largest smaller size that fits.
void Main::layOutConfigScreenOpening() {
  if (!configProblem) {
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
                (lineCount(kFieldLabels) - 1) * measure.lineHeight(fieldFormat);
  fl::TextFormat format = fieldFormat;
  for (double size = fieldFormat.size.value_or(kSmallestSize);; --size) {
    format.size = size;
    configScreenOpening = problemOpening(*configProblem, format, column);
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
  rewriteConfig("N");
  copyHandPictures(savedValue(*inputFieldHand));
  copyArchivedTrialFiles(savedValue(*inputFieldIdCode));
  rewriteConfig("Y");
  fl::Mouse::hide();
  fl::System::exit(0);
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

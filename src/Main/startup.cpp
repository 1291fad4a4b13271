// The constructor: the steps that prepare one run, in their order.
#include "Conversions.h"
#include "DataFolder.h"
#include "Main.h"
#include "ScreenLayout.h"
#include "fl/Error.h"
#include "fl/FileSystem.h"
#include "fl/Mouse.h"
#include "fl/Sprite.h"
#include "fl/Stage.h"
#include "fl/System.h"
#include "fl/TextLayout.h"
#include "fl/TextMeasure.h"

Main::Main(fl::DisplayObjectContainer& current) {
  current.addChild(fl::unowned<fl::DisplayObject>(this));
  loadAssetDefaults();
  startUp();
}

void Main::startUp() {
  programStartTime = now();
  fl::Mouse::hide();
  fl::Stage& stage = theStage();
  stage.addEventListener(fl::Event::ACTIVATE, this, &Main::onActivate);
  stage.addEventListener(fl::Event::DEACTIVATE, this, &Main::onDeactivate);
  if (!fl::FileSystem::exists("tfiles/" + dataFilesStr + ".tfl")) currentState = State::ConfigScreen;
  if (fl::FileSystem::exists("debug.txt")) {
    debugFlag = true;
    restTime = 1;
    initialWaitTime = 1;
    interTrialInterval = 0.1;
    interTrialIntervalForcedResponse = 0.1;
    addDebugLabel();
  }
  findFirstFreeSession();
  powerImg->render(power->graphics(), stimX, stimY, stimWidth, stimHeight);
  if (std::error_code error = makeDataFolder()) throw fl::Error("cannot create the folder data/: " + error.message());
  if (!fl::FileSystem::exists("tfiles/")) fl::FileSystem::createDirectory("tfiles/");
  writeDefaultConfig();
  readSettings();
  openConfig();
  readBlockTimes();
  readConfig();
  fl::TextStream localeTable = fl::TextStream::openRead(kLocaleTablePath);
  setLocale(localeTable, locale, config.language);
  checkShownTexts(locale);
  writeNickname();
  int W = stage.stageWidth();
  int H = stage.stageHeight();
  config.scaleHt = H / config.displayHeightCM;
  config.scaleWt = W / config.displayWidthCM;
  ScreenArea firstBox = responseBoxArea(1, config.scaleWt, config.scaleHt, W, H);
  boxY = toInteger(firstBox.y);
  boxWidth = toInteger(firstBox.width);
  boxHeight = toInteger(firstBox.height);
  loadTones();
  stage.addEventListener(fl::KeyboardEvent::KEY_DOWN, this, &Main::onKeyDown);
  addEventListener(fl::Event::ADDED_TO_STAGE, this, &Main::init);
  int buttons = readKeyMap();
  createMessageFields();
  buildResponseBoxes(buttons);
  layOutStimulus();
  // A configuration that cannot run a session opens the configuration
  // screen, which shows no stimulus: its sizes may not even lay one out.
  findConfigProblem();
  if (!configProblem) prepareStimulusPictures();
  timingMessageField->setX(0);
  timingMessageField->setY(stimY - 100.0);
  addEventListener(fl::Event::ENTER_FRAME, this, &Main::everyFrame);
  if (config.checked != "Y" || configProblem) currentState = State::ConfigScreen;
}

// A red "DEBUG" at the top left, under everything added later; as large as
// its text, so that it shows whole and the texts keep clear of it.
void Main::addDebugLabel() {
  debugLabel = std::make_shared<fl::TextField>();
  debugLabel->setText("DEBUG");
  debugLabel->setDefaultTextFormat(boldArial(30, 0xFF0000, fl::TextFormatAlign::LEFT));
  fl::TextMeasure& measure = fl::TextMeasure::current();
  const fl::TextFormat& format = debugLabel->defaultTextFormat();
  debugLabel->setWidth(measure.width(debugLabel->text(), format) + 2 * fl::TextLayout::kGutter);
  debugLabel->setHeight(measure.lineHeight(format) + 2 * fl::TextLayout::kGutter);
  addChild(debugLabel);
}

// The smallest session number from 1 up whose data file does not exist.
void Main::findFirstFreeSession() {
  while (fl::FileSystem::exists("data/" + dataFilesStr + ".dat")) {
    ++dataFiles;
    dataFilesStr = threeDigits(dataFiles);
  }
}

// Like every text field of a session's screens, both wrap their lines at
// their width, so that no text runs off the window's sides.
void Main::createMessageFields() {
  fl::Stage& stage = theStage();
  int W = stage.stageWidth();
  int H = stage.stageHeight();
  messageFormat = std::make_shared<fl::TextFormat>(boldArial(30, 0x000000, fl::TextFormatAlign::CENTER));
  messageField = std::make_shared<fl::TextField>();
  messageField->setDefaultTextFormat(*messageFormat);
  messageField->setWordWrap(true);
  messageField->setText("");
  messageField->setWidth(W);
  messageField->setHeight(0.98 * H);
  messageField->setX((W - messageField->width()) / 2);
  messageField->setY((H - messageField->height()) / 2);
  addChild(messageField);
  timingMessageField = std::make_shared<fl::TextField>();
  timingMessageField->setDefaultTextFormat(*messageFormat);
  timingMessageField->setWordWrap(true);
  timingMessageField->setText("");
  timingMessageField->setWidth(W);
  timingMessageField->setHeight(0.1 * H);
  timingMessageField->setX(1);
  timingMessageField->setY(1);
  // Above the stimulus, which a timing text that wraps keeps clear by growing up.
  timingMessageField->setAnchor(fl::TextFieldAnchor::BOTTOM);
  addChild(timingMessageField);
}

// One grey 1 cm box per key-map code, 3 cm apart, the first four symmetric
// about the middle of the stage; shown later by the finger check.
void Main::buildResponseBoxes(int count) {
  for (int i = 1; i <= count; ++i) {
    boxX = responseBoxX(i);
    auto responseBox = std::make_shared<fl::Sprite>();
    responseBox->graphics().beginFill(boxColor, 1);
    responseBox->graphics().drawRect(boxX, boxY, boxWidth, boxHeight);
    box.set(i, responseBox);
  }
  for (int i = 1; i <= count; ++i) boxPressed.set(i, nullptr);
}

// The stimulus rectangle: a 5 cm square in the middle of the stage, its side
// cut to whole pixels before it is centred.
void Main::layOutStimulus() {
  fl::Stage& stage = theStage();
  stimWidth = toInteger(pictureSide(config.scaleWt));
  ScreenArea picture = pictureArea(stimWidth, stage.stageWidth(), stage.stageHeight());
  stimHeight = toInteger(picture.height);
  stimX = toInteger(picture.x);
  stimY = toInteger(picture.y);
}

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "BlockType.h"
#include "Config.h"
#include "Localization.h"
#include "Response.h"
#include "State.h"
#include "TrialFile.h"
#include "ValueArray.h"
#include "fl/Bitmap.h"
#include "fl/Event.h"
#include "fl/SVG.h"
#include "fl/Shape.h"
#include "fl/Sound.h"
#include "fl/Sprite.h"
#include "fl/Stage.h"
#include "fl/TextField.h"
#include "fl/TextFormat.h"
#include "fl/TextLayout.h"
#include "fl/TextStream.h"

// The accuracy window: per target button (row k - 1 for button k) the outcomes
// of the last five judged first presses, newest last (1 right, 0 wrong).
using AccuracyWindow = std::vector<std::vector<int32_t>>;

// The task object: one sprite holding the whole state of a run and all of the
// task's behaviour. Times are seconds of now() unless marked otherwise.
class Main : public fl::Sprite {
 public:
  // The response buttons 1 to 4: the finger check shows their boxes, only
  // their keys are responses and the accuracy window has a row for each;
  // boxes that a longer key map makes are never shown.
  static constexpr int kResponseButtons = 4;
  // Every kept block time, one a line; the smallest is the personal best.
  static inline const std::string kBlockTimePath = "data/bt.dat";

  // Joins `current` first, so that the stage is known to start-up, then
  // loads the pictures and sounds and sets up the run.
  explicit Main(fl::DisplayObjectContainer& current);

  // Listeners and delayed calls.
  void everyFrame(fl::Event& event);
  void onActivate(fl::Event& event);
  void onDeactivate(fl::Event& event);
  void onKeyDown(fl::KeyboardEvent& event);
  void init(fl::Event& event);
  void closeProgram();
  // Forces the session's data file and data/bt.dat to disk. It takes
  // milliseconds, so it runs only where nothing is timed: at a block's end,
  // at the session's end, and once the event loop has ended.
  void syncSessionFiles();

  std::vector<int32_t> randomArray(const std::vector<int32_t>& items);
  void playBeep();
  void playBeep1();
  void playBeep2();
  void playBeep3();
  void playBeep4();
  double roundFloat(double x);
  double secondsToMilliseconds(double x);
  void setRTCriterion(fl::TextStream& dataFile, const std::string& session);
  std::shared_ptr<fl::Shape> showSVG(int32_t stimulusCode, const std::shared_ptr<fl::Shape>& current);
  int32_t accuracyArraySum(const AccuracyWindow& window);
  double median(std::vector<double>& values);
  TrialFile& parseTFile(const std::string& name);
  Localization& setLocale(fl::TextStream& table, Localization& record, const std::optional<std::string>& language);
  // False when the last setLocale found no column for its language and took
  // the first language's texts instead.
  bool localeLanguageFound = true;
  // The languages that the header of the last locale table read offers.
  std::vector<std::string> offeredLanguages;
  // The values of the last line of data/config.cfg, as it was split, each
  // without the spaces around it and without empty values after the ninth.
  std::vector<std::string> configValues;
  // What in data/config.cfg cannot run a session (a line that does not hold
  // nine values, a hand other than R or L, a language that the locale table
  // does not offer, a display size that is no positive number): the
  // configuration screen opens and shows it. Unset when nothing is wrong.
  std::optional<std::string> configProblem;
  // data/config.cfg was missing or empty, and this start wrote its defaults.
  bool defaultConfigWritten = false;
  // The last block ended when its loop moved onto the next block's separator
  // row, counting a trial for it, which the next finger check takes back; an
  // early end counts none.
  bool separatorCounted = false;
  // The block that ended last keeps its time in data/bt.dat. Judged once, at
  // the block's end, it also decides whether the rest announces a new
  // personal best, so that no record is announced for a time not kept.
  bool blockTimeKept = false;

  // Fields, in the order of the task's field table.
  bool debugFlag = false;
  Localization locale;
  BlockType currentBlockType = BlockType::ReactionTimeBlock;
  bool accuracyCriterionFlag = false;
  AccuracyWindow accuracyArray = emptyAccuracyWindow();
  int32_t currentPhase = 0;
  bool phaseFlag = false;
  bool svgMode = true;
  double programStartTime = 0;
  double blockStartTime = 0;
  double blockDuration = 0;
  double initialWaitTime = 3;
  double restTime = 10;
  double restStartTime = 0;
  double interTrialInterval = 0.3;
  double interTrialIntervalForcedResponse = 0.3;
  double interTrialIntervalStart = 0;
  bool trialStartFlag = false;
  double penaltyDuration = 1;
  double showPBTime = 3;
  double delayTransferTime = 0;
  bool delayTransferFlag = false;
  State currentState = State::PowerScreen;
  State resumeState = State::PowerScreen;
  GrowArray<int32_t> buttonCode;  // key codes of buttons 1..n; entry 0 unused
  Response response;
  bool startBool = false;
  bool finalBlockButtonPress = false;
  GrowArray<bool> buttonFlags;
  ValueArray RTArray;
  Value sessionFile = std::string();
  std::shared_ptr<fl::TextField> messageField;
  std::shared_ptr<fl::TextFormat> messageFormat;
  std::shared_ptr<fl::TextField> sessionMessageField;
  std::shared_ptr<fl::TextFormat> sessionMessageFormat;
  std::shared_ptr<fl::TextField> subjectMessageField;
  std::shared_ptr<fl::TextFormat> subjectFieldMessageFormat;
  std::shared_ptr<fl::TextFormat> creditFieldMessageFormat;
  std::shared_ptr<fl::TextField> fingerMessageField;
  GrowArray<std::shared_ptr<fl::Sprite>> box;         // response boxes 1..n
  GrowArray<std::shared_ptr<fl::Sprite>> boxPressed;  // highlights 1..n; null = none
  GrowArray<std::shared_ptr<fl::Sprite>> barChart;
  bool myProgressDisplay = false;
  double chartMax = 180;
  double chartMin = 0;
  GrowArray<std::shared_ptr<fl::Sprite>> tick;
  GrowArray<std::shared_ptr<fl::TextField>> tickText;
  int32_t block = 1;
  int32_t totalBlocks = 0;
  std::shared_ptr<fl::TextField> timingMessageField;
  std::shared_ptr<fl::SVG> stim1;
  std::shared_ptr<fl::SVG> stim2;
  std::shared_ptr<fl::SVG> stim3;
  std::shared_ptr<fl::SVG> stim4;
  std::shared_ptr<fl::SVG> stim11;
  std::shared_ptr<fl::SVG> stim12;
  std::shared_ptr<fl::SVG> stim13;
  std::shared_ptr<fl::SVG> stim14;
  std::shared_ptr<fl::SVG> stim1001;
  std::shared_ptr<fl::SVG> stim1002;
  std::shared_ptr<fl::SVG> stim1003;
  std::shared_ptr<fl::SVG> stim1004;
  std::shared_ptr<fl::SVG> powerImg;
  std::shared_ptr<fl::Shape> power = std::make_shared<fl::Shape>();
  std::shared_ptr<fl::SVG> keyboard;
  std::shared_ptr<fl::Shape> fingers = std::make_shared<fl::Shape>();
  int32_t stimWidth = 200;  // pixels
  int32_t stimHeight = 200;
  int32_t stimX = 100;
  int32_t stimY = 100;
  std::shared_ptr<fl::TextField> inputFieldIdCode = std::make_shared<fl::TextField>();
  std::shared_ptr<fl::TextField> inputFieldRTCriterion = std::make_shared<fl::TextField>();
  std::shared_ptr<fl::TextField> inputFieldUserNickname = std::make_shared<fl::TextField>();
  std::shared_ptr<fl::TextField> inputFieldAge = std::make_shared<fl::TextField>();
  std::shared_ptr<fl::TextField> inputFieldSex = std::make_shared<fl::TextField>();
  std::shared_ptr<fl::TextField> inputFieldHand = std::make_shared<fl::TextField>();
  std::shared_ptr<fl::TextField> inputFieldDisplayHeight = std::make_shared<fl::TextField>();
  std::shared_ptr<fl::TextField> inputFieldDisplayWidth = std::make_shared<fl::TextField>();
  std::shared_ptr<fl::TextField> inputFieldSessions = std::make_shared<fl::TextField>();
  std::shared_ptr<fl::TextField> inputFieldLanguage = std::make_shared<fl::TextField>();
  int32_t boxY = 0;  // pixels
  int32_t boxX = 0;
  int32_t boxWidth = 0;
  int32_t boxHeight = 0;
  uint32_t boxColor = 0xBBBBBB;
  uint32_t boxCorrectColor = 0x00FF00;
  uint32_t boxErrorColor = 0xFF0000;
  uint32_t barColor = 0x6495ED;
  uint32_t lineColor = 0x000000;
  std::shared_ptr<fl::Sprite> chartYBar = std::make_shared<fl::Sprite>();
  std::shared_ptr<fl::Sprite> errorBox = std::make_shared<fl::Sprite>();
  GrowArray<std::shared_ptr<fl::Sound>> tone;  // 0 buzzer, 1..8 streak tones
  std::shared_ptr<fl::Sound> beep;
  std::shared_ptr<fl::Sound> beep1;
  std::shared_ptr<fl::Sound> beep2;
  std::shared_ptr<fl::Sound> beep3;
  std::shared_ptr<fl::Sound> beep4;
  std::shared_ptr<fl::Sound> personalBestTone;
  std::shared_ptr<fl::Sound> taskChangeTone;
  std::shared_ptr<fl::Sound> coinTone;
  double volume = 1;
  fl::SoundTransform volumeTransform = fl::SoundTransform(1);
  bool volumeFlag = false;
  fl::TextStream configFile;
  fl::TextStream settingsFile;
  Value fin;
  fl::TextStream fout;
  fl::TextStream blockTimeFile;
  fl::TextStream nickFile;
  int32_t session = 1;
  std::string sessionStr = "001";
  int32_t dataFiles = 1;
  std::string dataFilesStr = "001";
  TrialFile tFile;
  int32_t lineNum = 0;
  bool PBFlag = false;
  double PBTime = 999;  // 999 = no personal best
  bool penaltyFlag = false;
  double penaltyStartTime = 0;
  int32_t beepInterval = 400;  // milliseconds
  double timedResponseTrialDuration = 3;
  Config config;
  std::shared_ptr<fl::Sprite> horizontalConfigBox = std::make_shared<fl::Sprite>();
  std::shared_ptr<fl::Sprite> verticalConfigBox = std::make_shared<fl::Sprite>();
  GrowArray<std::shared_ptr<fl::Bitmap>> stimList;
  int32_t trial = 0;
  int32_t trialFileLine = 1;
  std::shared_ptr<fl::Bitmap> stimulus;
  std::shared_ptr<fl::Shape> svgStimulus = std::make_shared<fl::Shape>();
  int32_t responseNumber = 0;
  double startTime = 0;
  double RT = 0;
  double recOnset = 99.9;
  int32_t tally = 0;
  bool firstResponse = true;
  bool exitFlag = false;
  bool myProgressFlag = false;
  int32_t creditScore = 0;
  Value creditIncrement = std::string("-");
  std::shared_ptr<fl::TextField> creditScoreField;

 private:
  static AccuracyWindow emptyAccuracyWindow() {
    return AccuracyWindow(kResponseButtons, std::vector<int32_t>(5, 0));
  }

  // The time base: the framework's millisecond clock in seconds, read afresh.
  static double now();
  // Time bounds, decided in whole units of the clock: `since` is a time that
  // now() gave, so the time passed since it is a whole number of
  // milliseconds, compared exactly with `seconds` taken to the microsecond.
  // A bound of NaN seconds is never reached.
  static int64_t millisecondsSince(double since);
  static bool passedAtLeast(double since, double seconds);  // now() - since >= seconds
  static bool passedMoreThan(double since, double seconds);  // now() - since > seconds
  fl::Stage& theStage() const;

  // Start-up (startup.cpp, setup_files.cpp, pictures_sounds.cpp).
  void loadAssetDefaults();
  void startUp();
  void addDebugLabel();
  void findFirstFreeSession();
  void writeDefaultConfig();
  void readSettings();
  void openConfig();
  void readBlockTimes();
  void readConfig();
  void writeNickname();
  int readKeyMap();
  void loadTones();
  void prepareStimulusPictures();
  void createMessageFields();
  void buildResponseBoxes(int count);
  void layOutStimulus();
  void findConfigProblem();
  std::vector<std::string> configValueProblems() const;
  // A column of data/config.cfg: the field of `config` that it fills (a text,
  // or a display size in centimetres that must lay out the task) and the
  // input field whose text the configuration screen saves in it (none for
  // Checked, which the screen sets itself).
  struct ConfigColumn {
    std::optional<std::string> Config::*text = nullptr;
    double Config::*centimetres = nullptr;
    const char* sizeName = nullptr;
    std::optional<std::string> (Main::*layoutProblem)(double centimetres) const = nullptr;
    std::shared_ptr<fl::TextField> Main::*input = nullptr;
  };
  // The nine columns in their order.
  static const std::vector<ConfigColumn>& configColumns();
  std::optional<std::string> widthLayoutProblem(double centimetres) const;
  std::optional<std::string> heightLayoutProblem(double centimetres) const;

  // Frame steps, in the order everyFrame tests them.
  void pauseStep();
  void configScreenFrame();
  void volumeTestFrame();
  void powerScreenFrame();
  void fingerCheckFrame();
  void phaseScreenFrame();
  void trialStartStep();
  void trialStep();
  void countdownStep();
  void rapidResponseStep();
  void penaltyStep();
  void restFrame();
  void progressChartFrame();
  void closingFrame();

  // Key handlers, in the order onKeyDown tests them.
  void configScreenKey(int keyCode);
  void volumeTestKey(int keyCode);
  void powerScreenKey(int keyCode);
  void fingerCheckKey(int keyCode);
  void phaseScreenKey(int keyCode);
  void responseStep(int keyCode);
  void progressChartKey(int keyCode);
  void lastRestKey(int keyCode);

  void playSound(const fl::Sound& sound);
  // CapsLock and Backspace pause and resume the task.
  static bool isPauseKey(int keyCode);
  // Clears the timing text when it shows a pause text.
  void takeOffPauseText();

  // Shared display steps (display.cpp).
  // Takes `object` off the task's display list when it is on it.
  void takeOff(const std::shared_ptr<fl::DisplayObject>& object);
  // The left edge of response box `button` with the stage width of the moment.
  int32_t responseBoxX(int button) const;
  // A new highlight in `color` over response box `button`, kept as entry
  // `button` of boxPressed and added on top.
  void drawHighlight(int button, uint32_t color);
  // Takes every highlight off the display list; the entries stay set.
  void takeOffHighlights();
  // Takes the response buttons' boxes off the display list when box 1 is on it.
  void takeOffResponseBoxes();
  void resetAccuracyWindow();
  // Puts the current row's picture on top; a picture already on show is kept.
  void showRowPicture();
  // The task's text formats: bold Arial of `size` in `color`, aligned by `align`.
  static fl::TextFormat boldArial(double size, uint32_t color, fl::TextFormatAlign align);

  // Texts fitted to the window (screen_texts.cpp). Each is shown whole inside
  // the window and clear of everything drawn but text, in the message
  // format, or else in the largest smaller size that shows it so, down to
  // 60 %; past that it is cut at the window's edge and stderr names it once.
  // The screen-wide message, its lines centred and clear of the power
  // picture and the debug label beside them.
  void showMessage(const ScreenText& message);
  // The timing text (a pause, too early or late, credit gained) above the
  // stimulus, growing up as it wraps.
  void showTimingText(const std::string& text);
  // The finger prompt above the response boxes, growing up as it wraps.
  void showFingerPrompt(LocaleText prompt);
  void fitText(fl::TextField& field, const ScreenText& shown, bool flowsBesideThings);
  static std::string flowedText(const fl::TextField& field, const std::string& text,
                                const std::vector<fl::Rectangle>& beside);
  static fl::TextLayout layOutWhole(fl::TextField& field);
  bool showsWhole(const fl::TextField& field, const fl::TextLayout& layout,
                  const std::vector<fl::Rectangle>& keptClear) const;
  std::vector<fl::Rectangle> drawnBesideTexts() const;
  std::vector<fl::Rectangle> keptClearOfTexts() const;
  void reportCutText(const ScreenText& shown);
  // The message last asked for and the lines it was shown in, so that a
  // frame step asking for it again changes nothing.
  std::string askedMessage;
  std::string shownMessage;
  // The texts already named on stderr as shown cut, by their locale keys.
  std::set<std::string> reportedCutTexts;
  // The red "DEBUG" at the top left, in debug mode.
  std::shared_ptr<fl::TextField> debugLabel;

  // Trial loops and responses (rapid_trials.cpp, timed_trials.cpp, responses.cpp).
  void presentRapidTrial();
  void endRapidBlock();
  bool blockTimeQualifies() const;
  void endPenalty();
  void judgeRapidResponse(int button);
  void recordFirstPress(int32_t target, bool correct);
  void endTimedBlock();
  void startTimedTrial();
  void showTimedPicture();
  void judgeTimedResponse(int button);
  void creditPress();
  int responseButton(int keyCode) const;
  std::string sessionDataPath() const;
  void appendDataLine(int row, size_t index);
  void testAccuracyCriterion(int row);
  void endBlockEarly();

  // Rests, progress chart and closing (rest.cpp, progress_chart.cpp).
  void takeCreditIncrement();
  bool isNewPersonalBest() const;
  void recordPersonalBest();
  ScreenText restText(bool afterLastBlock) const;
  void endRest();
  std::string composeRestText(const std::string& text) const;
  std::vector<std::string> rereadBlockTimes();
  void addBars(const std::vector<std::string>& blockTimes);
  void addAxisAndTicks();
  void takeOffChart();
  // closeProgram is scheduled on the first closing frame only.
  bool closeProgramScheduled = false;

  // Configuration screen, power screen and volume test, finger check and
  // phase instructions (config_screen.cpp, power_volume.cpp, finger_check.cpp).
  void rewriteConfig(const std::string& checked);
  // The instruction text's opening lines, wrapped once to the message field,
  // and the format that fits them to its height where its own does not.
  std::string configScreenOpening;
  std::optional<fl::TextFormat> configScreenOpeningFormat;
  std::optional<std::string> configScreenReason() const;
  void layOutConfigScreenOpening(const std::optional<std::string>& reason);
  std::string configInputText(std::shared_ptr<fl::TextField> Main::*input) const;
  std::optional<std::string> unsavableValue() const;
  void stepVolume(bool up);
  void startSession();
  void checkFingerCheckSetup() const;
  void checkTrialTable(const std::string& name) const;
  void showFingerCheck();
  void completeFingerCheck();
  void leaveFingerCheck();
};

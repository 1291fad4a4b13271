// The get-ready countdown and the rapid-response loop: presentation, streak
// tones, penalties, highlights, the accuracy window and block ends.
#include <gtest/gtest.h>

#include "Main.h"
#include "support/TaskHarness.h"

namespace {

constexpr int kIntervalPassed = 301;         // just over the 0.3 s inter-trial interval

// A row of dashes that opens each block. The tests put one before each block's rows.
const std::string kSeparator = "1\t-\t-\t-\t-\n";

// A rapid-response row of the given target, showing symbol 1.
std::string rapidRow(int target, const std::string& assessment = "false") {
  // The fields are 1, the assessment flag, picture 1, the target button, and the onset text "999",
  // which marks a row of the rapid loop.
  return "1\t" + assessment + "\t1\t" + std::to_string(target) + "\t999\n";
}

std::string rapidRows(const std::vector<int>& targets) {
  std::string rows;
  for (int target : targets) rows += rapidRow(target);
  return rows;
}

// A started task reading `trials` as its trial file, one second into the run.
struct Session : TrialSession {
  explicit Session(const std::string& trials) : TrialSession(trials) { run.host.advance(1000); }

  void startCountdown() {
    // The countdown counts from startTime, so setting it here starts the countdown at the current
    // time.
    task.currentState = State::InitialWait;
    task.startTime = seconds();
  }
  // Runs the countdown to its end and shows the block's first picture.
  void startRapidBlock() {
    startCountdown();
    // Three seconds of countdown, then just over the interval, after which the block's first
    // picture shows.
    after(3000);
    after(kIntervalPassed);
    ASSERT_EQ(task.currentState, State::StimulusWait);
  }
  // A correct press, then the frame that shows the next picture.
  void answerAndGoOn(int button) {
    press(button);
    // Just over the interval, so after a correct press the next row's picture is showing.
    after(kIntervalPassed);
  }

  std::vector<std::string> soundsExceptBeeps() const {
    // The beep comes with every picture, so dropping it leaves only the feedback tones.
    std::vector<std::string> names;
    for (const auto& sound : run.host.sounds)
      if (sound.name != "audio/beep.wav") names.push_back(sound.name);
    return names;
  }
};

std::string orch(int n) { return "audio/orch" + std::to_string(n) + ".wav"; }

}  // namespace

TEST(Countdown, ShowsTheWholeSecondsLeftThenClearsItselfAndStartsTheBlock) {
  Session session(kSeparator + rapidRows({1, 2}));
  Main& task = session.task;
  // %waitTime% becomes the whole seconds left, and the quotes are dropped.
  task.locale.getReady = "Get \"ready\" %waitTime%";
  // Leftover text in the timing field, which the end of the countdown must clear.
  task.timingMessageField->setText("left over");
  session.startCountdown();
  const struct {
    int elapsedMs;
    const char* text;
  } cases[] = {{0, "Get ready 3"},    {999, "Get ready 3"},  {1000, "Get ready 2"},
               {1999, "Get ready 2"}, {2000, "Get ready 1"}, {2999, "Get ready 1"}};
  int elapsed = 0;
  for (const auto& [elapsedMs, text] : cases) {
    session.after(elapsedMs - elapsed);
    elapsed = elapsedMs;
    EXPECT_EQ(task.messageField->text(), text) << elapsedMs << " ms";
    EXPECT_EQ(task.currentState, State::InitialWait);
  }
  session.after(3000 - elapsed);
  EXPECT_EQ(task.messageField->text(), "");
  EXPECT_EQ(task.timingMessageField->text(), "");
  // The block's start and the first interval's start are both the moment the countdown ends.
  EXPECT_EQ(task.blockStartTime, session.seconds());
  EXPECT_EQ(task.interTrialIntervalStart, session.seconds());
  EXPECT_EQ(task.currentState, State::StimulusInit) << "the interval has just begun: no picture yet";
  EXPECT_FALSE(session.shows(task.svgStimulus));
}

TEST(Countdown, ChoosesTheLoopByTheExactOnsetTextOfTheDecidingRow) {
  const struct {
    const char* name;
    std::string trials;
    int trialFileLine;
    State chosen;
  } cases[] = {
      {"first block: row 2", kSeparator + rapidRow(1) + "1\tfalse\t1\t1\t1.2\n", 1, State::StimulusInit},
      {"first block: timed row 2", kSeparator + "1\tfalse\t1\t1\t1.2\n" + rapidRow(1), 1, State::TRInitialize},
      {"\"999.0\" is no rapid onset", kSeparator + "1\tfalse\t1\t1\t999.0\n", 1, State::TRInitialize},
      {"later block: five rows on", kSeparator + rapidRows({1, 1}) + kSeparator + rapidRows({1, 1, 1, 1, 1}), 4,
       State::StimulusInit},
      {"later block: past the table's end reads \"null\"", kSeparator + rapidRows({1, 1}) + kSeparator + rapidRow(1), 4,
       State::TRInitialize},
  };
  for (const auto& [name, trials, trialFileLine, chosen] : cases) {
    SCOPED_TRACE(name);
    Session session(trials);
    session.task.trialFileLine = trialFileLine;
    session.startCountdown();
    session.after(3000);
    EXPECT_EQ(session.task.currentState, chosen);
  }
}

TEST(RapidTrials, FirstPictureAppearsWithTheBeepOnceTheIntervalHasPassed) {
  Session session(kSeparator + rapidRows({2, 3}));
  Main& task = session.task;
  session.startCountdown();
  session.after(3000);
  // 299 ms into the interval: still no picture and no beep.
  session.after(kIntervalPassed - 2);
  EXPECT_EQ(task.currentState, State::StimulusInit);
  EXPECT_TRUE(session.run.host.sounds.empty());
  // 301 ms: the picture and its beep come on the same frame.
  session.after(2);
  EXPECT_EQ(task.currentState, State::StimulusWait);
  EXPECT_EQ(task.trialFileLine, 2);
  EXPECT_EQ(task.trial, 1);
  EXPECT_TRUE(task.trialStartFlag);
  EXPECT_EQ(task.startTime, session.seconds());
  EXPECT_EQ(session.layerOf(task.svgStimulus), task.numChildren() - 1) << "the picture lies on top";
  EXPECT_EQ(task.svgStimulus->graphics().commands().at(0).picture, task.stim1);
  ASSERT_EQ(session.run.host.sounds.size(), 1u);
  EXPECT_EQ(session.run.host.sounds[0].name, "audio/beep.wav");
  EXPECT_EQ(session.run.host.sounds[0].atMilliseconds, session.run.host.nowMilliseconds());
}

TEST(RapidTrials, StreakTonesFollowTheTallyAndAWrongPressSoundsTheBuzzer) {
  const struct {
    const char* name;
    std::vector<bool> correctPresses;
    std::vector<std::string> tones;
    std::vector<int> tallies;
  } cases[] = {
      {"correct, correct, wrong, correct",
       {true, true, false, true},
       {orch(1), orch(2), "audio/buzzer.wav", orch(1)},
       {1, 2, 0, 1}},
      {"ten correct",
       std::vector<bool>(10, true),
       {orch(1), orch(2), orch(3), orch(4), orch(5), orch(6), orch(7), orch(8), orch(8), orch(8)},
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
  };
  for (const auto& [name, correctPresses, tones, tallies] : cases) {
    SCOPED_TRACE(name);
    // Twelve rows all with target 1, enough for ten presses without reaching the block's end.
    Session session(kSeparator + rapidRows(std::vector<int>(12, 1)));
    session.startRapidBlock();
    std::vector<int> seen;
    for (bool correct : correctPresses) {
      if (correct) {
        session.answerAndGoOn(1);
      } else {
        session.press(2);
        // 1001 ms, just past the one-second penalty.
        session.after(1001);  // the penalty ends
      }
      seen.push_back(session.task.tally);
    }
    EXPECT_EQ(session.soundsExceptBeeps(), tones);
    EXPECT_EQ(seen, tallies);
  }
}

TEST(RapidTrials, WrongPressStartsOnePenaltyAndBuzzer) {
  Session session(kSeparator + rapidRows({1, 1}));
  Main& task = session.task;
  session.startRapidBlock();
  session.after(100);
  session.press(2);
  double penaltyStart = session.seconds();
  EXPECT_TRUE(task.penaltyFlag);
  EXPECT_EQ(task.penaltyStartTime, penaltyStart);
  EXPECT_EQ(task.currentState, State::StimulusWait);

  session.after(500);
  session.press(3);
  session.press(1);
  // Neither the wrong press of 3 nor the right press of 1, both 500 ms in, restarts the clock.
  EXPECT_EQ(task.penaltyStartTime, penaltyStart) << "presses during the penalty do not extend it";
  EXPECT_EQ(session.soundsExceptBeeps(), std::vector<std::string>{"audio/buzzer.wav"});
  EXPECT_EQ(task.currentState, State::StimulusWait) << "the target key during a penalty is not judged";

  ASSERT_EQ(task.errorBox->graphics().commands().size(), 1u);
  const auto& frame = task.errorBox->graphics().commands()[0];
  EXPECT_EQ(frame.color, 0xFF0000u);
  // The frame lies 5 pixels outside the picture on each side, so its width and height are 10
  // larger.
  EXPECT_EQ(frame.rect.x, task.stimX - 5);
  EXPECT_EQ(frame.rect.y, task.stimY - 5);
  EXPECT_EQ(frame.rect.width, task.stimWidth + 10);
  EXPECT_EQ(frame.rect.height, task.stimHeight + 10);
  EXPECT_GE(session.layerOf(task.errorBox), 0);
  EXPECT_LT(session.layerOf(task.errorBox), session.layerOf(task.svgStimulus)) << "the frame lies behind the picture";

  // 500 + 498 = 998 ms since the wrong press.
  session.after(498);  // 998 ms into the penalty
  EXPECT_TRUE(task.penaltyFlag);
  // At 1001 ms the penalty is over: the flag is cleared, the start time reset and the frame taken
  // off.
  session.after(3);
  EXPECT_FALSE(task.penaltyFlag);
  EXPECT_EQ(task.penaltyStartTime, 0);
  EXPECT_FALSE(session.shows(task.errorBox));
  EXPECT_TRUE(session.shows(task.svgStimulus));

  session.after(100);
  // A wrong press after the penalty starts a new one from this moment, with a second buzzer.
  session.press(4);
  EXPECT_EQ(task.penaltyStartTime, session.seconds()) << "a full new penalty";
  EXPECT_EQ(session.soundsExceptBeeps().size(), 2u);
  session.after(10);
  EXPECT_TRUE(session.shows(task.errorBox));
  // The frame shows again, still with its one command, so it is not drawn a second time.
  EXPECT_EQ(task.errorBox->graphics().commands().size(), 1u) << "the frame is drawn once";
}

TEST(RapidTrials, HighlightsMarkThePressedBoxesUntilThePenaltyOrTrialEnds) {
  Session session(kSeparator + rapidRows({3, 1}));
  Main& task = session.task;
  session.startRapidBlock();
  session.press(2);
  // Button 2 against target 3 is wrong, and a red highlight is placed at box 2's x.
  auto red = task.boxPressed.get(2);
  ASSERT_TRUE(red);
  EXPECT_EQ(red->graphics().commands().at(0).color, 0xFF0000u);
  EXPECT_EQ(red->graphics().commands().at(0).rect.x, task.box.get(2)->graphics().commands().at(0).rect.x);
  EXPECT_TRUE(session.shows(red));

  session.after(1001);
  EXPECT_FALSE(session.shows(red)) << "the penalty's end takes it off";
  // The same wrong button again: its entry is still set, so nothing is drawn or shown, but the
  // press still starts a penalty.
  session.press(2);
  EXPECT_EQ(task.boxPressed.get(2), red) << "entry 2 is still set: nothing new is drawn";
  EXPECT_FALSE(session.shows(red));
  EXPECT_TRUE(task.penaltyFlag) << "the press is still judged wrong";

  session.after(1001);
  // The target, 3: a green highlight.
  session.press(3);
  auto green = task.boxPressed.get(3);
  ASSERT_TRUE(green);
  EXPECT_EQ(green->graphics().commands().at(0).color, 0x00FF00u);
  session.after(200);
  EXPECT_TRUE(session.shows(green)) << "through the interval";
  session.after(kIntervalPassed - 200);
  EXPECT_FALSE(session.shows(green)) << "gone when the next picture shows";
  // Presenting the next picture clears both entries.
  EXPECT_FALSE(task.boxPressed.get(3));
  EXPECT_FALSE(task.boxPressed.get(2));
}

TEST(RapidTrials, OnlyATrialsFirstPressMovesTheAccuracyWindow) {
  Session session(kSeparator + rapidRows({2, 2, 4}));
  Main& task = session.task;
  // Index 1 holds the window for target 2, so index = target − 1.
  task.accuracyArray[1] = {1, 1, 0, 1, 1};
  session.startRapidBlock();
  session.press(1);  // wrong first press
  session.after(1001);
  session.answerAndGoOn(2);  // correct after the error: adds nothing
  // Only the wrong first press counts: the window shifts left and takes a 0, turning {1,1,0,1,1}
  // into {1,0,1,1,0}.
  EXPECT_EQ(task.accuracyArray[1], (std::vector<int32_t>{1, 0, 1, 1, 0}));
  // A correct first press on the next target-2 row adds a 1: {0,1,1,0,1}.
  session.answerAndGoOn(2);
  session.press(4);
  EXPECT_EQ(task.accuracyArray[1], (std::vector<int32_t>{0, 1, 1, 0, 1}));
  // A correct first press on target 4 shifts a 1 into the window at index 3.
  EXPECT_EQ(task.accuracyArray[3], (std::vector<int32_t>{0, 0, 0, 0, 1}));
}

TEST(RapidTrials, TargetOutsideTheButtonsLeavesTheAccuracyWindowUnchanged) {
  // Targets outside 1 to 4, and a target that is not a number.
  for (const char* target : {"0", "5", "-3", "x"}) {
    SCOPED_TRACE(target);
    Session session(kSeparator + "1\tfalse\t1\t" + target + "\t999\n");
    Main& task = session.task;
    task.accuracyArray[0] = {1, 1, 1, 1, 1};
    AccuracyWindow before = task.accuracyArray;
    session.startRapidBlock();
    session.press(1);
    EXPECT_EQ(task.accuracyArray, before);
    // A press of 1 still counts as wrong and buzzes, but the window does not move.
    EXPECT_TRUE(task.penaltyFlag);
    EXPECT_EQ(session.soundsExceptBeeps(), std::vector<std::string>{"audio/buzzer.wav"});
  }
}

TEST(RapidTrials, PictureLeavesHalfwayThroughTheIntervalAfterACorrectPress) {
  Session session(kSeparator + rapidRows({1, 1, 1}));
  Main& task = session.task;
  session.startRapidBlock();
  auto first = task.svgStimulus;
  session.press(1);
  // The picture leaves at half the 0.3 s interval: at 149 ms it is still shown.
  session.after(149);
  EXPECT_TRUE(session.shows(first));
  session.after(2);
  EXPECT_FALSE(session.shows(first));
  // At the interval's end the next row's picture shows.
  session.after(kIntervalPassed - 151);
  EXPECT_TRUE(session.shows(task.svgStimulus));
  EXPECT_NE(task.svgStimulus, first) << "a new picture for the next row";

  auto second = task.svgStimulus;
  // One jump of 301 ms with no frame at the midpoint.
  session.answerAndGoOn(1);  // no frame between half and full interval
  EXPECT_FALSE(session.shows(second)) << "the previous row's picture, still on screen, goes at the presentation";
  EXPECT_TRUE(session.shows(task.svgStimulus));
  EXPECT_NE(task.svgStimulus, second) << "a new picture for the next row";
  EXPECT_EQ(task.trialFileLine, 4);
}

TEST(RapidTrials, BlockEndAtASeparatorResetsTheWindowAndStartsTheRest) {
  Session session(kSeparator + rapidRows({1, 2}) + kSeparator + rapidRows({1}));
  Main& task = session.task;
  session.startRapidBlock();
  double blockStart = task.blockStartTime;
  session.answerAndGoOn(1);
  session.press(2);
  // The correct press of target 2 has just entered the window's last slot.
  EXPECT_EQ(task.accuracyArray[1][4], 1);
  session.after(kIntervalPassed);
  EXPECT_EQ(task.currentState, State::Rest);
  EXPECT_EQ(task.trialFileLine, 4);
  EXPECT_EQ(task.trial, 3);
  EXPECT_EQ(task.restStartTime, session.seconds());
  EXPECT_EQ(task.blockDuration, session.seconds() - blockStart);
  // All four windows are reset to five zeros for the next block.
  EXPECT_EQ(task.accuracyArray, AccuracyWindow(4, std::vector<int32_t>(5, 0)));
  // The green highlight of the last press is taken off as the rest begins.
  EXPECT_FALSE(session.shows(task.boxPressed.get(2)));
}

// The one rule that decides whether a block keeps its time also decides
// whether the rest announces it as a new personal best (there is none yet).
TEST(RapidTrials, BlockTimeLineAndRecordOnlyForRapidSymbolBlocksWithoutAssessment) {
  const struct {
    const char* name;
    std::string trials;
    int presses;
    bool written;
  } cases[] = {
      {"separator after an unassessed block", kSeparator + rapidRows({1, 1}) + kSeparator + rapidRow(1), 2, true},
      {"\"f\" counts as unassessed", kSeparator + rapidRow(1, "f") + rapidRow(1) + kSeparator + rapidRow(1), 2, true},
      {"a spreadsheet's FALSE counts as unassessed",
       kSeparator + rapidRow(1, "FALSE") + rapidRow(1, "FALSE") + kSeparator + rapidRow(1), 2, true},
      {"learning block", kSeparator + rapidRow(1, "true") + rapidRow(1) + kSeparator + rapidRow(1), 2, false},
      {"a spreadsheet's TRUE is a learning block",
       kSeparator + rapidRow(1, "TRUE") + rapidRow(1, "TRUE") + kSeparator + rapidRow(1), 2, false},
      {"hand pictures", kSeparator + "1\tfalse\t1001\t1\t999\n" + rapidRow(1) + kSeparator + rapidRow(1), 2, false},
      {"second-to-last row not \"999\"",
       kSeparator + rapidRow(1) + "1\tfalse\t1\t1\t999.0\n" + rapidRow(1) + kSeparator + rapidRow(1), 3, false},
      {"one-row block reads its own separator", kSeparator + rapidRow(1) + kSeparator + rapidRow(1), 1, false},
      {"end of the table after an unassessed block", kSeparator + rapidRows({1, 1}), 2, true},
      {"end of the table after a learning block", kSeparator + rapidRow(1, "true") + rapidRow(1, "true"), 2, false},
      {"end of the table after hand pictures", kSeparator + "1\tfalse\t1004\t1\t999\n1\tfalse\t1004\t1\t999\n", 2,
       false},
      {"end of the table after a one-row block", kSeparator + rapidRow(1), 1, false},
  };
  for (const auto& [name, trials, presses, written] : cases) {
    SCOPED_TRACE(name);
    Session session(trials);
    session.startRapidBlock();
    for (int i = 0; i < presses; ++i) session.answerAndGoOn(1);
    ASSERT_EQ(session.task.currentState, State::Rest);
    // Read while the task still holds data/bt.dat, so the line must already be on disk.
    std::string lines = session.run.folder.read("data/bt.dat");  // read while the task still holds the file
    EXPECT_EQ(lines.empty(), !written) << lines;
    EXPECT_EQ(session.task.PBFlag, written) << "a record only for a time that is kept";
    int recordTones = 0;
    for (const auto& sound : session.run.host.sounds) recordTones += sound.name == "audio/newPB.wav";
    // The newPB tone plays exactly once when a time is kept, and never otherwise.
    EXPECT_EQ(recordTones, written ? 1 : 0);
  }
}

TEST(RapidTrials, BlockTimeLineHoldsTheSecondsFromCountdownEndToBlockEnd) {
  Session session(kSeparator + rapidRows({1, 1}));
  session.startCountdown();
  // The countdown ends here, and the block time counts from this moment.
  session.after(3000);
  session.after(kIntervalPassed);
  session.answerAndGoOn(1);
  // 301 + 301 + 11398 = 12000 ms since the countdown ended.
  session.run.host.advance(11398);
  session.press(1);
  // 12000 + 500 = 12500 ms, which gives 12.5 s.
  session.after(500);  // 12.5 s after the countdown ended
  ASSERT_EQ(session.task.currentState, State::Rest);
  EXPECT_EQ(session.task.blockDuration, 12.5);
  // The time is written as its decimal value in seconds, followed by a newline.
  EXPECT_EQ(session.run.folder.read("data/bt.dat"), "12.5\n");
}

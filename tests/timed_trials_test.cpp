// The timed-response loop: timing beeps, the picture at its onset, the fixed
// trial time, the judgement of the first press, credit and block ends.
#include <gtest/gtest.h>

#include "Main.h"
#include "fl/Keyboard.h"
#include "support/TaskHarness.h"

namespace {

// Separator row. It starts the table, and a later one ends a block with a rest.
const std::string kSeparator = "1\t-\t-\t-\t-\n";

// A timed-response row with target button 1, showing symbol 1 at `onset`.
std::string timedRow(const std::string& onset = "0.5") { return "1\tfalse\t1\t1\t" + onset + "\n"; }

// A started task reading `trials` as its trial file, with the credit display
// that the power screen would have made.
struct Session : TrialSession {
  // The power screen would create the credit field; the locale texts are set so that the judged
  // messages can be compared.
  explicit Session(const std::string& trials) : TrialSession(trials) {
    task.creditScoreField = std::make_shared<fl::TextField>();
    task.locale.creditSingular = "credit";
    task.locale.creditPlural = "credits";
    task.locale.tooEarly = "Too early";
    task.locale.tooLate = "Too late";
  }

  // Starts the block's first trial at `atMilliseconds` on the clock.
  void startTrialAt(int atMilliseconds) {
    // Advances the clock by the difference so that it reads exactly atMilliseconds. One frame then
    // moves the state from TRInitialize to TRWait, and the assertion checks that this happened.
    run.host.advance(atMilliseconds - run.host.nowMilliseconds());
    task.blockStartTime = seconds();
    task.currentState = State::TRInitialize;
    run.host.frame();
    ASSERT_EQ(task.currentState, State::TRWait);
  }

  int coins() const {
    int count = 0;
    // One coin sound plays per credited press, as the tests below check.
    for (const auto& sound : run.host.sounds) count += sound.name == "audio/coin.wav";
    return count;
  }
};

}  // namespace

TEST(TimedTrials, TrialStartClearsTheTextsAndResetsTheTrialRecord) {
  Session session(kSeparator + timedRow() + timedRow());
  Main& task = session.task;
  // Stale texts and response values are set beforehand, so the checks below prove the trial start
  // clears them.
  task.messageField->setText("Get ready... 0");
  task.timingMessageField->setText("Too late");
  task.responseNumber = 3;
  task.recOnset = 0.4;
  session.startTrialAt(2000);
  EXPECT_EQ(task.messageField->text(), "");
  EXPECT_EQ(task.timingMessageField->text(), "");
  EXPECT_EQ(task.responseNumber, 0);
  // 999.99 marks that no onset has been recorded yet. startTime is 2.0 because the trial started
  // at 2000 ms.
  EXPECT_EQ(task.recOnset, 999.99);
  EXPECT_EQ(task.startTime, 2.0);
  EXPECT_EQ(task.trial, 1);
  EXPECT_EQ(task.trialFileLine, 2);
}

TEST(TimedTrials, FourTimingBeepsSound400MillisecondsApartEvenDuringAPause) {
  Session session(kSeparator + timedRow());
  session.startTrialAt(2000);
  // Caps Lock pauses the trial. The four beeps still fall at 0, 400, 800 and 1200 ms after the
  // start over the next 5 s.
  session.run.host.key(fl::Keyboard::CAPS_LOCK);
  ASSERT_EQ(session.task.currentState, State::Paused);
  session.run.host.advance(5000);
  std::vector<std::pair<std::string, int>> heard;
  for (const auto& sound : session.run.host.sounds) heard.emplace_back(sound.name, sound.atMilliseconds);
  EXPECT_EQ(
      heard,
      (std::vector<std::pair<std::string, int>>{
          {"audio/beep1.wav", 2000}, {"audio/beep2.wav", 2400}, {"audio/beep3.wav", 2800}, {"audio/beep4.wav", 3200}}));
}

// The first beep marks the trial's start: it sounds in the frame that starts
// the trial, before that frame is drawn, not a frame later.
TEST(TimedTrials, FirstBeepSoundsInTheTrialStartFrameBeforeItIsDrawn) {
  Session session(kSeparator + timedRow());
  session.startTrialAt(2000);
  // startTrialAt runs a single frame, so exactly one sound, at 2000 ms, means the first beep came
  // in that frame.
  ASSERT_EQ(session.run.host.sounds.size(), 1u);
  EXPECT_EQ(session.run.host.sounds[0].name, "audio/beep1.wav");
  EXPECT_EQ(session.run.host.sounds[0].atMilliseconds, 2000);
}

TEST(TimedTrials, PictureAppearsAtItsOnsetUnderTheTimingText) {
  Session session(kSeparator + timedRow("0.5"));
  Main& task = session.task;
  session.startTrialAt(2000);
  // With a 0.5 s onset the picture is still hidden at 490 ms and shown by 510 ms. The recorded
  // onset is the 0.51 s frame time, not the nominal 0.5.
  session.after(490);
  EXPECT_FALSE(session.shows(task.svgStimulus));
  EXPECT_EQ(task.recOnset, 999.99);
  session.after(20);
  ASSERT_TRUE(session.shows(task.svgStimulus));
  EXPECT_EQ(task.svgStimulus->graphics().commands().at(0).picture, task.stim1);
  EXPECT_NEAR(task.recOnset, 0.51, 1e-9);
  // The timing text is the top layer and the picture sits just under it.
  EXPECT_EQ(session.layerOf(task.timingMessageField), task.numChildren() - 1);
  EXPECT_EQ(session.layerOf(task.svgStimulus), task.numChildren() - 2);
  auto shown = task.svgStimulus;
  session.after(300);
  EXPECT_EQ(task.svgStimulus, shown) << "drawn once per trial";
  EXPECT_NEAR(task.recOnset, 0.51, 1e-9) << "the first showing is recorded";
}

TEST(TimedTrials, OnsetDecidesWhetherAndWhenThePictureShows) {
  const struct {
    std::string row;
    bool shownAtStart;
    bool shownInTrial;
  } cases[] = {
      {timedRow("0"), true, true},      {timedRow("2.9"), false, true},     {timedRow("4"), false, false},
      {timedRow("soon"), false, false}, {"1\tfalse\t1\t1\n", false, false},  // no onset cell
  };
  for (const auto& [row, shownAtStart, shownInTrial] : cases) {
    SCOPED_TRACE(row);
    Session session(kSeparator + row);
    Main& task = session.task;
    session.startTrialAt(2000);
    EXPECT_EQ(session.shows(task.svgStimulus), shownAtStart);
    if (shownAtStart) {
      EXPECT_EQ(task.recOnset, 0);
    }
    session.after(2950);
    EXPECT_EQ(session.shows(task.svgStimulus), shownInTrial);
    EXPECT_EQ(task.recOnset == 999.99, !shownInTrial);
  }
}

TEST(TimedTrials, TrialLastsItsFixedTimeWhateverIsPressed) {
  Session session(kSeparator + timedRow() + timedRow());
  Main& task = session.task;
  session.startTrialAt(2000);
  // A press at 200 ms does not end the trial: it is still waiting at 2990 ms and has ended by 3010
  // ms. The next trial starts one frame later, reading the next line.
  session.after(200);
  session.press(1);
  session.after(2790);
  EXPECT_EQ(task.currentState, State::TRWait);
  session.after(20);
  EXPECT_EQ(task.currentState, State::TRInitialize) << "the next trial starts in the following frame";
  EXPECT_EQ(task.trialFileLine, 2);
  session.after(10);
  EXPECT_EQ(task.currentState, State::TRWait);
  EXPECT_EQ(task.trialFileLine, 3);
  EXPECT_EQ(task.startTime, session.seconds());
  EXPECT_FALSE(session.shows(task.svgStimulus)) << "the previous picture went at the trial start";
}

TEST(TimedTrials, FirstPressIsJudgedByTheResponseWindowWithBothBoundsIncluded) {
  // The trial starts at 2.781 s on the clock, where a difference of seconds
  // would put presses at exactly 1.1 s and 1.3 s just outside the window. A
  // wrong button at either bound shows no text: a correct one's credit text
  // would cover a too-early or too-late text shown before it.
  const struct {
    // The target is button 1, and the window runs from 1.1 s to 1.3 s inclusive. The correct
    // button is highlighted 0x00FF00 and a wrong one 0xFF0000. Only the correct button inside the
    // window earns a credit; a wrong button outside it gets the early or late text.
    int pressMs;
    int button;
    const char* text;
    uint32_t highlight;
    int32_t credit;
  } cases[] = {
      {1050, 1, "Too early", 0x00FF00, 0}, {1099, 1, "Too early", 0x00FF00, 0}, {1100, 1, "+1 credit", 0x00FF00, 1},
      {1300, 1, "+1 credit", 0x00FF00, 1}, {1301, 1, "Too late", 0x00FF00, 0},  {1310, 1, "Too late", 0x00FF00, 0},
      {1200, 2, "", 0xFF0000, 0},          {300, 3, "Too early", 0xFF0000, 0},  {2500, 4, "Too late", 0xFF0000, 0},
      {1100, 2, "", 0xFF0000, 0},          {1300, 2, "", 0xFF0000, 0},          {1099, 2, "Too early", 0xFF0000, 0},
      {1301, 2, "Too late", 0xFF0000, 0},
  };
  for (const auto& [pressMs, button, text, highlight, credit] : cases) {
    SCOPED_TRACE(std::to_string(pressMs) + " ms, button " + std::to_string(button));
    Session session(kSeparator + timedRow());
    Main& task = session.task;
    task.creditIncrement = int32_t{1};
    session.startTrialAt(2781);
    // The clock advances with no frame, so the press is judged at exactly pressMs after the start.
    session.run.host.advance(pressMs);
    session.press(button);
    EXPECT_EQ(task.timingMessageField->text(), text);
    ASSERT_TRUE(session.shows(task.boxPressed.get(button)));
    EXPECT_EQ(task.boxPressed.get(button)->graphics().commands().at(0).color, highlight);
    EXPECT_EQ(task.creditScore, credit);
    EXPECT_EQ(session.coins(), credit);
    EXPECT_EQ(task.currentState, State::TRWait) << "a press does not end the trial";
    EXPECT_FALSE(task.penaltyFlag);
    EXPECT_EQ(task.tally, 0);
  }
}

TEST(TimedTrials, CreditedPressAddsTheIncrementAndShowsScoreAndGain) {
  const struct {
    Value increment;
    int32_t scoreBefore;
    const char* display;
    const char* gain;
  } cases[] = {
      {int32_t{2}, 0, "2 credits", "+2 credits"},
      {int32_t{1}, 0, "1 credit", "+1 credit"},
      {int32_t{1}, 1, "2 credits", "+1 credit"},
      {int32_t{1}, -2, "-1 credit", "+1 credit"},
      {int32_t{0}, 3, "3 credits", "+0 credits"},
      {int32_t{-2}, 0, "-2 credits", "+-2 credits"},
      {int32_t{-1}, 0, "-1 credit", "+-1 credit"},
      {std::string("-"), 5, "5 credits", ""},
      {int32_t{2147483647}, 1, "-2147483648 credits", "+2147483647 credits"},  // the 32-bit score wraps
  };
  for (const auto& [increment, scoreBefore, display, gain] : cases) {
    SCOPED_TRACE(display);
    Session session(kSeparator + timedRow());
    Main& task = session.task;
    task.creditIncrement = increment;
    task.creditScore = scoreBefore;
    session.startTrialAt(2000);
    session.run.host.advance(1200);
    session.press(1);
    EXPECT_EQ(task.creditScoreField->text(), display);
    EXPECT_EQ(task.timingMessageField->text(), gain);
    // A coin plays whenever there is gain text, including for increments of zero or below.
    EXPECT_EQ(session.coins(), *gain ? 1 : 0);
  }
}

TEST(TimedTrials, OnlyTheFirstPressOfATrialIsJudged) {
  Session session(kSeparator + timedRow());
  Main& task = session.task;
  task.creditIncrement = int32_t{1};
  session.startTrialAt(2000);
  session.run.host.advance(500);
  // A wrong press at 500 ms is judged too early. The correct press at 1200 ms, inside the window,
  // is ignored: it gets no highlight or credit, and responseNumber stays 1.
  session.press(2);
  session.run.host.advance(700);
  session.press(1);
  EXPECT_EQ(task.timingMessageField->text(), "Too early");
  EXPECT_FALSE(task.boxPressed.get(1));
  EXPECT_EQ(task.creditScore, 0);
  EXPECT_EQ(task.responseNumber, 1);
}

TEST(TimedTrials, HighlightStaysUntilTheNextTrialStartsAndIsDrawnAgainThere) {
  Session session(kSeparator + timedRow() + timedRow());
  Main& task = session.task;
  session.startTrialAt(2000);
  session.run.host.advance(1200);
  session.press(1);
  // The highlight object stays shown for the rest of its trial. The next trial start removes it
  // from the stage but keeps the entry, and the next press draws a new object.
  auto first = task.boxPressed.get(1);
  session.after(1790);
  EXPECT_TRUE(session.shows(first));
  session.after(20);  // the trial ends
  session.after(10);  // the next one starts
  EXPECT_FALSE(session.shows(first));
  EXPECT_EQ(task.boxPressed.get(1), first) << "the entry stays set";
  session.run.host.advance(1200);
  session.press(1);
  EXPECT_NE(task.boxPressed.get(1), first);
  EXPECT_TRUE(session.shows(task.boxPressed.get(1)));
}

TEST(TimedTrials, SeparatorRowEndsTheBlockWithARestAndNoBlockTime) {
  Session session(kSeparator + timedRow() + kSeparator + timedRow());
  Main& task = session.task;
  // Row 2 of the accuracy window is filled with ones beforehand. The block end resets the whole
  // window to four rows of five zeros.
  task.accuracyArray[2] = {1, 1, 1, 1, 1};
  session.startTrialAt(2000);
  session.run.host.advance(1200);
  session.press(1);
  // The press came at 3200 ms. After 1810 ms more the trial has ended at 5010, and the next frame
  // reads the separator and rests.
  session.after(1810);
  session.after(10);
  EXPECT_EQ(task.currentState, State::Rest);
  EXPECT_EQ(task.trialFileLine, 3);
  EXPECT_EQ(task.restStartTime, session.seconds());
  // The block's duration is the current time less the 2.0 s block start, yet bt.dat stays empty,
  // so no block time is written.
  EXPECT_EQ(task.blockDuration, session.seconds() - 2.0);
  EXPECT_EQ(task.accuracyArray, AccuracyWindow(4, std::vector<int32_t>(5, 0)));
  EXPECT_FALSE(session.shows(task.svgStimulus));
  EXPECT_FALSE(session.shows(task.boxPressed.get(1)));
  EXPECT_EQ(session.run.folder.read("data/bt.dat"), "");
}

TEST(TimedTrials, EndOfTheTableEndsTheSessionWithoutARest) {
  Session session(kSeparator + timedRow());
  Main& task = session.task;
  double blockDuration = task.blockDuration;
  session.startTrialAt(2000);
  // Nothing follows the last row, so the session exits without a rest. blockDuration keeps its
  // earlier value and bt.dat stays empty.
  session.after(3010);
  session.after(10);
  EXPECT_EQ(task.currentState, State::Exiting);
  EXPECT_EQ(task.trialFileLine, task.lineNum);
  EXPECT_EQ(task.blockDuration, blockDuration);
  EXPECT_EQ(session.run.folder.read("data/bt.dat"), "");
}

// The response step: which presses are recorded, the data line of each, the
// target cell's conversion and the early end of a learning block.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "Main.h"
#include "fl/Keyboard.h"
#include "support/TaskHarness.h"

namespace {

// The Session fixture writes this header before any press. dataLines checks that the file begins
// with it and skips exactly its length before splitting lines.
const std::string kHeader =
    "Subject\tSession\tBlock\tStamp\tTrial\tDesOnset\tRecOnset\tStimulus\tTargetButton\tResponseNum\t"
    "ResponseButton\tRT\tCorrect\tTally\tCredit\t2019-05-07 09:30:05\n";
// These are the names of the fifteen tab-separated values of each data line, in file order. They
// match the first fifteen header names.
const std::vector<std::string> kColumns = {"Subject",        "Session",  "Block",    "Stamp",        "Trial",
                                           "DesOnset",       "RecOnset", "Stimulus", "TargetButton", "ResponseNum",
                                           "ResponseButton", "RT",       "Correct",  "Tally",        "Credit"};

// This row's first cell is 1 and every other cell is "-". Each table here starts with it, so the
// first trial is row 2.
const std::string kSeparator = "1\t-\t-\t-\t-\n";

std::vector<std::string> splitAtTabs(const std::string& line) {
  std::vector<std::string> values;
  std::stringstream in(line);
  // std::getline stops at the end of the line, so a trailing tab adds no empty value and the
  // column count check below fails for it.
  for (std::string value; std::getline(in, value, '\t');) values.push_back(value);
  return values;
}

// A started task reading `trials` as its trial file, with the session data
// file begun as the session start does.
struct Session : TrialSession {
  // The header goes in at construction, since every recorded press appends a line to data/001.dat.
  explicit Session(const std::string& trials) : TrialSession(trials) { run.folder.write("data/001.dat", kHeader); }

  // The rapid-response trial of `row`, its picture shown at `atMilliseconds`.
  void showRapidTrial(int row, int atMilliseconds) {
    // The advance is the difference from now, so atMilliseconds is an absolute host time and must
    // not lie before the current one.
    run.host.advance(atMilliseconds - run.host.nowMilliseconds());
    // StimulusInit steps one row forward before presenting, so starting from row - 1 puts up row
    // `row`. trialFileLine then holds that row number, counted from 1.
    task.trialFileLine = row - 1;
    task.interTrialIntervalStart = -1;
    task.currentState = State::StimulusInit;
    // One frame runs the init step. ASSERT_EQ in a void helper only leaves the helper, so the
    // calling test carries on after a failure.
    run.host.frame();
    ASSERT_EQ(task.currentState, State::StimulusWait);
  }
  // The timed-response trial of `row`, started at `atMilliseconds`.
  void startTimedTrial(int row, int atMilliseconds) {
    // This uses the same absolute-time rule as showRapidTrial.
    run.host.advance(atMilliseconds - run.host.nowMilliseconds());
    task.trialFileLine = row - 1;
    task.currentState = State::TRInitialize;
    run.host.frame();
    ASSERT_EQ(task.currentState, State::TRWait);
  }

  // The data lines after the header, each as its fifteen values by name.
  std::vector<std::map<std::string, std::string>> dataLines() const {
    std::string content = run.folder.read("data/001.dat");
    // EXPECT rather than ASSERT, so a wrong header is reported and parsing still goes on.
    EXPECT_EQ(content.substr(0, kHeader.size()), kHeader);
    std::vector<std::map<std::string, std::string>> lines;
    std::stringstream in(content.substr(kHeader.size()));
    for (std::string line; std::getline(in, line);) {
      auto values = splitAtTabs(line);
      // A line with the wrong count is reported. The loop maps only the names both sides have, and
      // a missing name later reads as "" through std::map's operator[].
      EXPECT_EQ(values.size(), kColumns.size()) << line;
      std::map<std::string, std::string> named;
      for (size_t i = 0; i < values.size() && i < kColumns.size(); ++i) named[kColumns[i]] = values[i];
      lines.push_back(named);
    }
    return lines;
  }
};

// All five outcomes right for every button but the oldest of button 1, so
// that one more right first press on target 1 fills the window.
AccuracyWindow oneShortOfFull() {
  // This is four buttons by five outcomes, where 1 is right. Nineteen of the twenty cells are 1,
  // and the tests below expect a right first press on target 1 to make all twenty 1.
  AccuracyWindow window(4, std::vector<int32_t>(5, 1));
  window[0][0] = 0;
  return window;
}

}  // namespace

TEST(Responses, RapidPressesAppendTheirFifteenValuesAndCloseTheFile) {
  // The table has one trial: stimulus 1, target button 2, designed onset 999.
  Session session(kSeparator + "1\tfalse\t1\t2\t999\n");
  Main& task = session.task;
  // The picture goes up at 4250 ms and the press comes 500 ms later. That gives Stamp 4.75, host
  // time in seconds, and RT 0.5.
  session.showRapidTrial(2, 4250);
  session.run.host.advance(500);
  // Button 1 against target 2 is wrong: ResponseNum 0, Correct 0, Tally 0, and a penalty starts.
  // The file is reopened and closed for each line.
  session.press(1);
  EXPECT_FALSE(task.fout.isOpen()) << "closed after every line";
  EXPECT_EQ(session.run.folder.read("data/001.dat"),
            kHeader + "000\t001\t1\t4.75\t1\t999\t99.9\t1\t2\t0\t1\t0.5\t0\t0\t0\n");
  session.after(1250);  // the penalty ends
  // This press lands at 6000 ms: Stamp 6, and RT 1.75 from the picture at 4.25. As the second
  // press it has ResponseNum 1, and being right it raises Tally to 1.
  session.press(2);
  EXPECT_EQ(session.run.folder.read("data/001.dat"), kHeader +
                                                         "000\t001\t1\t4.75\t1\t999\t99.9\t1\t2\t0\t1\t0.5\t0\t0\t0\n" +
                                                         "000\t001\t1\t6\t1\t999\t99.9\t1\t2\t1\t2\t1.75\t1\t1\t0\n");
  EXPECT_FALSE(task.fout.isOpen());
}

TEST(Responses, TimedPressLineCarriesTheOnsetsAndTheCreditAfterJudgement) {
  Session session(kSeparator + "1\tfalse\t3\t3\t0.5\n");
  Main& task = session.task;
  // With a credit field and an increment of 2, the right press brings Credit from 0 to 2 before
  // the line is written.
  task.creditScoreField = std::make_shared<fl::TextField>();
  task.creditIncrement = int32_t{2};
  // Block is written from task.block, 2 here, not from the table's first cell, which is 1.
  task.block = 2;
  session.startTimedTrial(2, 2000);
  // The frame 600 ms in is the first past the designed onset of 0.5 s, so RecOnset is 0.6.
  session.after(600);
  // This advances time without a frame. The press is 1200 ms after the trial start, so RT 1.2
  // counts from the trial start, not from the onset.
  session.run.host.advance(600);
  session.press(3);
  auto lines = session.dataLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["Block"], "2");
  EXPECT_EQ(lines[0]["DesOnset"], "0.5");
  EXPECT_EQ(lines[0]["RecOnset"], "0.6");
  EXPECT_EQ(lines[0]["RT"], "1.2");
  EXPECT_EQ(lines[0]["ResponseButton"], "3");
  EXPECT_EQ(lines[0]["Correct"], "1");
  EXPECT_EQ(lines[0]["Credit"], "2");
}

TEST(Responses, RecordedPressesDependOnTheState) {
  const struct {
    State state;
    // StimulusWait records each press, TRWait only its first, and the other states none.
    size_t linesAfterTwoPresses;
  } cases[] = {
      {State::StimulusWait, 2}, {State::TRWait, 1},      {State::StimulusInit, 0},
      {State::TRInitialize, 0}, {State::InitialWait, 0}, {State::Rest, 0},
  };
  for (const auto& [state, linesAfterTwoPresses] : cases) {
    SCOPED_TRACE(static_cast<int>(state));
    Session session(kSeparator + "1\tfalse\t1\t1\t999\n");
    // Row 2 is the one trial. No frame runs, so only the key handler acts on the state set here.
    session.task.trialFileLine = 2;
    session.task.currentState = state;
    // SPACE is outside the key map, so the count depends on recording alone, not on judging.
    session.run.host.key(fl::Keyboard::SPACE);
    session.run.host.key(fl::Keyboard::SPACE);
    EXPECT_EQ(session.dataLines().size(), linesAfterTwoPresses);
  }
}

TEST(Responses, KeyOutsideTheKeyMapIsRecordedByItsCodeAndNothingElse) {
  Session session(kSeparator + "1\tfalse\t1\t1\t999\n");
  Main& task = session.task;
  session.showRapidTrial(2, 2000);
  // This snapshot shows that the unmapped press leaves the accuracy window unchanged.
  AccuracyWindow before = task.accuracyArray;
  size_t soundsBefore = session.run.host.sounds.size();
  session.run.host.key(fl::Keyboard::SPACE);
  auto lines = session.dataLines();
  ASSERT_EQ(lines.size(), 1u);
  // ResponseButton holds the raw key code, 32 for SPACE, and is judged wrong against target 1.
  EXPECT_EQ(lines[0]["ResponseButton"], "32");
  EXPECT_EQ(lines[0]["Correct"], "0");
  EXPECT_EQ(lines[0]["TargetButton"], "1");
  EXPECT_EQ(session.run.host.sounds.size(), soundsBefore);
  EXPECT_FALSE(task.penaltyFlag);
  EXPECT_FALSE(task.boxPressed.get(1));

  // A mapped key on target 1 is judged and counted. Since SPACE was already the trial's first
  // press, this one does not enter the window.
  session.press(1);
  EXPECT_EQ(task.tally, 1) << "the response key is still judged";
  EXPECT_EQ(task.accuracyArray, before) << "but it was not the trial's first press";
  EXPECT_EQ(session.dataLines().at(1)["ResponseNum"], "1");
}

TEST(Responses, KeyThatEndsAPauseIsRecordedWithItsKeyCode) {
  const struct {
    State state;
    int key;
  } cases[] = {
      {State::StimulusWait, fl::Keyboard::CAPS_LOCK},
      {State::StimulusWait, fl::Keyboard::BACKSPACE},
      {State::TRWait, fl::Keyboard::CAPS_LOCK},
      {State::TRWait, fl::Keyboard::BACKSPACE},
  };
  for (const auto& [state, key] : cases) {
    SCOPED_TRACE(key);
    Session session(kSeparator + "1\tfalse\t1\t1\t999\n");
    // The pause keys are tried in both waiting states.
    if (state == State::StimulusWait) {
      session.showRapidTrial(2, 2000);
    } else {
      session.startTimedTrial(2, 2000);
    }
    // The first press enters Paused and writes nothing.
    session.run.host.key(key);
    EXPECT_EQ(session.task.currentState, State::Paused);
    EXPECT_TRUE(session.dataLines().empty()) << "the key that starts a pause is not recorded";
    // The same key leaves the pause for the state it came from, and this press is written with its
    // own key code.
    session.run.host.key(key);
    EXPECT_EQ(session.task.currentState, state);
    auto lines = session.dataLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["ResponseButton"], std::to_string(key));
  }
}

TEST(Responses, FirstPressOfATimedTrialUsesUpItsOneRecordedPress) {
  Session session(kSeparator + "1\tfalse\t1\t1\t0.5\n");
  Main& task = session.task;
  session.startTimedTrial(2, 2000);
  // SPACE, outside the key map, takes the timed trial's single recorded press.
  session.run.host.key(fl::Keyboard::SPACE);
  session.run.host.advance(1200);
  // The press at 1200 ms is neither written nor judged, so no box lights and no timing message
  // appears.
  session.press(1);
  EXPECT_EQ(session.dataLines().size(), 1u);
  EXPECT_FALSE(task.boxPressed.get(1)) << "the response key is not judged";
  EXPECT_EQ(task.timingMessageField->text(), "");
}

TEST(Responses, PressesDuringAPenaltyAreRecordedButNotJudged) {
  Session session(kSeparator + "1\tfalse\t1\t3\t999\n");
  Main& task = session.task;
  session.showRapidTrial(2, 2000);
  // Button 2 against target 3 starts a penalty.
  session.press(2);
  double penaltyStart = task.penaltyStartTime;
  size_t soundsBefore = session.run.host.sounds.size();
  session.after(300);
  // The penalty still runs 300 ms in. The right answer is written with Correct 1, but Tally, the
  // state, the penalty start, the sounds and the box all stay as they were.
  session.press(3);
  auto lines = session.dataLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1]["Correct"], "1");
  EXPECT_EQ(lines[1]["Tally"], "0");
  EXPECT_EQ(task.currentState, State::StimulusWait);
  EXPECT_EQ(task.penaltyStartTime, penaltyStart);
  EXPECT_EQ(session.run.host.sounds.size(), soundsBefore);
  EXPECT_FALSE(task.boxPressed.get(3));
}

TEST(Responses, TargetCellBecomesItsIntegerAtTheFirstResponseKey) {
  const struct {
    const char* cell;
    const char* integer;
    const char* correctOnButton2;
  } cases[] = {{"2.0", "2", "1"}, {"2x", "2", "1"}, {"two", "0", "0"}};
  for (const auto& [cell, integer, correctOnButton2] : cases) {
    SCOPED_TRACE(cell);
    Session session(kSeparator + "1\tfalse\t1\t" + cell + "\t999\n");
    session.showRapidTrial(2, 2000);
    // SPACE is written before any response key, so its line shows the cell as given. press(2) is
    // the first response key and converts the cell.
    session.run.host.key(fl::Keyboard::SPACE);
    session.press(2);
    auto lines = session.dataLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["TargetButton"], cell);
    EXPECT_EQ(lines[1]["TargetButton"], integer);
    EXPECT_EQ(lines[1]["Correct"], correctOnButton2);
    // The table cell itself now holds the integer, so later lines of the row show it too.
    EXPECT_EQ(session.task.tFile.targetButton.get(2), Value(int32_t{std::stoi(integer)}));
  }
}

// The rest after the early end shows the learning block's own time; no
// block time is kept for it, and no trial is counted for a separator row.
// Learning rows are marked true in any letter case, as spreadsheets save it.
TEST(Responses, FullAccuracyWindowEndsALearningBlockEarly) {
  for (const char* learning : {"true", "TRUE", "T"}) {
    SCOPED_TRACE(learning);
    std::string trials = kSeparator;
    // Rows 2 to 25 are learning trials with targets 1, 2, 3, 4 repeating.
    for (int row = 0; row < 24; ++row)
      trials += std::string("1\t") + learning + "\t1\t" + std::to_string(row % 4 + 1) + "\t999\n";
    // Row 26 opens the next block and row 27 is its one trial.
    trials += "-\t-\t-\t-\t-\n1\tfalse\t1\t1\t999\n";
    Session session(trials);
    Main& task = session.task;
    task.PBTime = 50;
    // The early end overwrites this value: the check below expects 6.02, not 42.
    task.blockDuration = 42;  // an earlier block's
    session.run.host.advance(1000);
    task.currentState = State::InitialWait;
    // The countdown runs from startTime. After 3000 ms it has ended, and each later 301 ms brings
    // the next picture.
    task.startTime = session.seconds();
    session.after(3000);
    for (int trial = 1; trial <= 20; ++trial) {
      session.after(301);
      ASSERT_EQ(task.currentState, State::StimulusWait) << "trial " << trial;
      // Button (trial - 1) % 4 + 1 matches the target of row trial + 1, so every first press is
      // right. Five per button fill the window at trial 20, row 21.
      session.press((trial - 1) % 4 + 1);
    }
    EXPECT_EQ(task.currentState, State::Rest);
    // Rows 22 to 25 are skipped, and the line stands on row 26, the next block's opening row.
    EXPECT_EQ(task.trialFileLine, 26) << "the rows left in the block are skipped";
    EXPECT_EQ(task.trial, 20);
    EXPECT_FALSE(task.separatorCounted);
    EXPECT_EQ(task.restStartTime, session.seconds());
    // Twenty steps of 301 ms from the countdown's end give 6.02 s.
    EXPECT_EQ(task.blockDuration, 20 * 0.301) << "from the countdown's end to the criterion's press";
    session.after(10);
    // The text is read one 10 ms frame into the rest.
    EXPECT_NE(task.messageField->text().find("This block: 6.02 s"), std::string::npos) << task.messageField->text();
    // After the early end every outcome of the window is 0 again.
    EXPECT_EQ(task.accuracyArray, AccuracyWindow(4, std::vector<int32_t>(5, 0)));
    EXPECT_FALSE(session.shows(task.svgStimulus));
    EXPECT_FALSE(session.shows(task.boxPressed.get(4)));
    EXPECT_EQ(session.dataLines().size(), 20u);
    EXPECT_EQ(session.run.folder.read("data/bt.dat"), "") << "an early end keeps no block time";
  }
}

TEST(Responses, EarlyEndOfTheLastBlockStopsAtTheTableEnd) {
  // Rows 2 and 3 form the only block, a learning one, so an early end at row 2 runs into the table
  // end.
  Session session(kSeparator + "1\ttrue\t1\t1\t999\n1\ttrue\t1\t2\t999\n");
  Main& task = session.task;
  task.accuracyArray = oneShortOfFull();
  ASSERT_EQ(task.totalBlocks, 1);
  session.showRapidTrial(2, 2000);
  session.press(1);
  // lineNum is the table's row count, so no row is left to skip to.
  EXPECT_EQ(task.trialFileLine, task.lineNum);
  EXPECT_EQ(task.block, task.totalBlocks);
  EXPECT_EQ(task.restStartTime, session.seconds());
  // The last rest's key handler gets the same press: the progress chart
  // follows at once, without a rest frame.
  EXPECT_EQ(task.currentState, State::MyProgress);
  EXPECT_TRUE(task.finalBlockButtonPress);
}

TEST(Responses, CriterionMetOnARowOpeningAPhaseOnlyRestartsTheWindow) {
  // Row 2 has "-" in its first cell. Meeting the criterion on it resets the window, but the block
  // goes on.
  Session session(kSeparator + "-\ttrue\t1\t1\t999\n1\ttrue\t1\t2\t999\n");
  Main& task = session.task;
  task.accuracyArray = oneShortOfFull();
  session.showRapidTrial(2, 2000);
  session.press(1);
  EXPECT_EQ(task.accuracyArray, AccuracyWindow(4, std::vector<int32_t>(5, 0)));
  // The next trial follows as usual, from StimulusInit with the line still on row 2.
  EXPECT_EQ(task.currentState, State::StimulusInit);
  EXPECT_EQ(task.trialFileLine, 2);
}

TEST(Responses, EarlyEndDuringAPenaltyClearsItSoTheNextBlockRuns) {
  std::string nextBlock = "-\t-\t-\t-\t-\n";
  for (int row = 0; row < 5; ++row) nextBlock += "1\tfalse\t1\t1\t999\n";
  // Rows 2 and 3 are learning trials, row 4 opens the next block, and rows 5 to 9 are its trials.
  Session session(kSeparator + "1\ttrue\t1\t1\t999\n1\ttrue\t1\t2\t999\n" + nextBlock);
  Main& task = session.task;
  session.showRapidTrial(2, 2000);
  session.press(2);  // wrong: a penalty starts
  session.after(100);
  ASSERT_TRUE(session.shows(task.errorBox));
  // With a full window, the next recorded press meets the criterion.
  task.accuracyArray = AccuracyWindow(4, std::vector<int32_t>(5, 1));
  // SPACE is recorded during the penalty, and that is enough to end the block early.
  session.run.host.key(fl::Keyboard::SPACE);
  EXPECT_EQ(task.currentState, State::Rest);
  // The line stands on row 4, the next block's opening row.
  EXPECT_EQ(task.trialFileLine, 4);
  EXPECT_FALSE(task.trialStartFlag);
  EXPECT_FALSE(task.penaltyFlag);
  // The penalty's flag, start time and error box are all cleared, so none of it reaches the next
  // block checked below.
  EXPECT_EQ(task.penaltyStartTime, 0);
  EXPECT_FALSE(session.shows(task.errorBox));

  // This enters the next block's countdown by hand.
  task.currentState = State::InitialWait;
  task.startTime = session.seconds();
  // 3010 ms covers the countdown, and 301 ms more brings the first trial of row 5.
  session.after(3010);
  session.after(301);
  EXPECT_EQ(task.currentState, State::StimulusWait) << "the next block presents its first trial";
  EXPECT_EQ(task.trialFileLine, 5);
  EXPECT_FALSE(session.shows(task.errorBox));
}

// The rest after each block: its texts and countdown, the personal best, the
// credit increment of the coming block, and the key press after the last block.
#include <gtest/gtest.h>

#include "Main.h"
#include "fl/Keyboard.h"
#include "support/TaskHarness.h"

namespace {

// Two blocks of rapid-response symbol trials without assessment.
const char kTrials[] =
    "1\t-\t-\t-\t-\n"        // row 1 opens block 1, without credit
    "1\tfalse\t1\t1\t999\n"  // rows 2 to 4
    "1\tfalse\t2\t2\t999\n"
    "1\tfalse\t3\t3\t999\n"
    "2\t3\t-\t-\t-\n"        // row 5 opens block 2 with a credit of 3
    "2\tfalse\t1\t1\t999\n"  // rows 6 to 8
    "2\tfalse\t2\t2\t999\n"
    "2\tfalse\t3\t3\t999\n";
// Rows count from 1, as in the table comments. kPastTheEnd is one past the eighth and last row.
constexpr int kSecondSeparator = 5;  // the row that ends block 1
constexpr int kPastTheEnd = 9;       // the row that ends block 2

// Each entry is a key and its EN text. The expected texts show each "|" becoming a line break, the
// quotes of newRecordTime dropped, and secondPlural put after the time.
const char kLocale[] =
    "key\tEN\n"
    "blockComplete\tBlock %currentBlock% of %totalBlocks% done.|\n"
    "takeABreak\tNext block in %waitTime% s.\n"
    "sessionComplete\tSession complete.|\n"
    "pressAnyKeyToContinue\tPress any key.\n"
    "showTimes\tLast %lastBlockTime% s, best %bestBlockTime% s.|\n"
    "newRecordTime\t\"New record\": %lastBlockTime%\n"
    "secondPlural\tseconds\n";

// The tests treat 999 as no best yet, and rests with it show no times line.
constexpr double kNoBest = 999;
constexpr double kSlowBlock = 1000;  // slower than any best: no new personal best
const char kPersonalBestTone[] = "audio/newPB.wav";

// A started task holding the two-block trial file, a minute into the run.
struct RestRun {
  // run is declared before task, so it is built before begin(run) binds task to the task run
  // starts.
  TaskRun run;
  Main& task;

  RestRun() : task(begin(run)) {}

  static Main& begin(TaskRun& run) {
    run.folder.saveConfiguration(kTrials);
    // The locale file is written before start, and the rest texts below come from it.
    run.folder.write("locale/locale.txt", withEveryLocaleKey(kLocale));
    Main& task = run.start();
    // The table is parsed before any rest, since the rest reads rows r - 1 and r.
    task.parseTFile("001");
    run.host.advance(60000);
    return task;
  }

  // Host time in seconds, the unit of restStartTime and blockStartTime.
  double seconds() const { return run.host.nowMilliseconds() / 1000.0; }

  // The rest after block `block`, which ended at row `row` and took
  // `blockDuration` seconds, as a block end enters it. The blocks of kTrials
  // keep their times.
  void enterRest(int block, int row, double blockDuration, bool blockTimeKept = true) {
    // These fields are set as a block end leaves them: block, ending row, duration, whether the
    // time is kept, and a rest that starts now.
    task.block = block;
    task.trialFileLine = row;
    task.blockDuration = blockDuration;
    task.blockTimeKept = blockTimeKept;
    task.restStartTime = seconds();
    task.currentState = State::Rest;
    restStart_ = run.host.nowMilliseconds();
  }
  // One frame `milliseconds` after the rest began.
  void frameAt(int milliseconds) {
    // The time is absolute from the rest's start, so calls must come in rising order of
    // milliseconds.
    run.host.advance(restStart_ + milliseconds - run.host.nowMilliseconds());
    run.host.frame();
  }
  std::string text() const { return task.messageField->text(); }
  int personalBestTones() const {
    int count = 0;
    // Counts only the personal-best tone among all sounds played.
    for (const auto& sound : run.host.sounds) count += sound.name == kPersonalBestTone;
    return count;
  }

 private:
  int restStart_ = 0;
};

}  // namespace

TEST(Rest, ScreenTextIsTheFirstMatchingRowOfItsTable) {
  const struct {
    const char* name;
    int block;
    bool timedLastRow;  // row r - 1 is a timed-response row
    bool newBest;
    double PBTime;
    int elapsed;  // milliseconds
    std::string text;
  } cases[] = {
      {"between blocks after a timed block", 1, true, true, 50, 2000, "Block 1 of 2 done.\nNext block in 8 s."},
      {"between blocks with a new record", 1, false, true, 50, 2999, "New record: 1000 seconds"},
      {"the record shows for 3 s", 1, false, true, 50, 3000,
       "Block 1 of 2 done.\nLast 1000 s, best 50 s.\nNext block in 7 s."},
      {"between blocks with a best", 1, false, false, 50, 2000,
       "Block 1 of 2 done.\nLast 1000 s, best 50 s.\nNext block in 8 s."},
      {"between blocks without a best", 1, false, false, kNoBest, 2000, "Block 1 of 2 done.\nNext block in 8 s."},
      {"last block after a timed block", 2, true, true, 50, 0, "Block 2 of 2 done.\nSession complete.\nPress any key."},
      {"last block with a new record", 2, false, true, 50, 0, "New record: 1000 seconds"},
      {"last block with a best", 2, false, false, 50, 0,
       "Block 2 of 2 done.\nLast 1000 s, best 50 s.\nSession complete.\nPress any key."},
      {"last block without a best", 2, false, false, kNoBest, 0,
       "Block 2 of 2 done.\nSession complete.\nPress any key."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RestRun rest;
    // Block 1 ends at row 5, and block 2 ends past the last row at 9.
    int row = c.block == 1 ? kSecondSeparator : kPastTheEnd;
    // A designed onset on row r - 1 marks a timed-response block. Its rests show neither record
    // nor times, even with PBFlag set.
    if (c.timedLastRow) rest.task.tFile.onset.set(row - 1, "1.5");
    rest.task.PBFlag = c.newBest;
    rest.task.PBTime = c.PBTime;
    // At 1000 s no best is beaten, so the record text appears only where PBFlag is set by hand.
    rest.enterRest(c.block, row, kSlowBlock);
    // At 2000 ms, 8 s of the 10 s countdown remain. The record text holds until 3000 ms.
    rest.frameAt(c.elapsed);
    EXPECT_EQ(rest.text(), c.text);
    EXPECT_EQ(rest.task.currentState, State::Rest);
  }
}

TEST(Rest, BetweenBlocksCountsDownWholeSecondsThenStartsTheNextBlock) {
  RestRun rest;
  Main& task = rest.task;
  rest.enterRest(1, kSecondSeparator, kSlowBlock);
  const struct {
    int elapsed;
    const char* waitTime;
  } countdown[] = {{0, "10"}, {999, "10"}, {1000, "9"}, {5500, "5"}, {9999, "1"}};
  for (const auto& [elapsed, waitTime] : countdown) {
    rest.frameAt(elapsed);
    EXPECT_EQ(rest.text(), std::string("Block 1 of 2 done.\nNext block in ") + waitTime + " s.") << elapsed;
  }
  EXPECT_EQ(task.currentState, State::Rest);
  task.PBFlag = true;
  // This RT entry must be cleared by the block start.
  task.RTArray.set(0, 0.45);
  // At 10000 ms block 2 begins with its instructions, and PBFlag and RTArray are cleared.
  rest.frameAt(10000);
  EXPECT_EQ(task.currentState, State::Instructions);
  EXPECT_EQ(task.block, 2);
  EXPECT_FALSE(task.PBFlag);
  EXPECT_EQ(task.RTArray.length(), 0u);
  EXPECT_EQ(rest.text(), "Block 1 of 2 done.\nNext block in 1 s.") << "the last frame keeps the text";
}

TEST(Rest, AfterTheLastBlockTheRestWaitsForAKeyWithoutTimeLimit) {
  RestRun rest;
  // Putting %waitTime% into the last-block text shows the countdown still running.
  rest.task.locale.pressAnyKeyToContinue = "Press any key (%waitTime%).";
  rest.task.PBTime = kNoBest;
  rest.enterRest(2, kPastTheEnd, kSlowBlock);
  // At 12 s in, 10 - 12 gives -2, and the rest keeps waiting for a key.
  rest.frameAt(12000);
  EXPECT_EQ(rest.task.currentState, State::Rest);
  EXPECT_EQ(rest.task.block, 2);
  EXPECT_EQ(rest.text(), "Block 2 of 2 done.\nSession complete.\nPress any key (-2).");
}

TEST(Rest, NewPersonalBestIsRoundedShownForThreeSecondsAndPlaysItsToneOnce) {
  RestRun rest;
  Main& task = rest.task;
  task.PBTime = 50;
  // This is the volume the tone is checked to play at.
  task.volumeTransform = fl::SoundTransform(0.4);
  // 45.6786 s is rounded to three decimals, 45.679, before it is stored as PBTime and shown.
  rest.enterRest(1, kSecondSeparator, 45.6786);
  rest.frameAt(0);
  EXPECT_EQ(task.PBTime, 45.679);
  EXPECT_TRUE(task.PBFlag);
  EXPECT_EQ(rest.text(), "New record: 45.679 seconds");
  rest.frameAt(2999);
  EXPECT_EQ(rest.text(), "New record: 45.679 seconds");
  // At 3000 ms the record gives way to the usual text with 7 s left, showing last and best both as
  // 45.679.
  rest.frameAt(3000);
  EXPECT_EQ(rest.text(), "Block 1 of 2 done.\nLast 45.679 s, best 45.679 s.\nNext block in 7 s.");
  // Three frames played the tone once.
  ASSERT_EQ(rest.personalBestTones(), 1);
  EXPECT_EQ(rest.run.host.sounds.back().volume, 0.4);
}

// Whether a block keeps its time was judged at its end (blockTimeKept); the
// rest announces a new best only for a faster block whose time is kept.
TEST(Rest, OnlyAFasterBlockWhoseTimeIsKeptIsANewBest) {
  const struct {
    const char* name;
    double PBTime;
    bool blockTimeKept;
    bool newBest;
  } cases[] = {
      {"faster", 50, true, true},
      {"an equal time is no new best", 45.5, true, false},
      {"slower", 40, true, false},
      {"faster, but its time is not kept", 50, false, false},
      {"the first best", kNoBest, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RestRun rest;
    Main& task = rest.task;
    task.PBTime = c.PBTime;
    rest.enterRest(1, kSecondSeparator, 45.5, c.blockTimeKept);
    // Two frames are run, so a tone played on every frame would count 2.
    rest.frameAt(0);
    rest.frameAt(100);
    EXPECT_EQ(task.PBFlag, c.newBest);
    // An equal 45.5 does not beat the best, so PBTime keeps its value.
    EXPECT_EQ(task.PBTime, c.newBest ? 45.5 : c.PBTime);
    EXPECT_EQ(rest.personalBestTones(), c.newBest ? 1 : 0);
  }
}

TEST(Rest, CreditIncrementComesFromTheRowThatEndedTheBlock) {
  const struct {
    int block;
    std::optional<std::string> cell;  // the accAssessment cell of row r; unset: left as the file gives it
    Value creditIncrement;
  } cases[] = {
      {1, std::nullopt, 3},       {1, "2.7", 2}, {1, " 4", 4},
      {1, "-", std::string("-")}, {1, "x", 0},   {2, std::nullopt, 0},  // past the end of the table
  };
  for (const auto& [block, cell, creditIncrement] : cases) {
    SCOPED_TRACE(cell.value_or("as in the file") + " after block " + std::to_string(block));
    RestRun rest;
    int row = block == 1 ? kSecondSeparator : kPastTheEnd;
    if (cell) rest.task.tFile.accAssessment.set(row, *cell);
    // 99 shows that each case overwrites the increment.
    rest.task.creditIncrement = 99;
    rest.enterRest(block, row, kSlowBlock);
    rest.frameAt(0);
    EXPECT_EQ(rest.task.creditIncrement, creditIncrement);
  }
}

TEST(Rest, TakesTheResponseBoxesOffAndClearsTheTimingText) {
  RestRun rest;
  Main& task = rest.task;
  // The four boxes are added so that their removal shows.
  for (int button = 1; button <= 4; ++button) task.addChild(task.box.get(button));
  task.timingMessageField->setText("Too late");
  rest.enterRest(1, kSecondSeparator, kSlowBlock);
  rest.frameAt(0);
  for (int button = 1; button <= 4; ++button) EXPECT_FALSE(task.contains(task.box.get(button))) << button;
  EXPECT_EQ(task.timingMessageField->text(), "");
}

TEST(Rest, BlockEndGetsItsFirstRestFrameInTheSameFrame) {
  RestRun rest;
  Main& task = rest.task;
  task.PBTime = 50;
  // Row 4 is answered, and the StimulusInit frame steps to row 5, where block 1 ends.
  task.trialFileLine = kSecondSeparator - 1;  // block 1's last trial, answered
  task.trialStartFlag = false;
  // The inter-trial interval began 1 s ago, and it does not hold this frame back.
  task.interTrialIntervalStart = rest.seconds() - 1;
  // The block began 40 s ago. 40 s beats the best of 50, hence the record text and the tone.
  task.blockStartTime = rest.seconds() - 40;
  task.timingMessageField->setText("Too late");
  task.currentState = State::StimulusInit;
  rest.run.host.frame();
  ASSERT_EQ(task.currentState, State::Rest);
  EXPECT_EQ(rest.text(), "New record: 40 seconds");
  EXPECT_EQ(rest.personalBestTones(), 1);
  EXPECT_EQ(task.timingMessageField->text(), "");
  // The credit of 3 comes from row 5 as the file gives it.
  EXPECT_EQ(task.creditIncrement, Value(3));
}

TEST(LastRest, AnyKeyLeadsToTheProgressChart) {
  RestRun rest;
  Main& task = rest.task;
  rest.run.folder.write("data/001.dat", "header\n");
  rest.enterRest(2, kPastTheEnd, kSlowBlock);
  rest.frameAt(0);
  // Any key works here; SPACE is used.
  rest.run.host.key(fl::Keyboard::SPACE);
  EXPECT_EQ(task.currentState, State::MyProgress);
  EXPECT_TRUE(task.finalBlockButtonPress);
  EXPECT_FALSE(rest.run.folder.exists("data/RTCriterion.dat")) << "no criterion without Config.RTCriterion";
}

TEST(LastRest, KeysDuringARestBetweenBlocksDoNothing) {
  RestRun rest;
  rest.enterRest(1, kSecondSeparator, kSlowBlock);
  rest.frameAt(0);
  // F does nothing between blocks; only the last rest takes a key.
  rest.run.host.key(fl::Keyboard::F);
  EXPECT_EQ(rest.task.currentState, State::Rest);
  EXPECT_FALSE(rest.task.finalBlockButtonPress);
}

TEST(LastRest, CriterionIsWrittenOnlyWhenTheSessionEqualsRTCriterion) {
  const struct {
    std::optional<std::string> RTCriterion;
    int32_t session;
    bool written;
  } cases[] = {
      {"4", 4, true},    {" 4", 4, true},          {"4.9", 4, true}, {"5", 4, false},
      {"abc", 1, false}, {std::nullopt, 1, false}, {"", 1, false},
  };
  for (const auto& [RTCriterion, session, written] : cases) {
    SCOPED_TRACE(RTCriterion.value_or("unset"));
    RestRun rest;
    rest.run.folder.write("data/001.dat", "header\n000\t001\t1\t20.5\t1\t999\t99.9\t1\t1\t0\t1\t0.5\t1\t1\t0\n");
    rest.task.config.RTCriterion = RTCriterion;
    rest.task.session = session;
    // No frame runs before the key, so the key handler alone makes the decision.
    rest.enterRest(2, kPastTheEnd, kSlowBlock);
    rest.run.host.key(fl::Keyboard::SPACE);
    EXPECT_EQ(rest.task.currentState, State::MyProgress);
    EXPECT_EQ(rest.run.folder.exists("data/RTCriterion.dat"), written);
  }
}

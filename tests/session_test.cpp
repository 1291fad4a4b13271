// Whole sessions driven like a participant, through every screen in order:
// the states hand over to each other through the frame and key dispatch.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "Conversions.h"
#include "Main.h"
#include "fl/Keyboard.h"
#include "support/RecordedFileCalls.h"
#include "support/TaskHarness.h"

namespace {

std::string sampleTrials(const std::string& session) {
  std::ifstream in(std::string(SAMPLE_EXPERIMENT) + "/archive/000/" + session + ".tfl", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A separator row that opens a block without credit.
const std::string kSeparator = "-\t-\t-\t-\t-\n";

// Five rapid-response rows of picture `symbol`, whose key is button `symbol`:
// a block that keeps its time.
std::string keptRows(const std::string& symbol) {
  std::string rows;
  for (int row = 0; row < 5; ++row) rows += "0\tfalse\t" + symbol + "\t" + symbol + "\t999\n";
  return rows;
}

// The rows of a learning block that ends early when every trial is answered
// right: the accuracy criterion is met at its 20th row (each button right
// five times), and its last two rows, not assessed, are left unrun.
std::string learningRowsEndingEarly() {
  std::string rows;
  for (int row = 0; row < 20; ++row) rows += "0\ttrue\t1\t" + std::to_string(row % 4 + 1) + "\t999\n";
  return rows + "0\tfalse\t2\t2\t999\n0\tfalse\t2\t2\t999\n";
}

// The file of the stimulus picture on show, such as "img/2.svg"; "" for none.
std::string pictureShown(const Main& task) {
  if (!isShown(task, task.svgStimulus)) return "";
  const auto& commands = task.svgStimulus->graphics().commands();
  return commands.empty() || !commands[0].picture ? "" : commands[0].picture->name();
}

struct Participant {
  TaskRun run;
  Main& task;

  explicit Participant(const std::string& trials, const std::function<void(const ExperimentFolder&)>& prepare = {})
      : task(begin(run, trials, prepare)) {}
  static Main& begin(TaskRun& run, const std::string& trials,
                     const std::function<void(const ExperimentFolder&)>& prepare) {
    run.folder.saveConfiguration(trials);
    if (prepare) prepare(run.folder);
    return run.start();
  }

  // Frames every 10 ms for `milliseconds`.
  void wait(int milliseconds) {
    for (int elapsed = 0; elapsed < milliseconds; elapsed += 10) {
      run.host.advance(10);
      run.host.frame();
    }
  }
  void press(int keyCode) {
    run.host.key(keyCode);
    wait(10);
  }
  // From the power screen's first frame through the volume test: Enter on
  // each starts the session.
  void startSession() {
    wait(10);
    press(fl::Keyboard::ENTER);
    press(fl::Keyboard::ENTER);
  }
  // Frames until `reached` holds (for at most 10 s).
  template <class Condition>
  void waitUntil(Condition reached) {
    for (int i = 0; i < 1000 && !reached(); ++i) wait(10);
    ASSERT_TRUE(reached());
  }
  // Waits for the next picture of a rapid-response trial, then presses.
  void answer(int button, int reactionMilliseconds) {
    waitUntil([&] { return task.currentState == State::StimulusWait; });
    run.host.advance(reactionMilliseconds);
    press(kButtonKey[button]);
  }
  // The finger check, index finger first: buttons 1 to 4 for the right hand,
  // 4 to 1 for the left.
  void checkFingers() {
    bool left = task.config.hand == "L";
    for (int finger = 1; finger <= 4; ++finger) press(kButtonKey[left ? 5 - finger : finger]);
  }
  // The next block's finger check, once it comes, and the phase
  // instructions when a new phase begins.
  void beginBlock() {
    waitUntil([&] { return task.currentState == State::Instructions; });
    wait(10);  // the heading's frame
    checkFingers();
    if (task.currentState == State::PhaseScreen) press(fl::Keyboard::SPACE);
  }
  // Answers every rapid-response trial of the block right,
  // `reactionMilliseconds` after its picture, until the block ends.
  void answerEveryTrialUntilTheRest(int reactionMilliseconds = 350) {
    for (;;) {
      waitUntil([&] { return task.currentState == State::StimulusWait || task.currentState == State::Rest; });
      if (task.currentState == State::Rest) return;
      run.host.advance(reactionMilliseconds);
      press(kButtonKey[cellInteger(task.tFile.targetButton.get(task.trialFileLine))]);
    }
  }
  // Lets a timed-response block run its trials unanswered until its rest.
  void waitForTheRest() {
    for (int second = 0; second < 60 && task.currentState != State::Rest; ++second) wait(1000);
    ASSERT_EQ(task.currentState, State::Rest);
  }

  std::vector<std::vector<std::string>> dataLines() const {
    std::vector<std::vector<std::string>> lines;
    std::stringstream file(run.folder.read("data/001.dat"));
    std::string line;
    std::getline(file, line);  // the header
    while (std::getline(file, line)) {
      std::vector<std::string> values;
      std::stringstream fields(line);
      for (std::string value; std::getline(fields, value, '\t');) values.push_back(value);
      lines.push_back(values);
    }
    return lines;
  }
  std::vector<std::string> soundNames() const {
    std::vector<std::string> names;
    for (const auto& sound : run.host.sounds) names.push_back(sound.name);
    return names;
  }
};

}  // namespace

TEST(Session, ARapidBlockRunsFromThePowerScreenToTheProgramsEnd) {
  Participant p("1\t-\t-\t-\t-\n1\tfalse\t1\t1\t999\n1\tfalse\t2\t2\t999\n1\tfalse\t3\t3\t999\n");
  Main& task = p.task;
  p.wait(10);
  EXPECT_EQ(task.currentState, State::PowerScreen);
  p.press(fl::Keyboard::ENTER);
  EXPECT_EQ(task.currentState, State::VolumeTest);
  p.press(fl::Keyboard::ENTER);
  EXPECT_EQ(task.currentState, State::Instructions);
  EXPECT_TRUE(p.run.folder.exists("data/001.dat"));
  p.checkFingers();
  EXPECT_EQ(task.currentState, State::PhaseScreen) << "a right hand sees the phase text before the first block";
  p.press(fl::Keyboard::SPACE);
  EXPECT_EQ(task.currentState, State::InitialWait);
  p.answer(1, 420);
  p.answer(2, 380);
  p.answer(3, 510);
  p.wait(400);
  EXPECT_EQ(task.currentState, State::Rest) << "the end of the table ends the block";
  EXPECT_TRUE(task.PBFlag) << "a first block time is a personal best";
  EXPECT_NE(task.messageField->text().find(*task.locale.secondPlural), std::string::npos) << "the new-record text";
  p.wait(3000);
  EXPECT_NE(task.messageField->text().find(*task.locale.pressAnyKeyToContinue), std::string::npos);
  p.press(fl::Keyboard::SPACE);
  EXPECT_EQ(task.currentState, State::MyProgress);
  EXPECT_EQ(task.barChart.length(), 1u) << "one bar for the block time just written";
  p.press(fl::Keyboard::SPACE);
  EXPECT_EQ(task.currentState, State::Exiting);
  EXPECT_EQ(task.messageField->text(), *task.locale.dayComplete);
  p.wait(2950);
  EXPECT_FALSE(p.run.host.exitCode);
  p.wait(100);
  EXPECT_EQ(p.run.host.exitCode, 0);

  auto lines = p.dataLines();
  ASSERT_EQ(lines.size(), 3u);
  const double reactionTimes[] = {0.42, 0.38, 0.51};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(lines[i].size(), 15u);
    EXPECT_EQ(lines[i][0], "000");
    EXPECT_EQ(lines[i][1], "001");
    EXPECT_EQ(lines[i][2], "1");
    EXPECT_EQ(lines[i][10], std::to_string(i + 1)) << "ResponseButton";
    EXPECT_NEAR(std::stod(lines[i][11]), reactionTimes[i], 1e-9) << "RT";
    EXPECT_EQ(lines[i][12], "1") << "Correct";
    EXPECT_EQ(lines[i][13], std::to_string(i + 1)) << "Tally";
  }
  std::string blockTimes = p.run.folder.read("data/bt.dat");
  ASSERT_FALSE(blockTimes.empty());
  EXPECT_EQ(blockTimes.back(), '\n');
  auto sounds = p.soundNames();
  std::vector<std::string> streak;
  for (const auto& name : sounds)
    if (name.find("orch") != std::string::npos) streak.push_back(name);
  EXPECT_EQ(streak, (std::vector<std::string>{"audio/orch1.wav", "audio/orch2.wav", "audio/orch3.wav"}));
}

// The session opens with a timed block whose first row gives 2 credits per
// well-timed correct press: its instructions say so, and they are awarded.
TEST(Session, ATimedBlockEndsTheSessionAtTheEndOfTheTable) {
  Participant p("1\t2\t-\t-\t-\n1\tfalse\t1\t1\t0.8\n1\tfalse\t2\t2\t0.8\n");
  Main& task = p.task;
  p.startSession();
  p.checkFingers();
  EXPECT_NE(task.messageField->text().find("earns 2 credits."), std::string::npos) << task.messageField->text();
  p.press(fl::Keyboard::SPACE);
  auto trialStarted = [&](int row) { return task.currentState == State::TRWait && task.trialFileLine == row; };
  p.waitUntil([&] { return trialStarted(2); });
  p.run.host.advance(1200);
  p.press(kButtonKey[1]);
  EXPECT_EQ(task.timingMessageField->text(), "+2 " + *task.locale.creditPlural) << "a press at 1.2 s is in time";
  EXPECT_EQ(task.creditScoreField->text(), "2 " + *task.locale.creditPlural);
  p.waitUntil([&] { return trialStarted(3); });
  p.run.host.advance(500);
  p.press(kButtonKey[2]);
  EXPECT_EQ(task.timingMessageField->text(), *task.locale.tooEarly);
  p.wait(3000);
  EXPECT_EQ(task.currentState, State::Exiting) << "no rest and no chart after a timed block at the table's end";
  auto lines = p.dataLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0][12], "1");
  EXPECT_EQ(lines[1][12], "1");
  EXPECT_EQ(lines[0][14], "2") << "Credit";
  EXPECT_EQ(lines[1][14], "2") << "Credit";
  std::vector<std::string> beeps;
  for (const auto& name : p.soundNames())
    if (name.find("beep") != std::string::npos && name != "audio/beep.wav") beeps.push_back(name);
  EXPECT_EQ(beeps.size(), 8u) << "four timing beeps per trial";
}

// The sample's first session as a participant who answers every trial right
// plays it, with either hand: the learning block ends early on the accuracy
// criterion and the session goes on with block 2. Each phase's instructions
// show when it begins: the learning block, the rapid phase after it, the
// timed block and the rapid phase again. The last block is a rapid symbol
// block, so its rest, the progress chart and the closing screen follow.
TEST(Session, AFastLearnerGoesOnFromTheSamplesLearningBlockThroughEveryBlockToTheChart) {
  for (const char* hand : {"R", "L"}) {
    SCOPED_TRACE(hand);
    Participant p(sampleTrials("001"), [&](const ExperimentFolder& folder) {
      folder.write("data/config.cfg", kConfigHeader + "000\tAnon\t18\tF\t" + hand + "\t29.3\t16.7\tEN\tY");
      folder.write("debug.txt", "");  // short countdowns, rests and intervals
    });
    Main& task = p.task;
    p.startSession();
    std::vector<bool> phaseScreens;
    for (int block = 1; block <= 4; ++block) {
      SCOPED_TRACE(block);
      p.waitUntil([&] { return task.currentState == State::Instructions; });
      p.wait(10);  // the heading's frame
      EXPECT_NE(task.messageField->text().find("Block " + std::to_string(block) + " of 4"), std::string::npos)
          << task.messageField->text();
      p.checkFingers();
      phaseScreens.push_back(task.currentState == State::PhaseScreen);
      if (phaseScreens.back()) p.press(fl::Keyboard::SPACE);
      ASSERT_EQ(task.currentState, State::InitialWait);
      if (block == 3) {  // the timed block runs on time: twelve trials of 3 s
        for (int second = 0; second < 60 && task.currentState != State::Rest; ++second) p.wait(1000);
        ASSERT_EQ(task.currentState, State::Rest);
        continue;
      }
      p.answerEveryTrialUntilTheRest();
    }
    EXPECT_EQ(phaseScreens, std::vector<bool>({true, true, true, true}));
    p.wait(100);
    ASSERT_EQ(task.currentState, State::Rest) << "the last rest waits for a key";
    EXPECT_NE(task.messageField->text().find(*task.locale.pressAnyKeyToContinue), std::string::npos);
    p.press(fl::Keyboard::SPACE);
    ASSERT_EQ(task.currentState, State::MyProgress);
    EXPECT_EQ(task.barChart.length(), 2u) << "the times of blocks 2 and 4";
    p.press(fl::Keyboard::SPACE);
    ASSERT_EQ(task.currentState, State::Exiting);
    p.wait(3100);
    EXPECT_EQ(p.run.host.exitCode, 0);

    std::map<std::string, int> linesPerBlock;
    int previousTrial = 0;
    for (const auto& line : p.dataLines()) {
      ++linesPerBlock[line.at(2)];
      EXPECT_EQ(line.at(12), "1") << "every press right";
      EXPECT_GT(std::stoi(line.at(4)), previousTrial) << "a Trial number once only, also after the early end";
      previousTrial = std::stoi(line.at(4));
    }
    EXPECT_EQ(linesPerBlock, (std::map<std::string, int>{{"1", 22}, {"2", 24}, {"4", 24}}))
        << "the learning block ends once each key was right five times in a row";
    std::string blockTimes = p.run.folder.read("data/bt.dat");
    EXPECT_EQ(std::count(blockTimes.begin(), blockTimes.end(), '\n'), 2) << "the times of blocks 2 and 4";
    auto names = p.soundNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "audio/taskchange.wav"), std::string(hand) == "L" ? 4 : 0)
        << "the left hand hears the task change at each phase screen";
  }
}

// Block 1 ends on its separator row, whose trial the next finger check takes
// back; block 2 is a learning block whose last rows are not assessed, and its
// early end goes on at block 3's separator row. The early end counts no trial
// for a separator row, so no Trial number repeats, and it keeps no block
// time, so no record is announced for it: only block 3, at the end of the
// table, keeps its time and is the first personal best.
TEST(Session, AnEarlyEndAfterABlockEndedOnItsSeparatorRepeatsNoTrialAndAnnouncesNoRecord) {
  std::string trials = "1\t-\t-\t-\t-\n";
  for (int row = 0; row < 5; ++row) trials += "1\tfalse\t1001\t1\t999\n";  // hand pictures keep no time
  trials += kSeparator + learningRowsEndingEarly() + kSeparator + keptRows("3");
  Participant p(trials, [](const ExperimentFolder& folder) { folder.write("debug.txt", ""); });
  p.startSession();
  for (int block = 1; block <= 3; ++block) {
    SCOPED_TRACE(block);
    p.beginBlock();
    p.answerEveryTrialUntilTheRest();
  }
  std::map<std::string, int> linesPerBlock;
  int previousTrial = 0;
  for (const auto& line : p.dataLines()) {
    ++linesPerBlock[line.at(2)];
    EXPECT_GT(std::stoi(line.at(4)), previousTrial) << "a Trial number once only";
    previousTrial = std::stoi(line.at(4));
  }
  EXPECT_EQ(linesPerBlock, (std::map<std::string, int>{{"1", 5}, {"2", 20}, {"3", 5}})) << "block 2 ended early";
  std::string blockTimes = p.run.folder.read("data/bt.dat");
  EXPECT_EQ(std::count(blockTimes.begin(), blockTimes.end(), '\n'), 1) << "block 3's time";
  auto names = p.soundNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), "audio/newPB.wav"), 1) << "block 3 is the only record";
}

// A block that keeps no time is no personal best, also right after a block
// that kept its time: block 1 keeps a slow time, block 2 is faster but keeps
// none (a learning block that ends early, or a timed block), block 3 keeps a
// slower time than block 1. Block 1 is the only record, and the last rest
// shows as the best the fastest time that data/bt.dat holds, block 1's.
TEST(Session, ABlockThatKeepsNoTimeIsNoRecordAfterABlockThatKeptItsTime) {
  std::string timedBlock;
  for (int row = 0; row < 5; ++row) timedBlock += "0\tfalse\t1\t1\t0.5\n";  // 15 s in all
  const struct {
    const char* name;
    std::string block2;
    bool timed;
    size_t block2Lines;
  } cases[] = {
      {"a learning block that ends early", learningRowsEndingEarly(), false, 20},
      {"a timed block", timedBlock, true, 0},
  };
  const int reactionMilliseconds[] = {4000, 350, 5000};  // blocks of about 20 s, 9 s and 25 s
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string trials = "1\t-\t-\t-\t-\n" + keptRows("1") + kSeparator + c.block2 + kSeparator + keptRows("3");
    Participant p(trials, [](const ExperimentFolder& folder) { folder.write("debug.txt", ""); });
    Main& task = p.task;
    p.startSession();
    for (int block = 1; block <= 3; ++block) {
      SCOPED_TRACE(block);
      p.beginBlock();
      if (block == 2 && c.timed)
        p.waitForTheRest();
      else
        p.answerEveryTrialUntilTheRest(reactionMilliseconds[block - 1]);
    }
    p.wait(10);
    ASSERT_EQ(task.block, 3);
    size_t block2Lines = 0;
    for (const auto& line : p.dataLines()) block2Lines += line.at(2) == "2";
    EXPECT_EQ(block2Lines, c.block2Lines);

    std::istringstream blockTimes(p.run.folder.read("data/bt.dat"));
    double block1Time = 0, block3Time = 0;
    ASSERT_TRUE(blockTimes >> block1Time >> block3Time) << "the times of blocks 1 and 3";
    ASSERT_GT(block3Time, block1Time);
    auto names = p.soundNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "audio/newPB.wav"), 1) << "block 1 is the only record";
    EXPECT_NEAR(task.PBTime, block1Time, 0.0005);
    const std::string text = task.messageField->text();
    const std::string best = "Your best: ";
    ASSERT_NE(text.find(best), std::string::npos) << text;
    EXPECT_NEAR(std::stod(text.substr(text.find(best) + best.size())), block1Time, 0.0005) << text;
  }
}

// An editor's extra line ends leave blank lines at the end of a trial file;
// they are no trials, so the last block ends at the last row, as without them.
TEST(Session, ATrialFileEndingInBlankLinesEndsAfterItsLastRow) {
  const struct {
    const char* name;
    std::string trials;
    int dataLines;
    int blockTimeLines;
  } cases[] = {
      {"rapid", "1\t-\t-\t-\t-\n1\tfalse\t1\t1\t999\n1\tfalse\t2\t2\t999\n\n \t\n", 2, 1},
      {"timed", "1\t2\t-\t-\t-\n1\tfalse\t1\t1\t0.8\n1\tfalse\t2\t2\t0.8\n\n", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Participant p(c.trials);
    Main& task = p.task;
    p.startSession();
    ASSERT_EQ(task.lineNum, 4) << "rows 1 to 3";
    p.checkFingers();
    p.press(fl::Keyboard::SPACE);
    for (int button = 1; button <= c.dataLines; ++button) p.answer(button, 400);
    for (int second = 0; second < 20 && task.currentState != State::Exiting; ++second) {
      p.wait(1000);
      if (task.currentState == State::Rest || task.currentState == State::MyProgress) p.press(fl::Keyboard::SPACE);
    }
    ASSERT_EQ(task.currentState, State::Exiting);
    EXPECT_EQ(task.trial, 3) << "raised for the two trials and for the end of the table, none for a blank line";
    p.wait(3100);
    EXPECT_EQ(p.run.host.exitCode, 0);
    EXPECT_EQ(p.dataLines().size(), size_t(c.dataLines));
    std::string blockTimes = p.run.folder.read("data/bt.dat");
    EXPECT_EQ(std::count(blockTimes.begin(), blockTimes.end(), '\n'), c.blockTimeLines);
  }
}

// A stall (a loaded machine, a slow draw) can leave no frame in the second
// half of the interval after a press, where the picture is taken off. Each
// trial must still show its own row's picture, the one that its data line
// records as the stimulus.
TEST(Session, EveryTrialShowsItsOwnRowsPictureAfterAStall) {
  const struct {
    const char* loop;
    std::string trials;
    State trialState;
    int stallMs;  // longer than the interval after a press, or than a whole timed trial
  } cases[] = {
      {"rapid", "1\t-\t-\t-\t-\n1\tfalse\t1\t1\t999\n1\tfalse\t2\t2\t999\n1\tfalse\t3\t3\t999\n", State::StimulusWait,
       400},
      {"timed", "1\t-\t-\t-\t-\n1\tfalse\t1\t1\t0\n1\tfalse\t2\t2\t0\n1\tfalse\t3\t3\t0\n", State::TRWait, 3100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.loop);
    Participant p(c.trials);
    Main& task = p.task;
    p.startSession();
    p.checkFingers();
    p.press(fl::Keyboard::SPACE);
    std::vector<std::string> shown;
    for (int row = 2; row <= 4; ++row) {
      p.waitUntil([&] { return task.currentState == c.trialState && task.trialFileLine == row; });
      shown.push_back(pictureShown(task));
      p.press(kButtonKey[row - 1]);
      p.run.host.advance(c.stallMs);  // no frame meanwhile
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"img/1.svg", "img/2.svg", "img/3.svg"}));
    auto lines = p.dataLines();
    ASSERT_EQ(lines.size(), 3u);
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ("img/" + lines[i][7] + ".svg", shown[i]) << "Stimulus";
  }
}

// What a block wrote reaches the disk as its rest begins, and what the
// session wrote as its closing screen shows; never while trials run, since
// forcing a file to disk takes milliseconds. Blocks end in each way: a rapid
// block at its separator row, a learning block early, a timed block at its
// separator row, and the last block at the end of the table, rapid (its rest
// and the chart follow) or timed (the closing screen follows at once).
TEST(Session, ItsFilesReachTheDiskAtEachRestAndAtItsEndButNeverDuringATrial) {
  std::string timedRows;
  for (int row = 0; row < 5; ++row) timedRows += "0\tfalse\t1\t1\t0.5\n";
  const std::string opening = "1\t-\t-\t-\t-\n";
  using Moment = std::pair<State, int>;  // the state and the block when a file was forced to disk
  const struct {
    const char* name;
    std::string trials;
    std::vector<bool> timed;  // per block
    std::vector<Moment> syncs;
  } cases[] = {
      {"ending with a rapid block",
       opening + keptRows("1") + kSeparator + learningRowsEndingEarly() + kSeparator + timedRows + kSeparator +
           keptRows("2"),
       {false, false, true, false},
       {{State::Rest, 1}, {State::Rest, 2}, {State::Rest, 3}, {State::Rest, 4}, {State::Exiting, 4}}},
      {"ending with a timed block", opening + keptRows("1") + kSeparator + timedRows, {false, true},
       {{State::Rest, 1}, {State::Exiting, 2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Participant p(c.trials, [](const ExperimentFolder& folder) { folder.write("debug.txt", ""); });
    Main& task = p.task;
    RecordedFileCalls calls;
    std::map<std::string, std::vector<Moment>> syncs;
    calls.onCall = [&](const std::string& call) {
      if (call == "sync data/001.dat" || call == "sync data/bt.dat")
        syncs[call].push_back({task.currentState, task.block});
    };
    p.startSession();
    for (size_t block = 0; block < c.timed.size(); ++block) {
      SCOPED_TRACE(block + 1);
      p.beginBlock();
      if (!c.timed[block]) {
        p.answerEveryTrialUntilTheRest();
        continue;
      }
      for (int second = 0; second < 60 && task.currentState != State::Rest && task.currentState != State::Exiting;
           ++second)
        p.wait(1000);
    }
    if (task.currentState == State::Rest) {  // the last rest, then the chart
      p.wait(100);
      p.press(fl::Keyboard::SPACE);
      p.press(fl::Keyboard::SPACE);
    }
    ASSERT_EQ(task.currentState, State::Exiting);
    p.wait(3100);
    EXPECT_EQ(p.run.host.exitCode, 0);
    EXPECT_EQ(syncs["sync data/001.dat"], c.syncs);
    EXPECT_EQ(syncs["sync data/bt.dat"], c.syncs);
    // Where the last of `call` lies among the calls, counted from 1 (0: none).
    auto lastOf = [&](const std::string& call) {
      return calls.calls.rend() - std::find(calls.calls.rbegin(), calls.calls.rend(), call);
    };
    EXPECT_LT(lastOf("write data/001.dat"), lastOf("sync data/001.dat")) << "the last data line was forced to disk";
  }
}

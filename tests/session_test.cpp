// Whole sessions driven like a participant, through every screen in order:
// the states hand over to each other through the frame and key dispatch.
#include <gtest/gtest.h>

#include <sstream>

#include "Main.h"
#include "fl/Keyboard.h"
#include "support/TaskHarness.h"

namespace {

struct Participant {
  TaskRun run;
  Main& task;

  explicit Participant(const std::string& trials) : task(begin(run, trials)) {}
  static Main& begin(TaskRun& run, const std::string& trials) {
    run.folder.saveConfiguration(trials);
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
  void checkFingers() {
    for (int button = 1; button <= 4; ++button) press(kButtonKey[button]);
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

TEST(Session, ATimedBlockEndsTheSessionAtTheEndOfTheTable) {
  Participant p("1\t2\t-\t-\t-\n1\tfalse\t1\t1\t0.8\n1\tfalse\t2\t2\t0.8\n");
  Main& task = p.task;
  p.wait(10);
  p.press(fl::Keyboard::ENTER);
  p.press(fl::Keyboard::ENTER);
  p.checkFingers();
  p.press(fl::Keyboard::SPACE);
  auto trialStarted = [&](int row) { return task.currentState == State::TRWait && task.trialFileLine == row; };
  p.waitUntil([&] { return trialStarted(2); });
  p.run.host.advance(1200);
  p.press(kButtonKey[1]);
  EXPECT_EQ(task.timingMessageField->text(), "") << "a press at 1.2 s is in time";
  EXPECT_EQ(task.creditScoreField->text(), "0 " + *task.locale.creditPlural) << "no increment before the first rest";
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
  std::vector<std::string> beeps;
  for (const auto& name : p.soundNames())
    if (name.find("beep") != std::string::npos && name != "audio/beep.wav") beeps.push_back(name);
  EXPECT_EQ(beeps.size(), 8u) << "four timing beeps per trial";
}

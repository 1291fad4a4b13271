// The progress chart of the block times and the closing screen that ends the
// program.
#include <gtest/gtest.h>

#include <algorithm>

#include "Main.h"
#include "fl/Keyboard.h"
#include "fl/Sprite.h"
#include "fl/Timer.h"
#include "support/TaskHarness.h"

namespace {

// progressScreen's quotes are expected to stay in the shown text, unlike the volume texts.
// dayComplete is the closing text.
const char kLocale[] =
    "key\tEN\n"
    "progressScreen\tYour \"block times\"\n"
    "dayComplete\tThat is all for today.\n";

// On a stage of 1000 x 500 the chart is 300 high with its top at 100, its
// left edge at 150 and bar slots of 3.5.
constexpr int kStageWidth = 1000;
// A chart 300 high with its top at 100 puts the baseline, where the bars stand, at 400.
constexpr int kStageHeight = 500;

// A started task with `blockTimes` as data/bt.dat, a minute into the run.
struct ChartRun {
  // run is declared before task, because task's initializer calls begin(run, ...), which uses the
  // already constructed run.
  TaskRun run{kStageWidth, kStageHeight};
  Main& task;

  explicit ChartRun(const std::string& blockTimes) : task(begin(run, blockTimes)) {}

  static Main& begin(TaskRun& run, const std::string& blockTimes) {
    run.folder.saveConfiguration();
    run.folder.write("locale/locale.txt", withEveryLocaleKey(kLocale));
    run.folder.write("data/bt.dat", blockTimes);
    Main& task = run.start();
    // The clock reads 60000 ms when each test begins, which is why the closing screen records a
    // delayTransferTime of 60.
    run.host.advance(60000);
    return task;
  }

  // The progress chart after the key press on the last rest.
  void showChart() {
    // The state is set directly, skipping the rest screen; the next frame builds the chart.
    task.currentState = State::MyProgress;
    run.host.frame();
  }
  bool shows(const std::shared_ptr<fl::DisplayObject>& object) const { return isShown(task, object); }
  // The leading :: calls the free function, which this member of the same name would otherwise
  // hide.
  int layerOf(const std::shared_ptr<fl::DisplayObject>& object) const { return ::layerOf(task, object); }
};

// The one rectangle that a chart sprite draws.
fl::Graphics::Command drawnRect(const std::shared_ptr<fl::Sprite>& sprite) {
  // An EXPECT rather than an ASSERT, so an empty command list still reaches at(0), which then
  // throws and fails the test.
  EXPECT_EQ(sprite->graphics().commands().size(), 1u);
  return sprite->graphics().commands().at(0);
}

// Rectangles are compared with EXPECT_DOUBLE_EQ because values such as 3.5 * i are computed in
// floating point.
void expectRect(const fl::Graphics::Command& command, uint32_t color, fl::Rectangle rect) {
  EXPECT_EQ(command.kind, fl::Graphics::Command::Kind::FillRect);
  EXPECT_EQ(command.color, color);
  EXPECT_EQ(command.alpha, 1);
  EXPECT_DOUBLE_EQ(command.rect.x, rect.x);
  EXPECT_DOUBLE_EQ(command.rect.y, rect.y);
  EXPECT_DOUBLE_EQ(command.rect.width, rect.width);
  EXPECT_DOUBLE_EQ(command.rect.height, rect.height);
}

}  // namespace

TEST(ProgressChart, DrawsOneBarPerBlockTimeInWholeSeconds) {
  const struct {
    const char* line;
    double height;
  } bars[] = {
      {"90.8", 150},                // 90 s: half the chart, up to the tick labelled 90s
      {"180", 300},  {"360", 600},  // above the scale: taller than the axis
      {"45,7", 75},  {"", 0},      {"slow", 0},
  };
  std::string blockTimes;
  for (const auto& bar : bars) blockTimes += std::string(bar.line) + "\n";
  ChartRun chart(blockTimes);
  // Appended by the task's own writer and not yet flushed, but the chart still counts it as a
  // seventh bar: 12 s gives 20.
  chart.task.blockTimeFile.write("12\n");  // appended in this session, not yet flushed
  chart.showChart();
  const size_t count = std::size(bars) + 1;
  EXPECT_EQ(chart.task.lineNum, static_cast<int32_t>(count));
  ASSERT_EQ(chart.task.barChart.length(), count);
  for (size_t i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    double height = i < std::size(bars) ? bars[i].height : 20;
    // Slot i starts at x = 150 + 3.5i and is 1.5 wide, and each bar rises from y = 400. For
    // example, bar 6 is at x = 171 and is 20 high.
    expectRect(drawnRect(chart.task.barChart.get(i)), 0x6495ED, {150 + 3.5 * i, 400 - height, 1.5, height});
    EXPECT_TRUE(chart.shows(chart.task.barChart.get(i)));
  }
}

TEST(ProgressChart, BlankLinesAtTheEndOfTheBlockTimesAreNoBars) {
  // The blank line between 35.2 and 28.75 keeps its slot, while the blank and space-only lines
  // after the last time are dropped.
  ChartRun chart("35.2\n\n28.75\n\n \n");
  chart.showChart();
  EXPECT_EQ(chart.task.barChart.length(), 3u) << "the blank line between two times keeps its slot";
  EXPECT_EQ(chart.task.lineNum, 3);
}

TEST(ProgressChart, AxisAndSevenLabelledTicksFollowTheBars) {
  ChartRun chart("30\n");
  Main& task = chart.task;
  chart.showChart();
  EXPECT_EQ(task.messageField->text(), "Your \"block times\"") << "shown as the table gives it";
  // The axis spans x 143 to 148 and the chart's full height, 100 to 400.
  expectRect(drawnRect(task.chartYBar), 0x000000, {143, 100, 5, 300});
  const char* labels[] = {"180s", "150s", "120s", "90s", "60s", "30s", "0s"};
  fl::TextFormat labelFormat("assets/arial.ttf", 20, 0x000000, true);
  labelFormat.align = fl::TextFormatAlign::RIGHT;
  int layer = chart.layerOf(task.chartYBar);
  // The axis lies above the bars.
  EXPECT_GT(layer, chart.layerOf(task.barChart.get(0)));
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(labels[i]);
    // Ticks every 50 pixels from the top at 100 down to the baseline at 400, labelled 180 s down
    // to 0 s.
    double scale = 100 + 50 * i;
    expectRect(drawnRect(task.tick.get(i)), 0x000000, {132.5, scale - 2.5, 15, 5});
    auto label = task.tickText.get(i);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), labels[i]);
    EXPECT_EQ(label->defaultTextFormat(), labelFormat);
    // 82.5 + 50 = 132.5, the tick's left edge.
    EXPECT_DOUBLE_EQ(label->x(), 82.5) << "its right edge meets the tick";
    // Half the label's height of 25 above the tick's top edge, so the label's middle lines up with
    // it.
    EXPECT_DOUBLE_EQ(label->y(), scale - 2.5 - 12.5) << "its middle on the tick's top edge";
    EXPECT_EQ(label->width(), 50);
    EXPECT_EQ(label->height(), 25);
    // After the axis, each tick is followed directly by its label, so layers rise by one each.
    EXPECT_EQ(chart.layerOf(task.tick.get(i)), ++layer);
    EXPECT_EQ(chart.layerOf(label), ++layer);
  }
}

TEST(ProgressChart, EmptyBlockTimeFileShowsTheScaleWithoutBars) {
  ChartRun chart("");
  chart.showChart();
  EXPECT_EQ(chart.task.lineNum, 0);
  EXPECT_EQ(chart.task.barChart.length(), 0u);
  EXPECT_TRUE(chart.shows(chart.task.chartYBar));
  // The seven tick labels are built even with no data.
  EXPECT_EQ(chart.task.tickText.length(), 7u);
}

TEST(ProgressChart, IsBuiltOnceAndTakesTheResponseBoxesOff) {
  ChartRun chart("30\n");
  Main& task = chart.task;
  // All four response boxes are put on the stage first, so the test can check that the chart takes
  // them off.
  for (int button = 1; button <= 4; ++button) task.addChild(task.box.get(button));
  chart.showChart();
  int children = task.numChildren();
  // A second frame in MyProgress must not rebuild the chart: the number of children and the bar
  // count stay the same.
  chart.run.host.frame();
  EXPECT_TRUE(task.myProgressFlag);
  EXPECT_EQ(task.numChildren(), children);
  EXPECT_EQ(task.barChart.length(), 1u);
  for (int button = 1; button <= 4; ++button) EXPECT_FALSE(chart.shows(task.box.get(button))) << button;
  EXPECT_TRUE(task.blockTimeFile.isReader()) << "the chart keeps its reader of data/bt.dat";
}

TEST(ProgressChart, MissingBlockTimeFileIsAnError) {
  ChartRun chart("30\n");
  // The file is removed after start-up, so only the chart's read of it can fail.
  chart.run.folder.remove("data/bt.dat");
  chart.task.currentState = State::MyProgress;
  EXPECT_THROW(chart.run.host.frame(), fl::Error);
}

TEST(ProgressChart, OneKeyCannotPassFromTheLastRestToTheClosingScreen) {
  ChartRun chart("30\n");
  Main& task = chart.task;
  // With one block in total and block 1 done, the rest is the last one.
  task.totalBlocks = 1;
  task.block = 1;
  task.currentState = State::Rest;
  chart.run.host.key(fl::Keyboard::SPACE);
  EXPECT_EQ(task.currentState, State::MyProgress);
  // Only after the chart has been drawn does the next key lead on to the closing screen.
  chart.run.host.frame();
  EXPECT_TRUE(chart.shows(task.chartYBar));
  chart.run.host.key(fl::Keyboard::SPACE);
  EXPECT_EQ(task.currentState, State::Exiting);
}

TEST(ProgressChart, KeyBeforeTheFirstChartFrameSkipsTheChart) {
  ChartRun chart("30\n");
  Main& task = chart.task;
  task.currentState = State::MyProgress;
  // Any key counts, F included. Before the chart's first frame it skips the chart entirely.
  chart.run.host.key(fl::Keyboard::F);
  EXPECT_EQ(task.currentState, State::Exiting);
  chart.run.host.frame();
  EXPECT_FALSE(task.myProgressFlag);
  EXPECT_EQ(task.barChart.length(), 0u);
  // The chart never opened its reader, so the file keeps the writer it had before.
  EXPECT_FALSE(task.blockTimeFile.isReader()) << "the block-time file stays open for appending";
  EXPECT_EQ(task.messageField->text(), "That is all for today.");
}

TEST(Closing, TakesTheChartOffAndShowsTheClosingText) {
  ChartRun chart("30\n60\n");
  Main& task = chart.task;
  chart.showChart();
  chart.run.host.key(fl::Keyboard::SPACE);
  chart.run.host.frame();
  EXPECT_FALSE(chart.shows(task.chartYBar));
  for (int i = 0; i < 2; ++i) EXPECT_FALSE(chart.shows(task.barChart.get(i))) << i;
  for (int i = 0; i < 7; ++i) {
    EXPECT_FALSE(chart.shows(task.tick.get(i))) << i;
    EXPECT_FALSE(chart.shows(task.tickText.get(i))) << i;
  }
  EXPECT_EQ(task.messageField->text(), "That is all for today.");
}

TEST(Closing, TakesOffOnlyTheFirst51Bars) {
  std::string blockTimes;
  // 53 bars, which are more than the closing screen takes off.
  for (int i = 0; i < 53; ++i) blockTimes += "30\n";
  ChartRun chart(blockTimes);
  Main& task = chart.task;
  chart.showChart();
  task.currentState = State::Exiting;
  chart.run.host.frame();
  // Bars 0 to 50 are taken off, and bars 51 and 52 stay on the stage.
  EXPECT_FALSE(chart.shows(task.barChart.get(50)));
  EXPECT_TRUE(chart.shows(task.barChart.get(51)));
  EXPECT_TRUE(chart.shows(task.barChart.get(52)));
}

TEST(Closing, ProgramEndsWithCodeZero3000msAfterTheFirstClosingFrameEvenWhenPaused) {
  ChartRun chart("30\n");
  fl::TestHost& host = chart.run.host;
  chart.showChart();
  host.key(fl::Keyboard::SPACE);
  // The first closing frame comes at 60010 ms, so the program should end at 63010.
  host.advance(10);
  host.frame();  // the first closing frame
  host.advance(500);
  // Caps Lock pauses the task half a second into the closing screen.
  host.key(fl::Keyboard::CAPS_LOCK);
  EXPECT_EQ(chart.task.currentState, State::Paused);
  for (int i = 0; i < 10; ++i) {
    // Ten rounds of 249 ms add 2490, bringing the clock to 63000 ms, with frames and keys arriving
    // during the pause.
    host.advance(249);
    host.frame();
    host.key(fl::Keyboard::SPACE);
  }
  // At 63009 the program is still running, and at 63010 it ends: the pause did not delay the
  // close.
  host.advance(9);
  EXPECT_FALSE(host.exitCode);
  host.advance(1);
  EXPECT_EQ(host.exitCode, 0);
  EXPECT_EQ(host.firedCallTimes.back(), 63010);
}

// Tested with the clock at exactly 0, where a recorded delayTransferTime of 0 cannot be told apart
// from one not yet recorded.
TEST(Closing, CloseProgramIsScheduledOnceEvenWhileTheClockReadsZero) {
  TaskRun run;
  run.folder.saveConfiguration();
  Main& task = run.start();
  ASSERT_EQ(run.host.nowMilliseconds(), 0);
  task.currentState = State::Exiting;
  run.host.frame();
  run.host.frame();
  // Both frames at time 0 leave the value at 0.
  EXPECT_EQ(task.delayTransferTime, 0) << "the clock still reads 0";
  run.host.advance(5);
  run.host.frame();
  // At 5 ms the value is recorded again as 0.005 s, but the call scheduled at 0 is not scheduled a
  // second time.
  EXPECT_EQ(task.delayTransferTime, 0.005);
  run.host.advance(2994);
  EXPECT_FALSE(run.host.exitCode);
  // The close fires at 3000 ms, counted from the first frame at 0, not at 3005.
  run.host.advance(1);
  EXPECT_EQ(run.host.exitCode, 0);
  EXPECT_FALSE(fl::Timer::nextDeadline()) << "no second call of closeProgram is waiting";
}

TEST(Closing, ExitFlagIsSetOnceMoreThanOneSecondHasPassed) {
  ChartRun chart("30\n");
  Main& task = chart.task;
  task.currentState = State::Exiting;
  chart.run.host.frame();
  // Seconds on the clock at the first closing frame: 60000 ms gives 60.
  EXPECT_EQ(task.delayTransferTime, 60);
  chart.run.host.advance(1000);
  chart.run.host.frame();
  // The flag needs strictly more than 1 s after the first closing frame, so 1000 ms is not enough
  // and 1001 ms is.
  EXPECT_FALSE(task.exitFlag) << "exactly 1 s";
  chart.run.host.advance(1);
  chart.run.host.frame();
  EXPECT_TRUE(task.exitFlag);
  EXPECT_EQ(task.delayTransferTime, 60) << "set on the first frame only";
}

// The end of a session: the progress chart of every block time so far, then
// the closing screen, which ends the program 3000 ms after it first shows.
#include "Conversions.h"
#include "Main.h"
#include "TextFiles.h"
#include "fl/Sprite.h"
#include "fl/Stage.h"
#include "fl/Timer.h"

namespace {

constexpr int kGap = 2;        // empty right part of a bar's slot
constexpr int kAxisWidth = 5;  // also the height of a tick
constexpr int kTickLength = 15;
constexpr int kTicks = 7;
constexpr double kTickStep = 30;  // seconds between tick labels
constexpr int kChartCellsRemoved = 51;
constexpr int kCloseDelay = 3000;  // milliseconds

// The chart's frame on a stage of W x H pixels: its left edge at 0.15 W,
// 0.6 H high in the middle, 200 bar slots across 0.7 W.
struct ChartFrame {
  explicit ChartFrame(const fl::Stage& stage) : W(stage.stageWidth()), H(stage.stageHeight()) {}
  double left() const { return 0.15 * W; }
  double height() const { return 0.6 * H; }
  double top() const { return (H - height()) / 2; }
  double slot() const { return 0.7 * W / 200; }

  int W;
  int H;
};

std::shared_ptr<fl::Sprite> filledRect(uint32_t color, double x, double y, double width, double height) {
  auto sprite = std::make_shared<fl::Sprite>();
  sprite->graphics().beginFill(color, 1);
  sprite->graphics().drawRect(x, y, width, height);
  return sprite;
}

}  // namespace

// Built on the first frame served in MyProgress; myProgressFlag keeps it from
// being built again. The text comes once the chart is whole, which it keeps
// clear of.
void Main::progressChartFrame() {
  myProgressFlag = true;
  takeOffResponseBoxes();
  std::vector<std::string> blockTimes = rereadBlockTimes();
  addBars(blockTimes);
  addAxisAndTicks();
  showMessage({toText(locale.progressScreen), {&Localization::progressScreen}});
}

// Closes the appending writer, so that every block time of this session is
// read, and keeps a reader of the same file in its place. The first field of
// each line, in order.
std::vector<std::string> Main::rereadBlockTimes() {
  blockTimeFile.close();
  blockTimeFile = fl::TextStream::openRead(kBlockTimePath);
  std::vector<std::string> firstFields;
  lineNum = 0;
  readEachRow(blockTimeFile, [&](const std::string& line) {
    firstFields.push_back(splitFields(line).front());
    lineNum = addInt(lineNum, 1);
  });
  return firstFields;
}

// One bar per block time in whole seconds on a scale of chartMax seconds; a
// time without a leading integer gives an empty bar that still takes its slot.
void Main::addBars(const std::vector<std::string>& blockTimes) {
  ChartFrame chart(theStage());
  for (size_t i = 0; i < blockTimes.size(); ++i) {
    double value = parseInteger(blockTimes[i]).value_or(0);
    double h = (value - chartMin) / chartMax * chart.height();
    barChart.set(i, filledRect(barColor, chart.left() + chart.slot() * i, (chart.height() - h) + chart.top(),
                               chart.slot() - kGap, h));
    addChild(barChart.get(i));
  }
}

// The axis left of the bars, then seven ticks from the top of the scale to its
// bottom, each followed by its label, whose right edge meets the tick.
void Main::addAxisAndTicks() {
  ChartFrame chart(theStage());
  chartYBar->graphics().beginFill(lineColor, 1);
  chartYBar->graphics().drawRect(chart.left() - (kGap + kAxisWidth), chart.top(), kAxisWidth, chart.height());
  addChild(chartYBar);
  fl::TextFormat labelFormat = boldArial(20, 0x000000, fl::TextFormatAlign::RIGHT);
  for (int i = 0; i < kTicks; ++i) {
    double tickX = chart.left() - kTickLength - kAxisWidth / 2.0;
    double tickY = chart.top() + chart.height() * i / (kTicks - 1) - kAxisWidth / 2.0;
    tick.set(i, filledRect(lineColor, tickX, tickY, kTickLength, kAxisWidth));
    addChild(tick.get(i));
    auto label = std::make_shared<fl::TextField>();
    label->setDefaultTextFormat(labelFormat);
    label->setText(toText(chartMax - kTickStep * i) + "s");
    label->setWidth(50);
    label->setHeight(25);
    label->setX(tickX - label->width());
    label->setY(tickY - label->height() / 2);
    tickText.set(i, label);
    addChild(label);
  }
}

// Any key leaves the chart for the closing screen.
void Main::progressChartKey(int) { currentState = State::Exiting; }

void Main::closingFrame() {
  takeOffChart();
  showMessage({toText(locale.dayComplete), {&Localization::dayComplete}});
  if (delayTransferTime == 0) delayTransferTime = now();
  if (!exitFlag && passedMoreThan(delayTransferTime, 1)) exitFlag = true;
  // A flag of its own, because delayTransferTime stays 0 while the clock reads 0.
  // The session has ended: what it wrote goes to disk before the screen waits.
  if (!closeProgramScheduled) {
    closeProgramScheduled = true;
    syncSessionFiles();
    fl::Timer::delay([this] { closeProgram(); }, kCloseDelay);
  }
}

// The axis and the first 51 cells of the bars, ticks and labels; bars past
// those stay on the closing screen.
void Main::takeOffChart() {
  takeOff(chartYBar);
  for (int i = 0; i < kChartCellsRemoved; ++i) {
    takeOff(barChart.get(i));
    takeOff(tick.get(i));
    takeOff(tickText.get(i));
  }
}

// Pictures drawn by showSVG and the beep callbacks.
#include <gtest/gtest.h>

#include "Conversions.h"
#include "Main.h"
#include "fl/Timer.h"
#include "support/TaskHarness.h"

namespace {

// The code is the stimulus cell's text (unset when empty), paired with the Main member expected to
// be drawn.
struct ShowCase {
  std::optional<std::string> code;
  std::shared_ptr<fl::SVG> Main::*picture;  // null: nothing is drawn
};

}  // namespace

TEST(ShowSVG, DrawsThePictureOfTheRowsExactCodeAtTheStimulusRectangle) {
  TaskRun run;
  run.folder.saveConfiguration();
  Main& task = run.start();
  // Only the exact text of a known code draws. "01", "1.0", " 1", "-", "5" and an empty cell draw
  // nothing.
  const ShowCase cases[] = {
      {"1", &Main::stim1},       {"4", &Main::stim4},       {"12", &Main::stim12},     {"14", &Main::stim14},
      {"1001", &Main::stim1001}, {"1004", &Main::stim1004}, {"01", nullptr},           {"1.0", nullptr},
      {"-", nullptr},            {"5", nullptr},            {" 1", nullptr},           {std::nullopt, nullptr},
  };
  for (const auto& [code, picture] : cases) {
    SCOPED_TRACE(code.value_or("unset"));
    task.trialFileLine = 3;
    // Row 3 is both the current trial line and the row whose stimulus cell is set.
    task.tFile.stimulus.set(3, code ? Value(*code) : Value());
    auto previous = task.svgStimulus;
    auto shape = task.showSVG(cellInteger(task.tFile.stimulus.get(3)), previous);
    ASSERT_TRUE(shape);
    EXPECT_NE(shape, previous) << "always a new shape";
    const auto& commands = shape->graphics().commands();
    if (!picture) {
      EXPECT_TRUE(commands.empty());
      continue;
    }
    ASSERT_EQ(commands.size(), 1u);
    // The shape refers to the picture Main already holds, not to a newly loaded one.
    EXPECT_EQ(commands[0].picture, task.*picture);
    EXPECT_EQ(commands[0].rect.x, task.stimX);
    EXPECT_EQ(commands[0].rect.y, task.stimY);
    EXPECT_EQ(commands[0].rect.width, task.stimWidth);
    EXPECT_EQ(commands[0].rect.height, task.stimHeight);
  }
}

// Drawn ahead at the size at which trials show them, no picture's first trial
// waits for its drawing after the trial's start time is taken.
TEST(ShowSVG, StartUpPreparesEveryStimulusPictureAtTheStimulusSize) {
  for (auto [width, height] : {std::pair{1920, 1080}, std::pair{1280, 1024}}) {
    TaskRun run(width, height);
    run.folder.saveConfiguration();
    Main& task = run.start();
    std::vector<fl::TestHost::PreparedPicture> expected;
    // The twelve codes, each prepared once at the stimulus size.
    for (const char* code : {"1", "2", "3", "4", "11", "12", "13", "14", "1001", "1002", "1003", "1004"})
      expected.push_back({std::string("img/") + code + ".svg", task.stimWidth, task.stimHeight});
    EXPECT_EQ(run.host.preparedPictures, expected) << width << "x" << height;
    // Truncated to int: at 1920 wide, 9600 / 29.3 ≈ 327.6 gives 327; at 1280, 218.
    EXPECT_EQ(task.stimWidth, static_cast<int>(5 * width / 29.3));
  }
}

TEST(ShowSVG, APictureIsStretchedToTheRectangleWithoutKeepingItsShape) {
  fl::TestHost host;
  auto wide = fl::SVG::parse(
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50"><rect width="100" height="50" fill="#f00"/></svg>)",
      "wide");
  // A 327 × 327 raster of a 100 × 50 picture; pixels are in row-major order.
  auto pixels = wide->rasterize(327, 327);
  ASSERT_EQ(pixels.size(), 327u * 327u);
  EXPECT_EQ(pixels[0], 0xFFFF0000u) << "top-left corner filled";
  EXPECT_EQ(pixels[326 * 327 + 326], 0xFFFF0000u) << "bottom-right corner filled: stretched 3.27 x 6.54";
}

TEST(Beeps, TimingBeepsPlayTheirSoundsInOrderAtTheCurrentVolume) {
  TaskRun run;
  run.folder.saveConfiguration();
  Main& task = run.start();
  fl::Timer::delay([&] { task.playBeep1(); }, 0);
  fl::Timer::delay([&] { task.playBeep2(); }, 400);
  fl::Timer::delay([&] { task.playBeep3(); }, 800);
  fl::Timer::delay([&] { task.playBeep4(); }, 1200);
  // By 500 ms the beeps at 0 and 400 have played at full volume. The volume change then applies to
  // the two later ones, so volume is read at play time, not when the beep is scheduled.
  run.host.advance(500);
  task.volumeTransform = fl::SoundTransform(0.25);
  run.host.advance(1000);
  ASSERT_EQ(run.host.sounds.size(), 4u);
  const char* names[] = {"audio/beep1.wav", "audio/beep2.wav", "audio/beep3.wav", "audio/beep4.wav"};
  const int times[] = {0, 400, 800, 1200};
  const double volumes[] = {1, 1, 0.25, 0.25};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(run.host.sounds[i].name, names[i]);
    EXPECT_EQ(run.host.sounds[i].atMilliseconds, times[i]);
    EXPECT_EQ(run.host.sounds[i].volume, volumes[i]);
  }
}

TEST(Beeps, PlayBeepPlaysTheBeep) {
  TaskRun run;
  run.folder.saveConfiguration();
  // playBeep is called straight away, without a timer.
  run.start().playBeep();
  ASSERT_EQ(run.host.sounds.size(), 1u);
  EXPECT_EQ(run.host.sounds[0].name, "audio/beep.wav");
}

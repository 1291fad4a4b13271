// The task object's start-up: the files of a first start, the state it
// chooses, the session number, debug mode, the layout derived from the
// display size, the tones and the listeners.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "Conversions.h"
#include "Main.h"
#include "fl/Stage.h"
#include "fl/TextLayout.h"
#include "fl/TextMeasure.h"
#include "support/TaskHarness.h"

namespace {

// Tab-separated locale table. The header row names the languages EN, NL and FR, and the one row
// gives the paused message in each. It is passed through withEveryLocaleKey before it is written.
const std::string kLocale = "key\tEN\tNL\tFR\npaused\tPaused\tPauze\tPause\n";

// Saves a configuration and writes the locale table before starting, so every test that uses it
// starts after a first start rather than as one.
Main& startSaved(TaskRun& run) {
  run.folder.saveConfiguration();
  run.folder.write("locale/locale.txt", withEveryLocaleKey(kLocale));
  return run.start();
}

// Plain copy of one FillRect command. The defaulted == lets EXPECT_EQ compare std::optional<Box>
// values, and the operator<< below lets gtest print a mismatch.
struct Box {
  double x, y, width, height;
  uint32_t color;
  double alpha;
  bool operator==(const Box&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Box& box) {
  // The colour prints in hex, and the stream is switched back to decimal so that alpha and any
  // later output read as decimal.
  return out << box.x << "," << box.y << " " << box.width << "x" << box.height << " #" << std::hex << box.color
             << std::dec << " alpha " << box.alpha;
}

// The one filled rectangle that a response box's graphics hold.
std::optional<Box> drawnBox(const Main& task, int button) {
  // Button 5 has no box in the four-key layout, so the sprite can be null. Any sprite with more or
  // fewer than one command, or with a command of another kind, gives nullopt, so a stray extra
  // drawing fails the comparison.
  auto sprite = task.box.get(button);
  if (!sprite || sprite->graphics().commands().size() != 1) return std::nullopt;
  const auto& command = sprite->graphics().commands()[0];
  if (command.kind != fl::Graphics::Command::Kind::FillRect) return std::nullopt;
  return Box{command.rect.x, command.rect.y, command.rect.width, command.rect.height, command.color, command.alpha};
}

}  // namespace

// Neither data nor tfiles exists before the start; the start creates data with its default files
// and leaves tfiles empty.
TEST(TaskStartup, FirstStartWritesTheDefaultFilesByteForByte) {
  TaskRun run;
  run.folder.write("locale/locale.txt", withEveryLocaleKey(kLocale));
  ASSERT_FALSE(run.folder.exists("data"));
  ASSERT_FALSE(run.folder.exists("tfiles"));
  Main& task = run.start();
  EXPECT_TRUE(std::filesystem::is_directory(run.folder.path() / "data"));
  EXPECT_TRUE(std::filesystem::is_empty(run.folder.path() / "tfiles"));
  // The default configuration row, read back below: its first cell is the ID "000", the sixth and
  // seventh are the display size in centimetres, the eighth is the language, and the last is the
  // checked flag "N".
  EXPECT_EQ(run.folder.read("data/config.cfg"), kConfigHeader + "000\tAnon\t18\tF\tR\t29.3\t16.7\tEN\tN");
  EXPECT_EQ(run.folder.read("data/settings.cfg"), "timedResponseTrialDuration\n3");
  // The default key map holds four key codes. buttonCode keeps them at indexes 1 to 4, so its
  // length is 5.
  EXPECT_EQ(run.folder.read("data/keymap.cfg"), "70\t84\t89\t74");
  EXPECT_TRUE(run.folder.exists("data/bt.dat"));
  EXPECT_EQ(run.folder.read("data/bt.dat"), "");
  EXPECT_EQ(run.folder.read("data/nick.dat"), "Anon");
  EXPECT_EQ(task.currentState, State::ConfigScreen);
  // No data/NNN.dat exists yet, so the session is 1, written with three digits as "001".
  EXPECT_EQ(task.dataFiles, 1);
  EXPECT_EQ(task.dataFilesStr, "001");
  EXPECT_EQ(task.timedResponseTrialDuration, 3);
  EXPECT_EQ(task.PBTime, 999);
  EXPECT_EQ(task.buttonCode.length(), 5u);
  EXPECT_EQ(task.buttonCode.get(1), 70);
  EXPECT_EQ(task.buttonCode.get(2), 84);
  EXPECT_EQ(task.buttonCode.get(3), 89);
  EXPECT_EQ(task.buttonCode.get(4), 74);
  EXPECT_EQ(task.config.ID, "000");
  EXPECT_EQ(task.config.checked, "N");
  EXPECT_EQ(task.config.displayWidthCM, 29.3);
  EXPECT_EQ(task.config.displayHeightCM, 16.7);
  EXPECT_EQ(task.config.language, "EN");
  EXPECT_EQ(task.locale.pausedMessage, "Paused");
}

// Only an upper-case "Y" counts as saved. A trial file for session 2 does not stand in for
// tfiles/001.tfl, so each case but one stays on the configuration screen.
TEST(TaskStartup, StartsOnTheConfigurationScreenUntilItIsSavedAndTheFirstTrialFileExists) {
  const struct {
    const char* name;
    const char* checked;  // null: no configuration file
    std::vector<std::string> trialFiles;
    State state;
  } cases[] = {
      {"empty folder", nullptr, {}, State::ConfigScreen},
      {"saved, no first trial file", "Y", {"tfiles/002.tfl"}, State::ConfigScreen},
      {"saved with the first trial file", "Y", {"tfiles/001.tfl"}, State::PowerScreen},
      {"not saved", "N", {"tfiles/001.tfl"}, State::ConfigScreen},
      {"checked in lower case", "y", {"tfiles/001.tfl"}, State::ConfigScreen},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TaskRun run;
    run.folder.write("locale/locale.txt", withEveryLocaleKey(kLocale));
    // The configuration file is written only when checked is non-null, with checked as its last
    // cell.
    if (c.checked)
      run.folder.write("data/config.cfg", kConfigHeader + "000\tAnon\t18\tF\tR\t29.3\t16.7\tEN\t" + c.checked);
    for (const auto& trialFile : c.trialFiles) run.folder.write(trialFile, "1\t-\t-\t-\t-\n");
    Main& task = run.start();
    EXPECT_EQ(task.currentState, c.state);
    // resumeState is PowerScreen in every case, even when start-up stops at the configuration
    // screen.
    EXPECT_EQ(task.resumeState, State::PowerScreen);
  }
}

// Data files 1 to 4 make this session 5. Although tfiles/005.tfl is neither present nor created,
// the task still goes to the power screen: the trial-file requirement seen in the test above
// applies to session 1.
TEST(TaskStartup, ALaterSessionWithoutItsTrialFileStillStartsOnThePowerScreen) {
  TaskRun run;
  for (int session = 1; session <= 4; ++session) run.folder.write("data/" + threeDigits(session) + ".dat", "");
  Main& task = startSaved(run);
  EXPECT_EQ(task.dataFilesStr, "005");
  EXPECT_FALSE(run.folder.exists("tfiles/005.tfl"));
  EXPECT_EQ(task.currentState, State::PowerScreen);
}

// The session is the first number with no data file, not the count or the highest. For example,
// {2, 3} gives 1 and {1, 3} gives 2.
TEST(TaskStartup, TheSessionNumberIsTheFirstWithoutADataFile) {
  const struct {
    std::vector<int> present;
    int32_t dataFiles;
    const char* dataFilesStr;
  } cases[] = {
      {{}, 1, "001"},
      {{2, 3}, 1, "001"},
      {{1, 3}, 2, "002"},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9}, 10, "010"},
  };
  for (const auto& [present, dataFiles, dataFilesStr] : cases) {
    SCOPED_TRACE(dataFilesStr);
    TaskRun run;
    for (int session : present) run.folder.write("data/" + threeDigits(session) + ".dat", "");
    Main& task = startSaved(run);
    EXPECT_EQ(task.dataFiles, dataFiles);
    EXPECT_EQ(task.dataFilesStr, dataFilesStr);
  }
}

// With 999 data files the session becomes 1000. Its string keeps all four digits, because three
// digits is only the minimum width.
TEST(TaskStartup, AfterSession999TheSessionNumberKeepsAllItsDigits) {
  TaskRun run;
  for (int session = 1; session <= 999; ++session) run.folder.write("data/" + threeDigits(session) + ".dat", "");
  Main& task = startSaved(run);
  EXPECT_EQ(task.dataFiles, 1000);
  EXPECT_EQ(task.dataFilesStr, "1000");
}

TEST(TaskStartup, DebugFileShortensTheWaitsAndShowsARedLabelUnderEverything) {
  // Runs once without and once with an empty debug.txt, checking the shorter waits and the extra
  // label only the second time.
  for (bool debug : {false, true}) {
    SCOPED_TRACE(debug ? "with debug.txt" : "without debug.txt");
    TaskRun run;
    if (debug) run.folder.write("debug.txt", "");
    Main& task = startSaved(run);
    EXPECT_EQ(task.debugFlag, debug);
    EXPECT_EQ(task.restTime, debug ? 1 : 10);
    EXPECT_EQ(task.initialWaitTime, debug ? 1 : 3);
    EXPECT_EQ(task.interTrialInterval, debug ? 0.1 : 0.3);
    EXPECT_EQ(task.interTrialIntervalForcedResponse, debug ? 0.1 : 0.3);
    // In debug mode the label takes child index 0, the bottom layer, and the two message fields
    // move up by one.
    int first = debug ? 1 : 0;
    ASSERT_EQ(task.numChildren(), first + 2);
    EXPECT_EQ(task.getChildAt(first), task.messageField);
    EXPECT_EQ(task.getChildAt(first + 1), task.timingMessageField);
    if (!debug) continue;
    auto label = std::dynamic_pointer_cast<fl::TextField>(task.getChildAt(0));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "DEBUG");
    EXPECT_EQ(label->x(), 0);
    EXPECT_EQ(label->y(), 0);
    // The label's expected format: Arial at size 30 in colour 0xFF0000, left-aligned.
    fl::TextFormat red("assets/arial.ttf", 30, 0xFF0000, true);
    red.align = fl::TextFormatAlign::LEFT;
    // As large as its text within the gutters, so that none of it is cut.
    fl::TextMeasure& measure = fl::TextMeasure::current();
    // The field's size is the measured text plus one gutter on each side, in both width and
    // height.
    EXPECT_EQ(label->width(), measure.width("DEBUG", red) + 2 * fl::TextLayout::kGutter);
    EXPECT_EQ(label->height(), measure.lineHeight(red) + 2 * fl::TextLayout::kGutter);
    EXPECT_EQ(label->defaultTextFormat(), red);
    // The format is checked on the first character as well as the default, since the default alone
    // would not show how the text itself is drawn.
    EXPECT_EQ(label->formatAt(0), red) << "the text shows in the format set after it";
  }
}

TEST(TaskStartup, LayoutFollowsTheDisplaySizeInCentimetres) {
  // A 1920 x 1080 stage with the saved 29.3 x 16.7 cm display gives about 65.5 pixels per
  // centimetre across and 64.7 down.
  TaskRun run(1920, 1080);
  Main& task = startSaved(run);
  EXPECT_DOUBLE_EQ(task.config.scaleWt, 1920 / 29.3);
  EXPECT_DOUBLE_EQ(task.config.scaleHt, 1080 / 16.7);
  // These values agree with whole pixels taken from centimetres. A box is about 1 cm (65 x 64).
  // The picture is 5 cm at the horizontal scale for both sides (5 x 65.5 = 327.6, giving 327). It
  // is centred: (1920 - 327) / 2 = 796.5 gives 796, and (1080 - 327) / 2 = 376.5 gives 376.
  EXPECT_EQ(task.boxWidth, 65);
  EXPECT_EQ(task.boxHeight, 64);
  EXPECT_EQ(task.boxY, 734);
  EXPECT_EQ(task.stimWidth, 327);
  EXPECT_EQ(task.stimHeight, 327);
  EXPECT_EQ(task.stimX, 796);
  EXPECT_EQ(task.stimY, 376);

  // The left edges step by 196 or 197 pixels, about 3 cm at 65.5 pixels per centimetre. The row
  // runs from 632 to 1222 + 65 = 1287, so it is centred near 960.
  const int lefts[] = {632, 828, 1025, 1222};
  for (int button = 1; button <= 4; ++button) {
    SCOPED_TRACE(button);
    EXPECT_EQ(drawnBox(task, button), (Box{double(lefts[button - 1]), 734, 65, 64, 0xBBBBBB, 1}));
    // At start-up the boxes are drawn but not on the stage, and no pressed highlight exists yet.
    EXPECT_FALSE(task.contains(task.box.get(button))) << "the finger check shows the boxes";
    EXPECT_EQ(task.boxPressed.get(button), nullptr);
  }
  EXPECT_EQ(task.box.get(5), nullptr);
  EXPECT_EQ(task.boxX, 1222) << "the left edge of the last box";

  fl::TextFormat black("assets/arial.ttf", 30, 0x000000, true);
  black.align = fl::TextFormatAlign::CENTER;
  ASSERT_TRUE(task.messageFormat);
  EXPECT_EQ(*task.messageFormat, black);
  const struct {
    std::shared_ptr<fl::TextField> field;
    double x, y, width, height;
  } fields[] = {
      {task.messageField, 0, 10.8, 1920, 1058.4},
      {task.timingMessageField, 0, 276, 1920, 108},
  };
  for (const auto& [field, x, y, width, height] : fields) {
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(field->defaultTextFormat(), black);
    EXPECT_NEAR(field->x(), x, 1e-9);
    EXPECT_NEAR(field->y(), y, 1e-9);
    EXPECT_NEAR(field->width(), width, 1e-9);
    EXPECT_NEAR(field->height(), height, 1e-9);
  }
}

// Each extra key code adds a box at the next step: the fifth starts at 1418. The first left edge
// stays 632 for three, four or five keys, so the row is not re-centred for its length.
TEST(TaskStartup, EachKeyCodeGetsABoxThreeCentimetresRightOfTheLast) {
  const struct {
    const char* keyMap;
    std::vector<int> lefts;
  } cases[] = {
      {"70\t84\t89\t74\t65", {632, 828, 1025, 1222, 1418}},
      {"70\t84\t89", {632, 828, 1025}},
  };
  for (const auto& [keyMap, lefts] : cases) {
    SCOPED_TRACE(keyMap);
    TaskRun run(1920, 1080);
    run.folder.write("data/keymap.cfg", keyMap);
    Main& task = startSaved(run);
    int count = static_cast<int>(lefts.size());
    for (int button = 1; button <= count; ++button)
      EXPECT_EQ(drawnBox(task, button), (Box{double(lefts[button - 1]), 734, 65, 64, 0xBBBBBB, 1})) << button;
    EXPECT_EQ(task.box.get(count + 1), nullptr);
    // boxPressed is indexed from 1, so it holds count + 1 entries.
    EXPECT_EQ(task.boxPressed.length(), static_cast<size_t>(count + 1));
    EXPECT_EQ(task.boxX, lefts.back());
  }
}

// Every box that the key map makes must lie within the window, not only the
// four of the default key map: a size that lays out four boxes cannot run a
// key map whose row would leave it. The configuration screen opens, naming
// the size and how far the row would reach.
// Only the boxes of buttons 1 to 4 are ever shown, so a longer key map
// refuses no display size over boxes that nobody sees.
TEST(TaskStartup, TheRowOfBoxesThatTheLayoutCheckTestsIsTheRowThatTheFingerCheckShows) {
  // At 12 cm, 1920 / 12 = 160 pixels per centimetre. At 9 cm it is 213.3, so the 10 cm row of four
  // boxes (three 3 cm steps plus a 1 cm box) needs 2133 pixels and leaves the window. The
  // eight-key cases report the same 2133, so only buttons 1 to 4 count.
  const struct {
    const char* keyMap;
    const char* width;
    std::optional<std::string> reason;  // none: the session can run
  } cases[] = {
      {"70\t84\t89\t74", "12", std::nullopt},
      {"70\t84\t89\t74\t65\t66\t67\t68", "12", std::nullopt},
      {"70\t84\t89\t74", "9", "the row of response boxes would be 2133 pixels wide"},
      {"70\t84\t89\t74\t65\t66\t67\t68", "9", "the row of response boxes would be 2133 pixels wide"},
  };
  for (const auto& [keyMap, width, reason] : cases) {
    SCOPED_TRACE(std::string(keyMap) + " at " + width + " cm");
    TaskRun run(1920, 1080);
    run.folder.saveConfiguration();
    // Rewrites the saved configuration with the case's width and the checked flag "Y", so only the
    // layout can keep the session from running.
    run.folder.write("data/config.cfg", kConfigHeader + "000\tAnon\t18\tF\tR\t" + width + "\t16.7\tEN\tY");
    run.folder.write("data/keymap.cfg", keyMap);
    // Whatever start-up writes to standard error is captured and dropped; its text is not asserted
    // here.
    testing::internal::CaptureStderr();
    Main& task = run.start();
    testing::internal::GetCapturedStderr();
    if (!reason) {
      EXPECT_EQ(task.configProblem, std::nullopt);
      EXPECT_EQ(task.currentState, State::PowerScreen);
      continue;
    }
    EXPECT_EQ(task.configProblem, "data/config.cfg: the display width (WtCM) \"" + std::string(width) +
                                      "\" cannot lay out the task in a window of 1920 x 1080 pixels: " + *reason +
                                      " (sizes are in centimetres)");
    EXPECT_EQ(task.currentState, State::ConfigScreen);
  }
}

TEST(TaskStartup, ThePowerPictureIsDrawnAtTheDefaultRectangleWhateverTheStage) {
  // The rectangle is expected to stay at 100, 100, 200 x 200 on both a large and a small stage, so
  // it does not scale with the stage.
  for (auto [width, height] : {std::pair{1920, 1080}, std::pair{800, 480}}) {
    SCOPED_TRACE(width);
    TaskRun run(width, height);
    Main& task = startSaved(run);
    const auto& commands = task.power->graphics().commands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].kind, fl::Graphics::Command::Kind::Picture);
    EXPECT_EQ(commands[0].picture, task.powerImg);
    EXPECT_EQ(commands[0].rect.x, 100);
    EXPECT_EQ(commands[0].rect.y, 100);
    EXPECT_EQ(commands[0].rect.width, 200);
    EXPECT_EQ(commands[0].rect.height, 200);
    EXPECT_FALSE(task.contains(task.power.get())) << "the power screen shows it";
  }
}

TEST(TaskStartup, LoadsTheBuzzerAndTheEightStreakTonesInOrder) {
  TaskRun run;
  Main& task = startSaved(run);
  // Index 0 holds the buzzer and indexes 1 to 8 the streak tones, nine in all.
  ASSERT_EQ(task.tone.length(), 9u);
  ASSERT_TRUE(task.tone.get(0));
  EXPECT_EQ(task.tone.get(0)->name(), "audio/buzzer.wav");
  for (int i = 1; i <= 8; ++i) {
    ASSERT_TRUE(task.tone.get(i));
    EXPECT_EQ(task.tone.get(i)->name(), "audio/orch" + std::to_string(i) + ".wav");
  }
  EXPECT_TRUE(run.host.sounds.empty()) << "nothing plays at start-up";
  EXPECT_FALSE(run.host.mouseVisible);
}

TEST(TaskStartup, RegistersTheListenersThatDriveTheTask) {
  TaskRun run;
  Main& task = startSaved(run);
  // The activate, deactivate and key-down listeners sit on the stage, while the frame listener
  // sits on the task itself.
  fl::Stage& stage = run.host.stage();
  EXPECT_TRUE(stage.hasEventListener(fl::Event::ACTIVATE));
  EXPECT_TRUE(stage.hasEventListener(fl::Event::DEACTIVATE));
  EXPECT_TRUE(stage.hasEventListener(fl::KeyboardEvent::KEY_DOWN));
  EXPECT_TRUE(task.hasEventListener(fl::Event::ENTER_FRAME));
  EXPECT_FALSE(task.hasEventListener(fl::Event::ADDED_TO_STAGE)) << "init ran once and removed itself";
  // The ID field shows the configuration's ID "000", which is evidence that init ran.
  EXPECT_EQ(task.inputFieldIdCode->text(), "000") << "init ran";
}

TEST(TaskStartup, SetupErrorsEndTheStartWithAMessageNamingTheFile) {
  const struct {
    const char* name;
    std::function<void(const ExperimentFolder&)> prepare;
    std::vector<std::string> named;
  } cases[] = {
      {"missing locale table", [](const ExperimentFolder& f) { f.remove("locale/locale.txt"); }, {"locale/locale.txt"}},
      {"empty locale table",
       [](const ExperimentFolder& f) { f.write("locale/locale.txt", ""); },
       {"locale/locale.txt"}},
      {"locale table that cannot be read",
       [](const ExperimentFolder& f) {
         f.remove("locale/locale.txt");
         std::filesystem::create_directories(f.path() / "locale/locale.txt");
       },
       {"locale/locale.txt"}},
      {"empty key map", [](const ExperimentFolder& f) { f.write("data/keymap.cfg", ""); }, {"data/keymap.cfg"}},
      {"locale table that offers no language",
       [](const ExperimentFolder& f) { f.write("locale/locale.txt", "key\npaused\tPaused\n"); },
       {"\"EN\"", "data/config.cfg", "locale/locale.txt", "names no language"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TaskRun run;
    run.folder.saveConfiguration();
    run.folder.write("locale/locale.txt", withEveryLocaleKey(kLocale));
    c.prepare(run.folder);
    // The start's standard output is captured and dropped for each case.
    testing::internal::CaptureStdout();
    try {
      run.start();
      // Reached only if start returns instead of throwing.
      ADD_FAILURE() << "the start went on";
    } catch (const fl::Error& error) {
      for (const auto& text : c.named)
        EXPECT_NE(std::string(error.what()).find(text), std::string::npos) << error.what();
    }
    testing::internal::GetCapturedStdout();
  }
}

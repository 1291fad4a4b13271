// The power screen, the volume test and the session start on Enter.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <regex>

#include "Main.h"
#include "fl/Error.h"
#include "fl/Keyboard.h"
#include "fl/TextLayout.h"
#include "fl/TextMeasure.h"
#include "support/RecordedFileCalls.h"
#include "support/TaskHarness.h"

namespace {

// The tab-separated column names that open a data file's header. The session-start test expects
// them to be followed directly by a timestamp and a newline, so the trailing tab is part of the
// expected text.
const std::string kDataHeaderNames =
    "Subject\tSession\tBlock\tStamp\tTrial\tDesOnset\tRecOnset\tStimulus\tTargetButton\tResponseNum\t"
    "ResponseButton\tRT\tCorrect\tTally\tCredit\t";

// A locale table of one language, EN, with the given key lines; every other
// key's text is the key itself.
void writeLocale(const ExperimentFolder& folder, const std::string& lines) {
  // The row "key\tEN" heads the table with its one language column. Each caller ends its lines
  // with a newline, so every key row stays on a line of its own.
  folder.write("locale/locale.txt", withEveryLocaleKey("key\tEN\n" + lines));
}

// A saved configuration for participant `id` with `hand`, and a first trial file.
void saveConfiguration(const ExperimentFolder& folder, const std::string& id = "000", const std::string& hand = "R") {
  // saveConfiguration runs first and the write below then replaces data/config.cfg. The row built
  // here is therefore what start-up sees, as the P7 subject line shows.
  folder.saveConfiguration();
  // The row follows kConfigHeader, and only the first field (the ID) and the fifth (the hand)
  // vary. Tests read the ID back in the subject line, and the hand decides whether start-up
  // reaches the power screen.
  folder.write("data/config.cfg", kConfigHeader + id + "\tAnon\t18\tF\t" + hand + "\t29.3\t16.7\tEN\tY");
}

// A task started on the power screen; `prepare` changes the folder first.
struct PowerScreenRun {
  // run must be declared before task, because task's initializer calls begin(run, ...), which uses
  // the already constructed run and its folder.
  TaskRun run;
  // A reference into the task that run starts, so it is valid only as long as this object and its
  // run live.
  Main& task;

  explicit PowerScreenRun(const std::function<void(const ExperimentFolder&)>& prepare = {})
      : task(begin(run, prepare)) {}
  // The order matters: default configuration first, then prepare, then start. Whatever prepare
  // writes (a new configuration row, data or trial files, a locale) is in the folder before
  // start-up reads it, and a prepare that saves a configuration replaces the default one.
  static Main& begin(TaskRun& run, const std::function<void(const ExperimentFolder&)>& prepare) {
    saveConfiguration(run.folder);
    if (prepare) prepare(run.folder);
    return run.start();
  }

  // From the power screen's first frame on to the volume test.
  void toVolumeTest() {
    // The frame is needed: Enter pressed before the power screen's first frame leaves the task on
    // the power screen, as EnterBeforeTheFirstFrameIsIgnored checks.
    run.host.frame();
    run.host.key(fl::Keyboard::ENTER);
    // An ASSERT in a void helper returns only from the helper. The calling test carries on after a
    // failure here, so later checks may fail too.
    ASSERT_EQ(task.currentState, State::VolumeTest);
  }
  // Keys go to the host one by one with no frame in between. A count of zero sends nothing.
  void press(int key, int times = 1) {
    for (int i = 0; i < times; ++i) run.host.key(key);
  }
};

}  // namespace

TEST(PowerScreen, FirstFrameShowsPictureSessionLineSubjectLineAndWelcome) {
  PowerScreenRun screen([](const ExperimentFolder& folder) {
    // Participant P7, and a data/001.dat that already exists, so the first free session number
    // found at start-up is 002.
    saveConfiguration(folder, "P7");
    folder.write("data/001.dat", "");
  });
  Main& task = screen.task;
  screen.run.host.frame();
  EXPECT_TRUE(task.contains(task.power));
  EXPECT_EQ(task.messageField->text(), *task.locale.powerScreen);

  ASSERT_TRUE(task.sessionMessageField);
  EXPECT_TRUE(task.contains(task.sessionMessageField));
  EXPECT_EQ(task.sessionMessageField->text(), *task.locale.sessionMessage + " 002") << "the number found at start-up";
  // The session line is centred across the whole stage at the top. Together with the subject
  // line's x of 10 and width of 1900, these values imply that the default TaskRun stage is 1920
  // wide.
  fl::TextFormat session("assets/arial.ttf", 60, 0x000000, true);
  session.align = fl::TextFormatAlign::CENTER;
  EXPECT_EQ(task.sessionMessageField->defaultTextFormat(), session);
  EXPECT_EQ(task.sessionMessageField->width(), 1920);
  EXPECT_EQ(task.sessionMessageField->height(), 108);
  EXPECT_EQ(task.sessionMessageField->x(), 0);
  EXPECT_EQ(task.sessionMessageField->y(), 0);

  ASSERT_TRUE(task.subjectMessageField);
  EXPECT_TRUE(task.contains(task.subjectMessageField));
  EXPECT_EQ(task.subjectMessageField->text(), *task.locale.subjectID + " P7");
  fl::TextFormat subject("assets/arial.ttf", 30, 0x000000, true);
  subject.align = fl::TextFormatAlign::LEFT;
  EXPECT_EQ(task.subjectMessageField->defaultTextFormat(), subject);
  EXPECT_EQ(task.subjectMessageField->width(), 1900) << "the stage's width, but for a margin of 10 on each side";
  EXPECT_EQ(task.subjectMessageField->height(), 108);
  EXPECT_EQ(task.subjectMessageField->x(), 10);
  EXPECT_EQ(task.subjectMessageField->y(), 1030);

  // The credit field is created while the power screen is set up and already reads zero credits,
  // but it is not on the stage yet.
  ASSERT_TRUE(task.creditScoreField);
  EXPECT_FALSE(task.contains(task.creditScoreField)) << "the finger check adds it";
  EXPECT_EQ(task.creditScoreField->text(), "0 " + *task.locale.creditPlural);
  fl::TextFormat credit("assets/arial.ttf", 30, 0x000000, true);
  credit.align = fl::TextFormatAlign::CENTER;
  EXPECT_EQ(task.creditScoreField->defaultTextFormat(), credit);
  EXPECT_EQ(task.creditScoreField->width(), screen.run.host.stage().width()) << "the extent of everything on the stage";
}

// The subject line names the participant whole, an ID of 20 characters
// included, in every window from 800 x 600 up, and stays inside it.
TEST(PowerScreen, TheSubjectLineShowsALongIDWhole) {
  // Twenty characters, long enough that a narrow field would have to wrap or clip it.
  const std::string kID = "P2024-017-ABCDEFGHIJ";
  for (auto [width, height] : {std::pair{800, 600}, std::pair{1024, 768}, std::pair{1280, 1024}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    TaskRun run(width, height);
    saveConfiguration(run.folder, kID);
    Main& task = run.start();
    run.host.frame();
    const fl::TextField& line = *task.subjectMessageField;
    ASSERT_EQ(line.text(), *task.locale.subjectID + " " + kID);
    // The layout is measured with the same TextMeasure that renders, so the line count and widths
    // below are the ones that would be drawn.
    fl::TextLayout layout(line, fl::TextMeasure::current());
    ASSERT_EQ(layout.lines().size(), 1u);
    // The end of the single line must lie inside the field less its right gutter, otherwise the
    // field would clip the ID.
    EXPECT_LE(layout.lines()[0].left + layout.lines()[0].width, line.width() - fl::TextLayout::kGutter)
        << "the field cuts the line short";
    // The field itself must end within the window, not just the text within the field.
    EXPECT_LE(line.x() + line.width(), width);
  }
}

// The subject line breaks exactly where it is wider than its field within
// the field's gutters of 2 pixels: "Participant " and an ID of 40 digits are
// 52 characters of 15 pixels, 780, which a window 804 pixels wide (a field
// of 784) shows on one line and a window a pixel narrower on two, the line
// that wrapping adds going up. Neither is cut at the right.
TEST(PowerScreen, TheSubjectLineBreaksExactlyWhereItIsWiderThanItsFieldWithinTheGutters) {
  const std::string kID(40, '7');
  for (int width : {804, 803}) {
    SCOPED_TRACE(std::to_string(width) + "x600");
    TaskRun run(width, 600);
    saveConfiguration(run.folder, kID);
    Main& task = run.start();
    run.host.frame();
    const fl::TextField& line = *task.subjectMessageField;
    fl::TextMeasure& measure = fl::TextMeasure::current();
    // Margins of 10 on each side: 804 gives a field of 784, and 803 gives 783.
    ASSERT_EQ(line.width(), width - 20);
    // The 780 from the comment above: 52 characters of 15 pixels each in this format.
    ASSERT_EQ(measure.width(line.text(), line.defaultTextFormat()), 780);
    fl::TextLayout layout(line, measure);
    // 784 less two gutters of 2 leaves exactly 780, so the text fits on one line. 783 leaves 779,
    // one pixel short, so it wraps onto two lines.
    ASSERT_EQ(layout.lines().size(), width == 804 ? 1u : 2u);
    for (const auto& shown : layout.lines())
      EXPECT_LE(shown.left + shown.width, line.width() - fl::TextLayout::kGutter) << "the field cuts the line short";
    const auto& last = layout.lines().back();
    // The same bottom is expected for both widths, so the added line goes above the first one.
    // With kGutter at 2 the last line always ends at 550 + 2 + 30 = 582.
    EXPECT_EQ(line.y() + last.top + last.height, 600 - 50 + fl::TextLayout::kGutter + 30) << "where one line ends";
  }
}

// The power screen's lines would read "null 001" and "null 000": the start
// stops instead, naming each text that the table lacks.
TEST(PowerScreen, LocaleTextsMissingFromTheTableStopTheStartInsteadOfShowingNull) {
  TaskRun run;
  saveConfiguration(run.folder);
  // A table that has only the powerScreen row. withEveryLocaleKey is not used here, so every other
  // key the power screen needs is absent.
  run.folder.write("locale/locale.txt", "key\tEN\npowerScreen\tHello\n");
  try {
    run.start();
    ADD_FAILURE() << "the power screen opened";
  } catch (const fl::Error& error) {
    std::string message = error.what();
    // The message starts with a fixed prefix that names sessionMessage and then subjectID, and it
    // lists creditPlural among the missing keys. powerScreen is present, so it must not be named.
    EXPECT_EQ(message.rfind("locale/locale.txt has no row for the keys sessionMessage, subjectID, ", 0), 0u) << message;
    EXPECT_NE(message.find(", creditPlural, "), std::string::npos) << message;
    EXPECT_EQ(message.find("powerScreen"), std::string::npos) << message;
  }
}

TEST(PowerScreen, EnterBeforeTheFirstFrameIsIgnored) {
  PowerScreenRun screen;
  // Enter arrives before any frame has drawn the power screen.
  screen.press(fl::Keyboard::ENTER);
  EXPECT_EQ(screen.task.currentState, State::PowerScreen);
  // No beep either, since the volume test was never entered.
  EXPECT_TRUE(screen.run.host.sounds.empty());
}

TEST(PowerScreen, EnterLeadsToTheVolumeTestWithABeep) {
  PowerScreenRun screen;
  Main& task = screen.task;
  // Two seconds pass before the first frame, so the beep's recorded time shows it plays at the
  // Enter press itself: 2000 ms.
  screen.run.host.advance(2000);
  screen.toVolumeTest();
  EXPECT_FALSE(task.contains(task.power));
  EXPECT_EQ(task.messageField->text(), "");
  ASSERT_EQ(screen.run.host.sounds.size(), 1u);
  EXPECT_EQ(screen.run.host.sounds[0].name, "audio/beep.wav");
  // The beep on entering the volume test plays at full volume, 1, before any Up or Down has
  // changed it.
  EXPECT_EQ(screen.run.host.sounds[0].volume, 1);
  EXPECT_EQ(screen.run.host.sounds[0].atMilliseconds, 2000);
  EXPECT_TRUE(task.contains(task.sessionMessageField)) << "the session line stays until the session starts";
}

TEST(PowerScreen, EscapeOnThePowerScreenOrTheVolumeTestExitsWithoutADataFile) {
  // Escape is tried once on each screen, each time in a fresh run.
  for (bool onVolumeTest : {false, true}) {
    PowerScreenRun screen;
    if (onVolumeTest)
      screen.toVolumeTest();
    else
      screen.run.host.frame();
    screen.press(fl::Keyboard::ESCAPE);
    EXPECT_EQ(screen.run.host.exitCode, 0) << onVolumeTest;
    // A data file appears only when the session starts, so quitting before that leaves data/ with
    // no 001.dat.
    EXPECT_FALSE(screen.run.folder.exists("data/001.dat"));
  }
}

TEST(VolumeTest, BeforeAnyPressTheInitialTextShowsWithoutDoubleQuotes) {
  PowerScreenRun screen([](const ExperimentFolder& folder) {
    // The table's "|" becomes a line break and the double quotes are dropped, while
    // %currentVolume% is left as it stands in the initial text.
    writeLocale(folder, "setVolumeInitial\tSet the \"volume\" now|%currentVolume%\n");
  });
  screen.toVolumeTest();
  // The frame after entering the volume test shows the initial text, because no Up or Down has
  // been pressed yet.
  screen.run.host.frame();
  EXPECT_EQ(screen.task.messageField->text(), "Set the volume now\n%currentVolume%");
}

TEST(VolumeTest, UpAndDownSetTheVolumeAndTheShownPercentage) {
  // Each case is a sequence of presses, the percentage shown after them, and the exact double
  // expected in task.volume.
  const struct {
    std::vector<std::pair<int, int>> presses;  // key, times
    std::string shown;
    double volume;
  } cases[] = {
      {{{fl::Keyboard::UP, 1}}, "100", 1.0},
      {{{fl::Keyboard::DOWN, 1}}, "95", 0.95},
      {{{fl::Keyboard::DOWN, 19}}, "5", 0.049999999999999684},  // 1 - 0.05 - 0.05 ...: just under 0.05
      {{{fl::Keyboard::DOWN, 20}}, "5", 0.05},
      {{{fl::Keyboard::DOWN, 25}}, "5", 0.05},
      {{{fl::Keyboard::DOWN, 20}, {fl::Keyboard::UP, 30}}, "100", 1.0000000000000002},
  };
  for (const auto& c : cases) {
    PowerScreenRun screen(
        [](const ExperimentFolder& folder) { writeLocale(folder, "setVolumeFinal\tVolume: \"%currentVolume%\"%\n"); });
    screen.toVolumeTest();
    size_t presses = 0;
    for (auto [key, times] : c.presses) {
      screen.press(key, times);
      presses += times;
    }
    screen.run.host.frame();
    Main& task = screen.task;
    EXPECT_EQ(task.messageField->text(), "Volume: " + c.shown + "%");
    EXPECT_EQ(task.volume, c.volume) << "plain double steps of 0.05, no rounding";
    EXPECT_EQ(task.volumeTransform.volume, task.volume);
    // One beep on entering plus one for each press, including presses at either limit. For
    // example, 25 Downs give 26 beeps.
    ASSERT_EQ(screen.run.host.sounds.size(), 1 + presses) << "one beep for every press";
    EXPECT_EQ(screen.run.host.sounds.back().name, "audio/beep.wav");
    // The last beep plays at the volume just set, so the participant hears the new level.
    EXPECT_EQ(screen.run.host.sounds.back().volume, task.volume);
  }
}

TEST(VolumeTest, TheShownPercentageNeverExceedsOneHundred) {
  PowerScreenRun screen(
      [](const ExperimentFolder& folder) { writeLocale(folder, "setVolumeFinal\t%currentVolume%\n"); });
  screen.toVolumeTest();
  // Twenty Downs bring the volume to its floor of 0.05, shown as 5.
  screen.press(fl::Keyboard::DOWN, 20);
  for (int step = 1; step <= 25; ++step) {
    screen.press(fl::Keyboard::UP);
    screen.run.host.frame();
    int shown = std::stoi(screen.task.messageField->text());
    // Each Up adds 5, from 10 after the first press to 100 after the nineteenth. The six presses
    // after that must keep showing 100, not 105 and up.
    EXPECT_EQ(shown, std::min(5 + 5 * step, 100)) << "after " << step << " Up presses";
  }
}

TEST(SessionStart, EnterTakesTheFirstFreeSessionNumberAndCreatesItsDataFile) {
  const struct {
    std::vector<std::string> dataBeforeStart;
    // Data files written after the task has started but before Enter, as if another run took a
    // number in between.
    std::vector<std::string> dataAfterStart;  // appearing between start-up and Enter
    std::string shown;
    std::string used;
  } cases[] = {
      {{}, {}, "001", "001"},
      {{"001", "002"}, {}, "003", "003"},
      {{"001", "002"}, {"003"}, "003", "004"},
  };
  for (const auto& c : cases) {
    // Captures c by reference, so the lambda sees the current case while the PowerScreenRun is
    // being built.
    PowerScreenRun screen([&](const ExperimentFolder& folder) {
      for (const auto& number : c.dataBeforeStart) folder.write("data/" + number + ".dat", "kept " + number);
      // Each trial file's second row starts with its own number, which lets the check on
      // phase.get(2) tell which file was read.
      for (const char* number : {"001", "002", "003", "004"})
        folder.write(std::string("tfiles/") + number + ".tfl",
                     std::string("1\t-\t-\t-\t-\n") + number + "\tfalse\t1\t1\t999\n");
    });
    Main& task = screen.task;
    screen.toVolumeTest();
    EXPECT_EQ(task.sessionMessageField->text(), *task.locale.sessionMessage + " " + c.shown);
    for (const auto& number : c.dataAfterStart) screen.run.folder.write("data/" + number + ".dat", "kept " + number);
    screen.press(fl::Keyboard::ENTER);
    EXPECT_EQ(task.sessionStr, c.used);
    EXPECT_EQ(task.session, std::stoi(c.used));
    // dataFilesStr keeps the number found at start-up even when Enter uses a later one.
    EXPECT_EQ(task.dataFilesStr, c.shown) << "unchanged";
    EXPECT_EQ(task.tFile.phase.get(2), Value(c.used)) << "its own trial file was read";
    EXPECT_EQ(task.totalBlocks, 1);
    std::string header = screen.run.folder.read("data/" + c.used + ".dat");
    // The header is the column names followed by a date and time in the form yyyy-mm-dd hh:mm:ss,
    // then one newline and nothing else.
    EXPECT_TRUE(std::regex_match(header, std::regex(kDataHeaderNames + R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\n)")))
        << header;
    // Files that existed before are left with their content unchanged.
    for (const auto& number : c.dataBeforeStart)
      EXPECT_EQ(screen.run.folder.read("data/" + number + ".dat"), "kept " + number);
    EXPECT_FALSE(task.contains(task.sessionMessageField));
    EXPECT_FALSE(task.contains(task.subjectMessageField));
    EXPECT_EQ(task.currentState, State::Instructions);
  }
}

TEST(SessionStart, AMissingTrialFileIsAnErrorAndNoDataFileIsCreated) {
  // data/001.dat exists and no trial files are written, so session 002 needs tfiles/002.tfl, which
  // is absent.
  PowerScreenRun screen([](const ExperimentFolder& folder) { folder.write("data/001.dat", ""); });
  screen.toVolumeTest();
  try {
    screen.press(fl::Keyboard::ENTER);
    FAIL() << "no error";
  } catch (const fl::Error& error) {
    EXPECT_NE(std::string(error.what()).find("tfiles/002.tfl"), std::string::npos) << error.what();
  }
  // No data file is created, so the trial file is read before the data file is made.
  EXPECT_FALSE(screen.run.folder.exists("data/002.dat"));
  // The session line has left the stage even though the start failed.
  EXPECT_FALSE(screen.task.contains(screen.task.sessionMessageField));
}

// A data file whose header cannot be made whole, at any step of writing it,
// is no data file: the start fails naming it, nothing of it is left, and the
// next start offers the same session, so that the participant runs that
// session's trials and skips none.
TEST(SessionStart, ADataFileThatCannotBeMadeWholeLeavesNoneAndTheNextStartOffersTheSameSession) {
  const struct {
    const char* step;
    // The first file call that matches the given text fails with the given errno. room, where set,
    // lets that many bytes be written before ENOSPC.
    RecordedFileCalls::Failure failure;
  } cases[] = {
      {"writing the header, on a full disk", {.call = "write data/001.dat.new", .error = ENOSPC}},
      {"a disk that fills during the header", {.call = "write data/001.dat.new", .error = ENOSPC, .room = 10}},
      {"forcing it to disk", {.call = "sync data/001.dat.new", .error = EIO}},
      {"renaming it into place", {.call = "rename data/001.dat.new data/001.dat", .error = EACCES}},
      {"forcing data/ to disk after the rename", {.call = "sync folder data", .error = EIO}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    // The content of data/ after the failure, carried over to the next start.
    std::map<std::string, std::string> data;
    {
      PowerScreenRun screen;
      screen.toVolumeTest();
      RecordedFileCalls calls;
      calls.failure = c.failure;
      try {
        screen.press(fl::Keyboard::ENTER);
        ADD_FAILURE() << "the session started";
      } catch (const fl::Error& error) {
        // The message starts with the final file name, data/001.dat, whichever step failed.
        EXPECT_EQ(std::string(error.what()).rfind("cannot write data/001.dat: ", 0), 0u) << error.what();
      }
      EXPECT_FALSE(screen.run.folder.exists("data/001.dat"));
      EXPECT_FALSE(screen.run.folder.exists("data/001.dat.new"));
      // Everything left in data/ is copied, so the next start sees exactly what the failed start
      // left behind.
      for (const auto& entry : std::filesystem::directory_iterator(screen.run.folder.path() / "data")) {
        std::string path = "data/" + entry.path().filename().string();
        data[path] = screen.run.folder.read(path);
      }
    }
    PowerScreenRun next([&](const ExperimentFolder& folder) {
      for (const auto& [path, content] : data) folder.write(path, content);
    });
    next.run.host.frame();
    // Nothing numbered 001 survived, so 001 is offered again.
    EXPECT_EQ(next.task.sessionMessageField->text(), *next.task.locale.sessionMessage + " 001");
  }
}

TEST(SessionStart, TheSameEnterReachesTheFingerCheck) {
  const struct {
    std::string keyMap;
    bool firstButtonAccepted;
  } cases[] = {{"13\t84\t89\t74", true}, {"70\t84\t89\t74", false}};
  for (const auto& c : cases) {
    PowerScreenRun screen([&](const ExperimentFolder& folder) { folder.write("data/keymap.cfg", c.keyMap); });
    Main& task = screen.task;
    screen.toVolumeTest();
    screen.press(fl::Keyboard::ENTER);
    // buttonFlags counts buttons from 0 and boxPressed from 1, so both of these checks refer to
    // button 1.
    EXPECT_EQ(task.buttonFlags.get(0), c.firstButtonAccepted) << c.keyMap;
    EXPECT_EQ(task.boxPressed.get(1) != nullptr, c.firstButtonAccepted);
    if (c.firstButtonAccepted) {
      // The highlight drawn for button 1 is also on the stage.
      EXPECT_TRUE(task.contains(task.boxPressed.get(1)));
    }
  }
}

// A hand other than R or L has no finger check: such a start opens the
// configuration screen, where the keys of the power screen and the volume
// test start nothing, so no session takes its number.
TEST(SessionStart, AHandOtherThanROrLNeverReachesTheSessionStart) {
  // Only the exact letters R and L have a finger check, so a lowercase r, a whole word and any
  // other letter all lead to the configuration screen.
  for (const char* hand : {"r", "Right", "X"}) {
    SCOPED_TRACE(hand);
    // Start-up writes to stderr for these hands. The captured text is discarded, which keeps the
    // test output quiet.
    testing::internal::CaptureStderr();
    PowerScreenRun screen([&](const ExperimentFolder& folder) { saveConfiguration(folder, "000", hand); });
    testing::internal::GetCapturedStderr();
    screen.run.host.frame();
    // Two Enters: one for each key that would have led on from the power screen and from the
    // volume test.
    screen.press(fl::Keyboard::ENTER, 2);
    EXPECT_EQ(screen.task.currentState, State::ConfigScreen);
    EXPECT_FALSE(screen.run.folder.exists("data/001.dat"));
  }
}

TEST(SessionStart, AKeyMapWithoutFourKeyCodesIsAnErrorBeforeTheSessionTakesItsNumber) {
  // Three key codes, a code that is not a number, and an empty first field. Each is a map without
  // four key codes.
  for (const char* keyMap : {"70\t84\t89", "70\tT\t89\t74", "\t84\t89\t74"}) {
    PowerScreenRun screen([&](const ExperimentFolder& folder) { folder.write("data/keymap.cfg", keyMap); });
    screen.toVolumeTest();
    try {
      screen.press(fl::Keyboard::ENTER);
      FAIL() << "no error for key map " << keyMap;
    } catch (const fl::Error& error) {
      EXPECT_NE(std::string(error.what()).find("data/keymap.cfg"), std::string::npos) << error.what();
    }
    // No data file, so the key map is checked before the session takes its number.
    EXPECT_FALSE(screen.run.folder.exists("data/001.dat"));
  }
}

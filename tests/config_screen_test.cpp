// The configuration screen: what it shows, and what Escape saves and copies
// before the program ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <utility>

#include "Main.h"
#include "fl/Error.h"
#include "fl/Keyboard.h"
#include "fl/Sprite.h"
#include "support/FileSizeLimit.h"
#include "support/RecordedFileCalls.h"
#include "support/TaskHarness.h"

namespace {

const std::string kDefaultConfig = kConfigHeader + "000\tAnon\t18\tF\tR\t29.3\t16.7\tEN\tN";

// A first start: no trial file yet, so the task opens on the configuration
// screen with the default configuration, and its first frame is drawn. Or a
// start in a folder that `prepare` set up to open the screen.
struct ConfigScreenRun {
  using Preparation = std::function<void(const ExperimentFolder&)>;
  TaskRun run;
  Main& task;

  explicit ConfigScreenRun(int width = 1920, int height = 1080) : ConfigScreenRun(Preparation(), width, height) {}
  explicit ConfigScreenRun(const Preparation& prepare, int width = 1920, int height = 1080)
      : run(width, height), task(begin(run, prepare)) {
    run.host.frame();
  }
  static Main& begin(TaskRun& run, const Preparation& prepare) {
    if (prepare) prepare(run.folder);
    return run.start();
  }

  void escape() { run.host.key(fl::Keyboard::ESCAPE); }
  // As a participant retypes a field: a click before its text, Delete until
  // it is empty, then the new text.
  void retype(const std::shared_ptr<fl::TextField>& field, const std::string& text) {
    run.host.click(field->x() + 1, field->y() + 10);
    size_t length = field->text().size();
    for (size_t i = 0; i < length; ++i) run.host.key(fl::Keyboard::DELETE);
    run.host.type(text);
  }
  std::string savedConfig() const { return run.folder.read("data/config.cfg"); }
  int layerOf(const std::shared_ptr<fl::DisplayObject>& object) const { return ::layerOf(task, object); }
};

// The files of `folder` that a start reads and the screen writes: those under
// data/, tfiles/ and img/, by their paths.
std::map<std::string, std::string> setUpFiles(const ExperimentFolder& folder) {
  std::map<std::string, std::string> files;
  for (const char* top : {"data", "tfiles", "img"}) {
    if (!folder.exists(top)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path() / top)) {
      if (!entry.is_regular_file()) continue;
      std::string path = std::filesystem::relative(entry.path(), folder.path()).string();
      files[path] = folder.read(path);
    }
  }
  return files;
}

void expectOneFill(const fl::Sprite& bar, uint32_t color, fl::Rectangle rect) {
  const auto& commands = bar.graphics().commands();
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].color, color);
  EXPECT_EQ(commands[0].alpha, 1);
  EXPECT_DOUBLE_EQ(commands[0].rect.x, rect.x);
  EXPECT_DOUBLE_EQ(commands[0].rect.y, rect.y);
  EXPECT_DOUBLE_EQ(commands[0].rect.width, rect.width);
  EXPECT_DOUBLE_EQ(commands[0].rect.height, rect.height);
}

}  // namespace

TEST(ConfigScreen, FirstFrameShowsPointerBarsInstructionsAndTenFields) {
  ConfigScreenRun screen(1001, 700);
  Main& task = screen.task;
  ASSERT_EQ(task.currentState, State::ConfigScreen);
  EXPECT_TRUE(screen.run.host.mouseVisible) << "start-up hid it";
  expectOneFill(*task.horizontalConfigBox, 0xFF0000, {0, 700.0 / 3 * 2, 1001, 2});
  expectOneFill(*task.verticalConfigBox, 0xFFFF00, {500.5, 0, 2, 700});
  EXPECT_TRUE(task.contains(task.horizontalConfigBox));
  EXPECT_TRUE(task.contains(task.verticalConfigBox));
  EXPECT_EQ(task.messageField->text(),
            "No trial files found - enter configuration information and press ESC to exit\nUserID\nNickname\nAge\n"
            "Sex\nHand\nHeight of yellow bar in centimeters\nwidth of red bar in centimeters\nLanguage (EN/NL/FR)");
  EXPECT_EQ(task.messageField->text().size(), 193u);
  const std::shared_ptr<fl::TextField> inDeclarationOrder[] = {
      task.inputFieldIdCode,   task.inputFieldRTCriterion, task.inputFieldUserNickname,  task.inputFieldAge,
      task.inputFieldSex,      task.inputFieldHand,        task.inputFieldDisplayHeight, task.inputFieldDisplayWidth,
      task.inputFieldSessions, task.inputFieldLanguage};
  for (size_t i = 1; i < std::size(inDeclarationOrder); ++i)
    EXPECT_GT(screen.layerOf(inDeclarationOrder[i]), screen.layerOf(inDeclarationOrder[i - 1])) << "field " << i;
  EXPECT_GE(screen.layerOf(inDeclarationOrder[0]), 0);
}

TEST(ConfigScreen, LaterFramesAddNothingAndKeepTheFirstGeometry) {
  ConfigScreenRun screen(1001, 700);
  Main& task = screen.task;
  int children = task.numChildren();
  task.messageField->setText("");
  screen.run.host.stage().setSize(1280, 800);
  screen.run.host.frame();
  EXPECT_EQ(task.numChildren(), children);
  expectOneFill(*task.horizontalConfigBox, 0xFF0000, {0, 700.0 / 3 * 2, 1001, 2});
  EXPECT_EQ(task.messageField->text().size(), 193u) << "the instruction text is set in every frame";
}

TEST(ConfigScreen, EscapeWithNothingChangedSavesTheShownValuesAsChecked) {
  ConfigScreenRun screen;
  screen.escape();
  EXPECT_EQ(screen.savedConfig(), kConfigHeader + "000\tAnon\t18\tF\tR\t29.3\t16.7\tEN\tY");
  EXPECT_FALSE(screen.run.folder.exists("data/config.cfg.new"));
  EXPECT_FALSE(screen.task.configFile.isOpen());
  EXPECT_FALSE(screen.run.host.mouseVisible);
  EXPECT_EQ(screen.run.host.exitCode, 0);
}

TEST(ConfigScreen, TypedTextsAreSavedInColumnOrder) {
  ConfigScreenRun screen;
  Main& task = screen.task;
  screen.retype(task.inputFieldIdCode, "P 12");
  screen.retype(task.inputFieldUserNickname, "");
  screen.retype(task.inputFieldAge, "41");
  screen.retype(task.inputFieldHand, "L");
  screen.retype(task.inputFieldDisplayHeight, "18.5");
  screen.retype(task.inputFieldDisplayWidth, "31.2");
  screen.retype(task.inputFieldLanguage, "NL");
  screen.escape();
  EXPECT_EQ(screen.savedConfig(), kConfigHeader + "P 12\t\t41\tF\tL\t31.2\t18.5\tNL\tY")
      << "width before height; an empty field is an empty column";
}

// On the test host a character is half its size wide: 16 pixels at the
// fields' size 32, after the 2-pixel gutter. A click puts the caret at the
// nearest character boundary.
TEST(ConfigScreen, AClickPutsTheCaretWhereItWasClicked) {
  const struct {
    const char* where;
    std::shared_ptr<fl::TextField> Main::*field;
    double clickX;  // from the field's left edge
    int deletes;
    const char* typed;
    const char* expected;
  } cases[] = {
      {"right of \"EN\"", &Main::inputFieldLanguage, 150, 0, "NL", "ENNL"},
      {"right of \"29.3\"", &Main::inputFieldDisplayWidth, 120, 0, "5", "29.35"},
      {"on \"29.3\" between 9 and .", &Main::inputFieldDisplayWidth, 2 + 2 * 16 + 5, 2, ".8", "29.8"},
      {"on \"29.3\" nearer the end of 2", &Main::inputFieldDisplayWidth, 2 + 16 - 5, 0, "1", "219.3"},
      {"left of \"16.7\", in the gutter", &Main::inputFieldDisplayHeight, 1, 0, "1", "116.7"},
  };
  for (const auto& c : cases) {
    ConfigScreenRun screen;
    const fl::TextField& field = *(screen.task.*c.field);
    screen.run.host.click(field.x() + c.clickX, field.y() + 20);
    for (int i = 0; i < c.deletes; ++i) screen.run.host.key(fl::Keyboard::DELETE);
    screen.run.host.type(c.typed);
    EXPECT_EQ(field.text(), c.expected) << "a click " << c.where;
  }
}

// Clicked after or before its "R", emptied and typed in, the Hand field
// shows the typed text as large as before.
TEST(ConfigScreen, AnEmptiedFieldKeepsItsSizeForTheTextTypedIntoIt) {
  for (auto [key, clickX] : {std::pair{fl::Keyboard::BACKSPACE, 150.0}, std::pair{fl::Keyboard::DELETE, 1.0}}) {
    ConfigScreenRun screen;
    const fl::TextField& hand = *screen.task.inputFieldHand;
    screen.run.host.click(hand.x() + clickX, hand.y() + 20);
    screen.run.host.key(key);
    screen.run.host.type("L");
    ASSERT_EQ(hand.text(), "L") << "key " << key;
    EXPECT_EQ(hand.formatAt(0).size, 32) << "key " << key;
  }
}

// A field that opens empty, for a value that data/config.cfg lacks, types in
// the screen's size too.
TEST(ConfigScreen, AFieldThatOpensEmptyTypesInItsSize) {
  TaskRun run;
  run.folder.write("data/config.cfg", kConfigHeader + "\tAnon\t18\tF\tR\t29.3\t16.7\tEN\tN");
  Main& task = run.start();
  run.host.frame();
  const fl::TextField& id = *task.inputFieldIdCode;
  ASSERT_EQ(id.text(), "");
  run.host.click(id.x() + 10, id.y() + 20);
  run.host.type("P1");
  ASSERT_EQ(id.text(), "P1");
  EXPECT_EQ(id.formatAt(0).size, 32);
  EXPECT_EQ(id.formatAt(1).size, 32);
}

// Spaces around the hand are no part of it, as start-up reads it.
TEST(ConfigScreen, OnlyHandROrLCopiesTheHandPictures) {
  const struct {
    std::string hand;
    std::string copiedFrom;  // the prefix of the copied pictures; empty when none are copied
  } cases[] = {{"R", "right "},  {"L", "left "},   {"r", ""}, {"R ", "right "},
               {" L ", "left "}, {"Right", ""}, {"", ""}};
  for (const auto& c : cases) {
    ConfigScreenRun screen;
    std::string before[5];
    for (int i = 1; i <= 4; ++i) {
      screen.run.folder.write("img/R" + std::to_string(i) + ".svg", "right " + std::to_string(i));
      screen.run.folder.write("img/L" + std::to_string(i) + ".svg", "left " + std::to_string(i));
      before[i] = screen.run.folder.read("img/100" + std::to_string(i) + ".svg");
    }
    screen.task.inputFieldHand->setText(c.hand);
    screen.escape();
    for (int i = 1; i <= 4; ++i)
      EXPECT_EQ(screen.run.folder.read("img/100" + std::to_string(i) + ".svg"),
                c.copiedFrom.empty() ? before[i] : c.copiedFrom + std::to_string(i))
          << "hand \"" << c.hand << "\", picture " << i;
    EXPECT_EQ(screen.run.host.exitCode, 0);
  }
}

TEST(ConfigScreen, ArchivedTrialFilesAreCopiedUpToTheFirstMissingNumber) {
  ConfigScreenRun screen;
  for (const char* number : {"001", "002", "004"})
    screen.run.folder.write(std::string("archive/P9/") + number + ".tfl", std::string("trials ") + number);
  screen.run.folder.write("tfiles/001.tfl", "an older trial file");
  screen.task.inputFieldIdCode->setText("P9");
  screen.escape();
  EXPECT_EQ(screen.run.folder.read("tfiles/001.tfl"), "trials 001") << "replaced";
  EXPECT_EQ(screen.run.folder.read("tfiles/002.tfl"), "trials 002");
  EXPECT_FALSE(screen.run.folder.exists("tfiles/003.tfl"));
  EXPECT_FALSE(screen.run.folder.exists("tfiles/004.tfl"));
  EXPECT_EQ(screen.run.host.exitCode, 0);
}

TEST(ConfigScreen, AnIdWithoutAnArchiveFolderCopiesNothingAndStillExits) {
  ConfigScreenRun screen;
  screen.task.inputFieldIdCode->setText("nobody");
  screen.escape();
  EXPECT_FALSE(screen.run.folder.exists("tfiles/001.tfl"));
  EXPECT_EQ(screen.run.host.exitCode, 0);
}

// A mistyped ID (the case of a letter, say) copies nothing, and the next
// sessions would run the trial files already in tfiles/ under it: stderr says
// so, naming them.
TEST(ConfigScreen, AnIdWithoutArchivedTrialFilesNamesTheTrialFilesThatTfilesKeeps) {
  const struct {
    const char* name;
    std::vector<std::string> files;  // besides the archive of 000
    std::vector<std::string> named;
  } cases[] = {
      {"no folder for the ID",
       {"archive/P07/001.tfl", "tfiles/002.tfl", "tfiles/001.tfl", "tfiles/notes.txt"},
       {"archive/ has no folder for the participant ID \"p07\"", "tfiles/ keeps 001.tfl, 002.tfl, which"}},
      {"a folder without a first trial file",
       {"archive/p07/002.tfl", "tfiles/001.tfl"},
       {"the folder of the participant ID \"p07\" in archive/ holds no 001.tfl", "tfiles/ keeps 001.tfl, which"}},
      {"nothing in tfiles/", {}, {"\"p07\"", "tfiles/ holds no trial files"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ConfigScreenRun screen;
    for (const auto& file : c.files) screen.run.folder.write(file, "trials in " + file);
    screen.task.inputFieldIdCode->setText("p07");
    testing::internal::CaptureStderr();
    screen.escape();
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_TRUE(errors.starts_with("No archived trial files copied: ")) << errors;
    for (const auto& part : c.named) EXPECT_NE(errors.find(part), std::string::npos) << errors;
    for (const auto& file : c.files) {
      if (file.starts_with("tfiles/")) {
        EXPECT_EQ(screen.run.folder.read(file), "trials in " + file) << "kept";
      }
    }
    EXPECT_EQ(screen.run.host.exitCode, 0);
  }
}

// A participant set up over another's trial files: those numbered past the
// new participant's archive would run their later sessions. stderr names them
// and nothing is removed, since a lab may keep shared later sessions there.
TEST(ConfigScreen, TrialFilesPastTheArchivedOnesAreNamedAndKept) {
  const struct {
    const char* name;
    std::vector<std::string> kept;  // in tfiles/ before the save
    std::string named;              // the start of stderr; empty for nothing
  } cases[] = {
      {"two past the archive", {"003.tfl", "010.tfl", "002.tfl", "notes.tfl"},
       "tfiles/ keeps 003.tfl, 010.tfl from before, past the trial files 001.tfl to 002.tfl copied from archive/P9/: "
       "sessions past 002 would run them"},
      {"one past the archive", {"003.tfl"}, "tfiles/ keeps 003.tfl from before, past the trial files 001.tfl to "
                                            "002.tfl copied from archive/P9/: sessions past 002 would run it"},
      {"none past the archive", {"001.tfl", "002.tfl"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ConfigScreenRun screen;
    for (const char* number : {"001", "002"})
      screen.run.folder.write(std::string("archive/P9/") + number + ".tfl", std::string("trials ") + number);
    for (const auto& file : c.kept) screen.run.folder.write("tfiles/" + file, "earlier " + file);
    screen.retype(screen.task.inputFieldIdCode, "P9");
    testing::internal::CaptureStderr();
    screen.escape();
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(screen.run.host.exitCode, 0);
    if (c.named.empty()) {
      EXPECT_EQ(errors, "");
    } else {
      EXPECT_TRUE(errors.starts_with(c.named)) << errors;
      EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    }
    for (const auto& file : c.kept) {
      if (file != "001.tfl" && file != "002.tfl") {
        EXPECT_EQ(screen.run.folder.read("tfiles/" + file), "earlier " + file) << "kept";
      }
    }
  }
}

TEST(ConfigScreen, CopyingArchivedTrialFilesSaysNothing) {
  ConfigScreenRun screen;
  testing::internal::CaptureStderr();
  screen.escape();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(screen.run.folder.exists("tfiles/001.tfl")) << "the archive of 000";
}

TEST(ConfigScreen, AnIdThatIsNoPlainFolderNameCopiesNoTrialFile) {
  // Each ID with the file that its archive path would otherwise reach.
  const struct {
    std::string id;
    std::string reachable;
  } cases[] = {{"", "archive/001.tfl"},        {".", "archive/001.tfl"},         {"..", "001.tfl"},
               {"a/b", "archive/a/b/001.tfl"}, {"a\\b", "archive/a\\b/001.tfl"}, {"../000", "000/001.tfl"}};
  for (const auto& c : cases) {
    ConfigScreenRun screen;
    screen.run.folder.write(c.reachable, "not this participant's trials");
    screen.task.inputFieldIdCode->setText(c.id);
    testing::internal::CaptureStderr();
    screen.escape();
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(screen.run.folder.exists("tfiles/001.tfl")) << c.id;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_NE(errors.find("\"" + c.id + "\""), std::string::npos) << errors;
    EXPECT_EQ(screen.savedConfig(), kConfigHeader + c.id + "\tAnon\t18\tF\tR\t29.3\t16.7\tEN\tY");
    EXPECT_EQ(screen.run.host.exitCode, 0);
  }
}

// The configuration is saved last, so a save that stops at a missing hand
// picture leaves it unsaved: the screen opens again at the next start.
TEST(ConfigScreen, AMissingHandPictureIsAnErrorBeforeTheConfigurationIsSaved) {
  ConfigScreenRun screen;
  screen.run.folder.write("img/R1.svg", "right 1");
  screen.run.folder.write("img/R2.svg", "right 2");
  screen.run.folder.remove("img/R3.svg");
  std::string handPicture3 = screen.run.folder.read("img/1003.svg");
  try {
    screen.escape();
    FAIL() << "no error";
  } catch (const fl::Error& error) {
    EXPECT_NE(std::string(error.what()).find("img/R3.svg"), std::string::npos) << error.what();
  }
  EXPECT_EQ(screen.savedConfig(), kDefaultConfig);
  EXPECT_EQ(screen.run.folder.read("img/1001.svg"), "right 1");
  EXPECT_EQ(screen.run.folder.read("img/1002.svg"), "right 2");
  EXPECT_EQ(screen.run.folder.read("img/1003.svg"), handPicture3);
  EXPECT_FALSE(screen.run.folder.exists("tfiles/001.tfl")) << "the archive of 000 is not reached";
  EXPECT_FALSE(screen.run.host.exitCode);
}

TEST(ConfigScreen, AFailedWriteLeavesTheOldConfigurationWhole) {
  ConfigScreenRun screen;
  screen.run.folder.write("data/config.cfg.new/blocker", "");  // a folder where the new file should go
  screen.task.inputFieldIdCode->setText("P9");
  EXPECT_THROW(screen.escape(), fl::Error);
  EXPECT_EQ(screen.savedConfig(), kDefaultConfig);
  EXPECT_FALSE(screen.run.host.exitCode);
}

// A disk that fills while the save copies the archived trial files (a file
// size limit between the sizes of 001.tfl and 002.tfl): no trial file is
// left cut short or empty, the one that could not be copied keeps its old
// content, and the configuration holds the typed values still marked unsaved,
// so that the next start opens the screen again instead of running sessions
// with trial files missing.
TEST(ConfigScreen, ASaveThatADiskCannotHoldLeavesTheTrialFilesWholeAndTheScreenDue) {
  ConfigScreenRun screen;
  const std::string second(4000, '2');
  screen.run.folder.write("archive/P9/001.tfl", "trials 001");
  screen.run.folder.write("archive/P9/002.tfl", second);
  screen.run.folder.write("archive/P9/003.tfl", "trials 003");
  screen.run.folder.write("tfiles/002.tfl", "an older trial file");
  screen.task.inputFieldIdCode->setText("P9");
  try {
    FileSizeLimit full(2000);
    screen.escape();
    ADD_FAILURE() << "the save did not stop";
  } catch (const fl::Error& error) {
    EXPECT_EQ(std::string(error.what()).rfind("cannot copy archive/P9/002.tfl to tfiles/002.tfl: File too large", 0), 0u)
        << error.what();
  }
  EXPECT_EQ(screen.run.folder.read("tfiles/001.tfl"), "trials 001");
  EXPECT_EQ(screen.run.folder.read("tfiles/002.tfl"), "an older trial file");
  EXPECT_FALSE(screen.run.folder.exists("tfiles/002.tfl.new"));
  EXPECT_FALSE(screen.run.folder.exists("tfiles/003.tfl"));
  EXPECT_EQ(screen.savedConfig(), kConfigHeader + "P9\tAnon\t18\tF\tR\t29.3\t16.7\tEN\tN")
      << "Checked N: the screen opens again";
  EXPECT_FALSE(screen.run.host.exitCode);
}

// Spaces typed around a value are no part of it when start-up reads it, so
// none are saved, and the hand pictures and archived trial files are copied
// for the value saved: "L " is the left hand, "000 " the participant 000.
TEST(ConfigScreen, SpacesTypedAroundAValueAreNoPartOfWhatItSavesAndCopies) {
  ConfigScreenRun screen;
  Main& task = screen.task;
  for (int i = 1; i <= 4; ++i)
    screen.run.folder.write("img/L" + std::to_string(i) + ".svg", "left " + std::to_string(i));
  const std::pair<std::shared_ptr<fl::TextField> Main::*, const char*> typed[] = {
      {&Main::inputFieldIdCode, "000 "},
      {&Main::inputFieldUserNickname, " Anon"},
      {&Main::inputFieldHand, "L "},
      {&Main::inputFieldDisplayHeight, " 16.7 "},
      {&Main::inputFieldLanguage, "NL  "},
  };
  for (const auto& [field, text] : typed) screen.retype(task.*field, text);
  screen.escape();
  EXPECT_EQ(screen.run.host.exitCode, 0);
  EXPECT_EQ(screen.savedConfig(), kConfigHeader + "000\tAnon\t18\tF\tL\t29.3\t16.7\tNL\tY");
  for (int i = 1; i <= 4; ++i)
    EXPECT_EQ(screen.run.folder.read("img/100" + std::to_string(i) + ".svg"), "left " + std::to_string(i));
  for (const char* number : {"001", "002", "003"}) {
    ASSERT_TRUE(screen.run.folder.exists(std::string("tfiles/") + number + ".tfl")) << number;
    EXPECT_EQ(screen.run.folder.read(std::string("tfiles/") + number + ".tfl"),
              screen.run.folder.read(std::string("archive/000/") + number + ".tfl"));
  }
}

// The screen brought back by removing tfiles/001.tfl while Checked says Y,
// to set up the next participant: a save that fails at any step, as a full
// or failing disk makes it, brings the screen back at the next start, instead
// of a session for the old participant with the new one's trial files.
TEST(ConfigScreen, ASaveThatFailsAtAnyStepBringsTheScreenBackAtTheNextStart) {
  const struct {
    const char* step;
    RecordedFileCalls::Failure failure;
  } cases[] = {
      {"writing the configuration first, on a full disk", {.call = "write data/config.cfg.new", .error = ENOSPC}},
      {"renaming it", {.call = "rename data/config.cfg.new data/config.cfg", .error = EACCES}},
      {"forcing data/ to disk after it", {.call = "sync folder data", .error = EIO}},
      {"copying a hand picture", {.call = "write img/1002.svg.new", .error = ENOSPC}},
      {"copying 001.tfl", {.call = "write tfiles/001.tfl.new", .error = ENOSPC}},
      {"a disk that fills while 002.tfl is copied", {.call = "write tfiles/002.tfl.new", .error = ENOSPC, .room = 10}},
      {"forcing 002.tfl to disk", {.call = "sync tfiles/002.tfl.new", .error = EIO}},
      {"renaming 003.tfl", {.call = "rename tfiles/003.tfl.new tfiles/003.tfl", .error = EACCES}},
      {"forcing tfiles/ to disk after 002.tfl", {.call = "sync folder tfiles", .from = 2, .error = EIO}},
      {"writing the configuration last, on a full disk",
       {.call = "write data/config.cfg.new", .from = 2, .error = ENOSPC}},
      {"renaming it last", {.call = "rename data/config.cfg.new data/config.cfg", .from = 2, .error = EACCES}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    std::map<std::string, std::string> files;
    {
      ConfigScreenRun screen([](const ExperimentFolder& folder) {
        folder.saveConfiguration();
        folder.write("tfiles/002.tfl", "1\t-\t-\t-\t-\n1\tfalse\t1\t1\t999\n");
        folder.remove("tfiles/001.tfl");
        for (const char* number : {"001", "002", "003"})
          folder.write(std::string("archive/P9/") + number + ".tfl", "1\t-\t-\t-\t-\n1\tfalse\t2\t2\t999\n");
      });
      ASSERT_EQ(screen.task.currentState, State::ConfigScreen);
      screen.retype(screen.task.inputFieldIdCode, "P9");
      RecordedFileCalls calls;
      calls.failure = c.failure;
      EXPECT_THROW(screen.escape(), fl::Error);
      EXPECT_FALSE(screen.run.host.exitCode);
      files = setUpFiles(screen.run.folder);
    }
    TaskRun next;
    for (const auto& [path, content] : files) next.folder.write(path, content);
    EXPECT_EQ(next.start().currentState, State::ConfigScreen);
  }
}

// A folder that its file system cannot force to disk (a VirtualBox shared
// folder answers EINVAL, some network file systems ENOTSUP) starts and saves
// as any other: the start writes data/nick.dat, as every start does, and the
// save marks the configuration checked and copies the hand pictures and the
// trial files; the program ends. A folder that fails to be forced to disk for
// another reason stops the start, naming the file and the step.
TEST(ConfigScreen, AFolderThatCannotBeForcedToDiskStartsAndSavesAsAnyOther) {
  const struct {
    int error;
    std::optional<std::string> refusal;
  } cases[] = {
      {EINVAL, std::nullopt},
      {ENOTSUP, std::nullopt},
      {EIO, "cannot write data/nick.dat: Input/output error (forcing the folder data to disk after the rename)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::strerror(c.error));
    RecordedFileCalls calls;
    calls.failure = {.call = "sync folder *", .error = c.error};
    std::optional<std::string> refusal;
    try {
      ConfigScreenRun screen([](const ExperimentFolder& folder) {
        folder.saveConfiguration();
        folder.write("data/settings.cfg", "timedResponseTrialDuration\n3");
        folder.write("data/keymap.cfg", "70\t84\t89\t74");
        folder.remove("tfiles/001.tfl");  // the screen opens for the next participant
      });
      EXPECT_EQ(screen.run.folder.read("data/nick.dat"), "Anon");
      screen.escape();
      EXPECT_EQ(screen.run.host.exitCode, 0);
      EXPECT_EQ(screen.savedConfig(), kConfigHeader + "000\tAnon\t18\tF\tR\t29.3\t16.7\tEN\tY");
      EXPECT_EQ(screen.run.folder.read("img/1001.svg"), screen.run.folder.read("img/R1.svg"));
      EXPECT_TRUE(screen.run.folder.exists("tfiles/003.tfl"));
      EXPECT_EQ(screen.run.folder.read("tfiles/003.tfl"), screen.run.folder.read("archive/000/003.tfl"));
      for (const char* folder : {"img", "tfiles"})
        EXPECT_GE(calls.count(std::string("sync folder ") + folder), 1) << folder;
    } catch (const fl::Error& error) {
      refusal = error.what();
    }
    EXPECT_EQ(refusal, c.refusal);
    EXPECT_EQ(calls.count("sync data/nick.dat.new"), 1) << "the nickname itself was forced to disk";
  }
}

namespace {

// The configuration screen's opening: its text before the labels, on one line.
std::string opening(const Main& task) {
  std::string shown = task.messageField->text();
  std::string text = shown.substr(0, shown.find("\nUserID\n"));
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

}  // namespace

// A TAB or a comma separates the values of data/config.cfg, so a value that
// holds one would come back split at the next start, every later field one
// place late ("Anne, Marie" would make Age "Marie"). Escape saves nothing
// then: the screen stays and names the field and the character, on screen
// and on stderr, until the value is corrected.
TEST(ConfigScreen, AValueHoldingACommaOrATabIsNotSavedAndTheScreenNamesIt) {
  const struct {
    std::shared_ptr<fl::TextField> Main::*field;
    std::string typed;
    std::string corrected;
    std::vector<std::string> named;
  } cases[] = {
      {&Main::inputFieldUserNickname, "Anne, Marie", "Anne Marie",
       {"Nickname: \"Anne, Marie\" holds a comma, which data/config.cfg takes for a separator", "remove it"}},
      {&Main::inputFieldDisplayHeight, "16,7", "16.7",
       {"Height of yellow bar in centimeters: \"16,7\" holds a comma", "write a decimal point (16.7 for \"16,7\")"}},
      {&Main::inputFieldIdCode, "P\t9", "P9", {"UserID: \"P\t9\" holds a TAB"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    ConfigScreenRun screen;
    Main& task = screen.task;
    auto before = setUpFiles(screen.run.folder);
    (task.*c.field)->setText(c.typed);
    testing::internal::CaptureStderr();
    screen.escape();
    std::string errors = testing::internal::GetCapturedStderr();
    screen.run.host.frame();
    EXPECT_FALSE(screen.run.host.exitCode);
    EXPECT_EQ(task.currentState, State::ConfigScreen);
    EXPECT_EQ(setUpFiles(screen.run.folder), before) << "nothing written or copied";
    EXPECT_TRUE(errors.starts_with("Not saved: ")) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    for (const auto& part : c.named) {
      EXPECT_NE(errors.find(part), std::string::npos) << errors;
      EXPECT_NE(opening(task).find(part), std::string::npos) << opening(task);
    }
    (task.*c.field)->setText(c.corrected);
    screen.escape();
    EXPECT_EQ(screen.run.host.exitCode, 0);
    EXPECT_NE(screen.savedConfig().find(c.corrected), std::string::npos) << screen.savedConfig();
  }
}

// The opening says why the screen opened: trial files missing, or a
// configuration not marked saved beside the trial files, as a save that
// stopped midway leaves it.
TEST(ConfigScreen, TheOpeningSaysWhyTheScreenOpened) {
  const struct {
    const char* name;
    std::function<void(const ExperimentFolder&)> prepare;
    std::string opening;  // its start
  } cases[] = {
      {"a first start", nullptr, "No trial files found - "},
      {"a saved configuration without tfiles/001.tfl",
       [](const ExperimentFolder& folder) {
         folder.saveConfiguration();
         folder.remove("tfiles/001.tfl");
       },
       "No trial files found - "},
      {"a save that stopped midway, after copying the trial files",
       [](const ExperimentFolder& folder) {
         folder.saveConfiguration();
         folder.write("data/config.cfg", kDefaultConfig);
       },
       "data/config.cfg says Checked N: the configuration is not marked saved, as a save that stopped midway leaves "
       "it Enter configuration information and press ESC to exit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ConfigScreenRun screen(c.prepare);
    ASSERT_EQ(screen.task.currentState, State::ConfigScreen);
    EXPECT_TRUE(opening(screen.task).starts_with(c.opening)) << opening(screen.task);
  }
}

// Correcting a typo never pauses the configuration screen: Backspace only
// edits the field, CapsLock and a focus loss change nothing, and Escape saves.
TEST(ConfigScreen, ThePauseKeysAndAFocusLossDoNotPauseIt) {
  ConfigScreenRun screen;
  Main& task = screen.task;
  fl::TestHost& host = screen.run.host;
  host.stage().setFocus(task.inputFieldDisplayWidth.get());
  task.inputFieldDisplayWidth->moveCaretEnd();
  // Checked after each event: a second pause key would end a pause that the
  // first began.
  auto expectNoPause = [&](const std::string& after) {
    EXPECT_EQ(task.currentState, State::ConfigScreen) << after;
    host.frame();
    EXPECT_EQ(task.currentState, State::ConfigScreen) << after << ", then a frame";
    EXPECT_EQ(task.timingMessageField->text(), "") << after << ": no pause text";
  };
  host.key(fl::Keyboard::BACKSPACE);
  expectNoPause("Backspace");
  EXPECT_EQ(task.inputFieldDisplayWidth->text(), "29.") << "Backspace edits the field";
  host.key(fl::Keyboard::CAPS_LOCK);
  expectNoPause("CapsLock");
  host.loseFocus();
  expectNoPause("a focus loss");
  host.gainFocus();
  expectNoPause("a focus gain");
  host.type("5");
  EXPECT_EQ(task.inputFieldDisplayWidth->text(), "29.5");
  screen.escape();
  EXPECT_EQ(host.exitCode, 0);
  EXPECT_EQ(screen.savedConfig(), kConfigHeader + "000\tAnon\t18\tF\tR\t29.5\t16.7\tEN\tY");
}

TEST(ConfigScreen, InputFieldsStayOffScreenOnThePowerScreen) {
  TaskRun run;
  run.folder.saveConfiguration();
  Main& task = run.start();
  run.host.frame();
  ASSERT_EQ(task.currentState, State::PowerScreen);
  EXPECT_EQ(task.inputFieldIdCode->text(), "000") << "init filled it";
  EXPECT_FALSE(task.contains(task.inputFieldIdCode));
  EXPECT_FALSE(task.contains(task.horizontalConfigBox));
}

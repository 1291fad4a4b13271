// Damaged files, full disks and odd values: a configuration that the
// configuration screen can still correct, data lines written whole, block
// times that keep their own lines, short error messages, and set-up values
// that would make a session impossible refused before it takes its number.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <optional>
#include <random>
#include <sstream>

#include "Conversions.h"
#include "Main.h"
#include "fl/Error.h"
#include "fl/Keyboard.h"
#include "fl/TextLayout.h"
#include "fl/TextMeasure.h"
#include "support/FileSizeLimit.h"
#include "support/TaskHarness.h"

namespace {

const std::string kLocale = "key\tEN\tNL\tFR\npaused\tPaused\tPauze\tPause\n";
const std::string kSeparator = "1\t-\t-\t-\t-\n";
const std::string kDataHeader =
    "Subject\tSession\tBlock\tStamp\tTrial\tDesOnset\tRecOnset\tStimulus\tTargetButton\tResponseNum\t"
    "ResponseButton\tRT\tCorrect\tTally\tCredit\t2019-05-07 09:30:05\n";

using Prepare = std::function<void(const ExperimentFolder&)>;

// A configuration file whose row holds `width`, `height`, `language` and
// `checked` after the default participant.
std::string configRow(const std::string& width, const std::string& height, const std::string& language = "EN",
                      const std::string& checked = "Y") {
  return kConfigHeader + "000\tAnon\t18\tF\tR\t" + width + "\t" + height + "\t" + language + "\t" + checked;
}

// The text of the fl::Error that `act` raises, or null when it raises none.
std::optional<std::string> errorOf(const std::function<void()>& act) {
  try {
    act();
  } catch (const fl::Error& error) {
    return error.what();
  }
  return std::nullopt;
}

bool holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// What the configuration screen's opening says to do, after the problem.
const std::string kWhatToDo = "Enter configuration information and press ESC to exit";

// The lines of the configuration screen's opening: the problem and what to
// do, before the labels of the input fields.
std::vector<std::string> openingLines(const Main& task) {
  std::istringstream text(task.messageField->text());
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line) && line != "UserID";) lines.push_back(line);
  return lines;
}

// The first lines of the configuration screen's text, before its usual
// "Enter configuration ..." line, with the line breaks that fit them to the
// screen taken out again.
std::string shownProblem(const Main& task) {
  std::string shown = task.messageField->text();
  std::string opening = shown.substr(0, shown.find("\nUserID\n"));
  std::replace(opening.begin(), opening.end(), '\n', ' ');
  EXPECT_TRUE(opening.ends_with(" " + kWhatToDo)) << opening;
  return opening.substr(0, opening.size() - kWhatToDo.size() - 1);
}

// A saved configuration, the first trial file and the small locale table,
// changed by `prepare`, then started.
Main& startPrepared(TaskRun& run, const Prepare& prepare) {
  run.folder.saveConfiguration();
  run.folder.write("locale/locale.txt", withEveryLocaleKey(kLocale));
  if (prepare) prepare(run.folder);
  return run.start();
}

// A start whose configuration's value row is `values`, by default one with an
// emptied hand field, which shifts the values after it: the configuration
// screen opens with a problem wider than any screen, and draws its first
// frame.
Main& startWithALongProblem(TaskRun& run, const std::string& values = "000\tAnon\t18\tF\t\t29.3\t16.7\tEN\tY") {
  testing::internal::CaptureStderr();
  Main& task = startPrepared(run, [&](const ExperimentFolder& f) { f.write("data/config.cfg", kConfigHeader + values); });
  testing::internal::GetCapturedStderr();
  run.host.frame();
  return task;
}

// From the power screen's first frame through the volume test to the Enter
// that starts the session.
void startSession(TaskRun& run) {
  run.host.frame();
  run.host.key(fl::Keyboard::ENTER);
  run.host.key(fl::Keyboard::ENTER);
}

// A task in a block of two rapid-response trials of picture `stimulus`, target
// 1, on the last one: its first picture was shown 4.301 s into the run (the
// block clock started at 4 s) and answered at once, the second shown at 4.602 s.
struct RapidBlock : TrialSession {
  explicit RapidBlock(const std::string& stimulus = "1")
      : TrialSession(kSeparator + "1\tfalse\t" + stimulus + "\t1\t999\n1\tfalse\t" + stimulus + "\t1\t999\n") {
    run.host.advance(1000);
    task.currentState = State::InitialWait;
    task.startTime = seconds();
    after(3000);
    after(301);
    press(1);
    after(301);
  }
  // A correct press at 5 s, and the frame at 5.37 s that moves on from it.
  void answerAndEndBlock() {
    run.host.advance(5000 - run.host.nowMilliseconds());
    press(1);
    after(370);
  }
};

}  // namespace

// A decimal comma, an emptied field or a comma in a name shifts the
// configuration's columns; an empty or damaged file holds no line of values;
// a language may be mistyped, a size be no positive number. None of these
// stops the start, whatever Checked says: the configuration screen opens, in
// the first language when the configured one has no column, so that it can
// be corrected. Its first lines and one line on stderr name the problem, in
// the same words.
TEST(DamagedConfiguration, OpensTheConfigurationScreenThatNamesTheProblem) {
  const std::string kShifted =
      ", but 9 are expected (ID, Nick, Age, Sex, Hand, WtCM, HtCM, Lang, Checked); a comma inside a value (a decimal "
      "comma, a comma in a name) or an emptied field shifts the values after it, so every field needs a look";
  const std::string kNotOffered = " is not in locale/locale.txt, whose first line offers \"EN, NL, FR\"";
  const std::string kCannotLayOut = " cannot lay out the task in a window of 1920 x 1080 pixels: ";
  const std::string kInCentimetres = " (sizes are in centimetres)";
  const struct {
    const char* name;
    std::string config;
    bool firstTrialFile;
    std::string problem;   // after "data/config.cfg: "
    bool firstLanguage;    // the configured language has no column (the others configure NL)
  } cases[] = {
      {"decimal comma in the height", configRow("29.3", "16,7"), true, "its last line holds 10 values" + kShifted, true},
      {"decimal commas in both sizes", configRow("29,3", "16,7"), true, "its last line holds 11 values" + kShifted,
       true},
      {"emptied nickname", kConfigHeader + "000\t\t18\tF\tR\t29.3\t16.7\tEN\tY", true,
       "its last line holds 8 values" + kShifted, true},
      {"emptied hand", kConfigHeader + "000\tAnon\t18\tF\t\t29.3\t16.7\tEN\tY", true,
       "its last line holds 8 values" + kShifted, true},
      {"comma in the nickname", kConfigHeader + "000\tAnon, J\t18\tF\tR\t29.3\t16.7\tEN\tY", true,
       "its last line holds 10 values" + kShifted, true},
      {"header only", kConfigHeader, true, "it holds only its header line, and no line of values after it", true},
      {"garbled", std::string("\x7f" "ELF\x02\x01\0\0\xff\xfe\n\x13\x37,\t", 15), true,
       "its last line holds 2 values" + kShifted, true},
      {"unknown language, not saved", configRow("29.3", "16.7", "DE", "N"), true, "the language \"DE\"" + kNotOffered,
       true},
      {"unknown language, no first trial file", configRow("29.3", "16.7", "DE"), false,
       "the language \"DE\"" + kNotOffered, true},
      {"unknown language, saved", configRow("29.3", "16.7", "DE"), true, "the language \"DE\"" + kNotOffered, true},
      {"language typed in lower case, saved", configRow("29.3", "16.7", "en"), true,
       "the language \"en\"" + kNotOffered, true},
      {"hand and language typed in lower case", kConfigHeader + "000\tAnon\t18\tF\tl\t29.3\t16.7\ten\tY", true,
       "the hand \"l\" is not R or L; the language \"en\"" + kNotOffered, true},
      {"height 0", configRow("29.3", "0", "NL"), true,
       "the display height (HtCM) \"0\" is no positive number of centimetres", false},
      {"negative height", configRow("29.3", "-16.7", "NL"), true,
       "the display height (HtCM) \"-16.7\" is no positive number of centimetres", false},
      {"height NaN, as the screen shows one that is no number", configRow("29.3", "NaN", "NL"), true,
       "the display height (HtCM) \"NaN\" is no positive number of centimetres", false},
      {"height beyond every number", configRow("29.3", "1e999", "NL"), true,
       "the display height (HtCM) \"1e999\" is no positive number of centimetres", false},
      {"width 0 and a height that is a word", configRow("-0", "tall", "NL"), true,
       "the display width (WtCM) \"-0\" is no positive number of centimetres; the display height (HtCM) \"tall\" is "
       "no positive number of centimetres",
       false},
      {"width in metres", configRow("0.293", "16.7", "NL"), true,
       "the display width (WtCM) \"0.293\"" + kCannotLayOut + "the 5 cm square picture would be 32765 pixels wide" +
           kInCentimetres,
       false},
      {"a denormal width", configRow("1e-320", "16.7", "NL"), true,
       "the display width (WtCM) \"1e-320\"" + kCannotLayOut +
           "the 5 cm square picture would be infinitely many pixels wide" + kInCentimetres,
       false},
      {"a width too small for the row of boxes", configRow("9", "16.7", "NL"), true,
       "the display width (WtCM) \"9\"" + kCannotLayOut + "the row of response boxes would be 2133 pixels wide" +
           kInCentimetres,
       false},
      {"width in tenths of millimetres", configRow("2930", "16.7", "NL"), true,
       "the display width (WtCM) \"2930\"" + kCannotLayOut + "a 1 cm response box would be 0.66 pixels wide" +
           kInCentimetres,
       false},
      {"width 1e300", configRow("1e300", "16.7", "NL"), true,
       "the display width (WtCM) \"1e300\"" + kCannotLayOut + "a 1 cm response box would be 1.9e-297 pixels wide" +
           kInCentimetres,
       false},
      {"both sizes in metres", configRow("0.293", "0.167", "NL"), true,
       "the display width (WtCM) \"0.293\"" + kCannotLayOut + "the 5 cm square picture would be 32765 pixels wide" +
           kInCentimetres + "; the display height (HtCM) \"0.167\"" + kCannotLayOut +
           "the response boxes, 3 cm below the middle and 1 cm high, would end 25868 pixels below the middle" +
           kInCentimetres,
       false},
      {"height in tenths of millimetres", configRow("29.3", "1670", "NL"), true,
       "the display height (HtCM) \"1670\"" + kCannotLayOut + "a 1 cm response box would be 0.65 pixels high" +
           kInCentimetres,
       false},
      {"Checked typed in lower case", configRow("29.3", "16.7", "NL", "y"), true,
       "Checked \"y\" is neither Y (saved by the configuration screen) nor N (not saved yet)", false},
      {"Checked emptied at the end of the line", kConfigHeader + "000\tAnon\t18\tF\tR\t29.3\t16.7\tNL\t", true,
       "Checked \"\" is neither Y (saved by the configuration screen) nor N (not saved yet)", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TaskRun run;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Main* task = nullptr;
    auto error = errorOf([&] {
      task = &startPrepared(run, [&](const ExperimentFolder& folder) {
        folder.write("data/config.cfg", c.config);
        if (!c.firstTrialFile) folder.remove("tfiles/001.tfl");
      });
    });
    std::string errors = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    ASSERT_FALSE(error) << *error;
    EXPECT_EQ(task->currentState, State::ConfigScreen);
    EXPECT_EQ(task->locale.pausedMessage, c.firstLanguage ? "Paused" : "Pauze") << "EN, or the NL configured";
    EXPECT_EQ(errors, "data/config.cfg: " + c.problem + "; the configuration screen opens" +
                          (c.firstLanguage ? " in the first language of locale/locale.txt," : "") +
                          " so that it can be corrected\n");
    run.host.frame();
    EXPECT_EQ(shownProblem(*task), "data/config.cfg: " + c.problem);
    EXPECT_FALSE(holds(task->messageField->text(), "No trial files found"));
    EXPECT_EQ(run.folder.read("data/config.cfg"), c.config) << "left for the screen to rewrite";
  }
}

// The problem is wider than the screen: it wraps within a column of the
// message field, so that no line of the screen's text runs off either side,
// and the lines of the opening (the problem and what to do), centred, stay
// clear of the input fields on the left. In every window
// from 800 x 600 up, with one problem or several, the opening and the eight
// labels below it fit the field's height too: where they would not in the
// field's size, the opening takes a smaller one.
TEST(DamagedConfiguration, TheProblemWrapsClearOfTheInputFieldsAndFitsTheScreen) {
  const struct {
    int width;
    int height;
    const char* config;
  } cases[] = {
      {1024, 768, "000\tAnon\t18\tF\t\t29.3\t16.7\tEN\tY"},
      {800, 600, "000\tAnon\t18\tF\t\t29.3\t16.7\tEN\tY"},
      {800, 600, "000\tAnon\t18\tF\tl\t0.293\t0.167\ten\ty"},
      {1280, 1024, "000\tAnon\t18\tF\tl\t0.293\t0.167\ten\ty"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + ": " + c.config);
    TaskRun run(c.width, c.height);
    Main& task = startWithALongProblem(run, c.config);
    const fl::TextField& field = *task.messageField;
    ASSERT_TRUE(task.configProblem);
    EXPECT_EQ(shownProblem(task), *task.configProblem);
    const double fieldsEnd = task.inputFieldIdCode->x() + task.inputFieldIdCode->width();
    fl::TextLayout layout(field, fl::TextMeasure::current());
    const std::string& text = field.text();
    EXPECT_EQ(layout.lines().size(), static_cast<size_t>(std::count(text.begin(), text.end(), '\n') + 1))
        << "a line lies below the field";
    bool inOpening = true;  // up to the first label
    for (const auto& line : layout.lines()) {
      std::string shown = text.substr(line.begin, line.end - line.begin);
      EXPECT_LE(line.width, field.width() - 4) << shown;
      EXPECT_LE(line.top + line.height, field.height()) << shown;
      inOpening = inOpening && shown != "UserID";
      if (inOpening) {
        EXPECT_GT(field.x() + line.left, fieldsEnd) << "an input field covers the start of: " << shown;
      }
    }
    EXPECT_GE(layout.lines().size(), 12u) << "three lines or more of the problem, what to do, eight labels";
  }
}

// The opening's lines use the width that the window leaves them beside the
// input fields: as drawn, each lies right of every input field and within
// the window, and a line that is not the last of its paragraph could not
// have taken the first word of the next line without coming within an em
// (the opening's size) of the input fields or of the window's right edge. A
// window too narrow to keep them clear of the fields still holds them whole.
TEST(DamagedConfiguration, TheProblemFillsTheWidestColumnThatTheWindowAllows) {
  const struct {
    int width;
    int height;
    bool roomBesideTheFields;
  } windows[] = {{1920, 1080, true}, {1024, 768, true}, {800, 600, true}, {512, 384, false}};
  for (const auto& [width, height, roomBesideTheFields] : windows) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    TaskRun run(width, height);
    Main& task = startWithALongProblem(run);
    ASSERT_TRUE(task.configProblem);
    EXPECT_EQ(shownProblem(task), *task.configProblem) << "broken at spaces only";
    double fieldsEnd = 0;
    for (const auto& child : task.children()) {
      auto input = std::dynamic_pointer_cast<fl::TextField>(child);
      if (input && input->type() == fl::TextFieldType::INPUT)
        fieldsEnd = std::max(fieldsEnd, input->x() + input->width());
    }
    const fl::TextField& field = *task.messageField;
    const fl::TextFormat format = field.formatAt(0);  // the opening's size
    const double em = *format.size;
    fl::TextLayout layout(field, fl::TextMeasure::current());
    std::vector<std::string> lines = openingLines(task);
    ASSERT_GE(lines.size(), 3u) << "the problem's lines and what to do";
    for (size_t i = 0; i < lines.size(); ++i) {
      const fl::TextLayout::Line& drawn = layout.lines()[i];
      const double left = field.x() + drawn.left;
      const double right = left + drawn.width;
      EXPECT_GE(left, 0) << lines[i];
      EXPECT_LE(right, width) << lines[i];
      if (!roomBesideTheFields) continue;
      EXPECT_GT(left, fieldsEnd) << "an input field covers the start of: " << lines[i];
      if (i + 1 == lines.size() || kWhatToDo.starts_with(lines[i + 1])) continue;  // a paragraph ends
      std::string nextWord = lines[i + 1].substr(0, lines[i + 1].find(' '));
      const double longer = fl::TextMeasure::current().width(lines[i] + " " + nextWord, format);
      const double middle = (left + right) / 2;
      EXPECT_TRUE(middle - longer / 2 < fieldsEnd + em || middle + longer / 2 > width - em)
          << "\"" << nextWord << "\" fits after: " << lines[i];
    }
  }
}

// A hand other than exactly R or L (a typed "l", an emptied field) has no
// finger check: the configuration screen opens whatever Checked says, and
// names the value on stderr and in the first line of its text.
TEST(DamagedConfiguration, AHandOtherThanROrLOpensTheConfigurationScreenThatNamesIt) {
  const struct {
    const char* hand;
    const char* named;  // in the stderr line and on screen; null for a hand that runs
  } cases[] = {
      {"R", nullptr},
      {"L", nullptr},
      {"l", "the hand \"l\" is not R or L"},
      {"r", "the hand \"r\" is not R or L"},
      {" R ", nullptr},
      {"R R", "the hand \"R R\" is not R or L"},
      {"Right", "the hand \"Right\" is not R or L"},
  };
  for (const auto& [hand, named] : cases) {
    SCOPED_TRACE(hand);
    TaskRun run;
    testing::internal::CaptureStderr();
    Main& task = startPrepared(run, [&](const ExperimentFolder& folder) {
      folder.write("data/config.cfg", kConfigHeader + "000\tAnon\t18\tF\t" + hand + "\t29.3\t16.7\tEN\tY");
    });
    std::string errors = testing::internal::GetCapturedStderr();
    run.host.frame();
    if (!named) {
      EXPECT_EQ(task.currentState, State::PowerScreen);
      EXPECT_EQ(errors, "");
      continue;
    }
    ASSERT_EQ(task.currentState, State::ConfigScreen);
    EXPECT_EQ(errors, "data/config.cfg: " + std::string(named) +
                          "; the configuration screen opens so that it can be corrected\n");
    EXPECT_EQ(task.messageField->text().substr(0, task.messageField->text().find("\nUserID")),
              "data/config.cfg: " + std::string(named) + "\nEnter configuration information and press ESC to exit");
    EXPECT_EQ(task.inputFieldHand->text(), hand) << "shown for correction";
  }
}

// An editor's extra line ends leave blank lines at the end of the file that
// researchers edit by hand; they are no rows, so the value row stays the last.
TEST(DamagedConfiguration, BlankLinesAtTheEndChangeNothing) {
  for (const char* end : {"\n", "\n\n", "\r\n\r\n", "\n \t\n\n"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(end)));
    TaskRun run;
    testing::internal::CaptureStderr();
    Main& task = startPrepared(
        run, [&](const ExperimentFolder& folder) { folder.write("data/config.cfg", configRow("29.3", "16.7") + end); });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(task.currentState, State::PowerScreen);
    EXPECT_EQ(task.config.ID, "000");
    EXPECT_EQ(task.config.displayWidthCM, 29.3);
    EXPECT_EQ(task.config.language, "EN");
    EXPECT_EQ(task.config.checked, "Y");
  }
}

TEST(DamagedConfiguration, AKnownLanguageOpensTheScreenWithoutANote) {
  TaskRun run;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  Main& task = startPrepared(run, [](const ExperimentFolder& folder) {
    folder.write("data/config.cfg", configRow("29.3", "16.7", "NL", "N"));
  });
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(task.currentState, State::ConfigScreen);
  EXPECT_EQ(task.locale.pausedMessage, "Pauze");
}

// Each case fills the disk (a file size limit) with `room` bytes left in the
// file, then writes its line: the line is written whole or not at all.
TEST(FullDisk, DataAndBlockTimeLinesAreWrittenWholeOrNotAtAll) {
  const struct {
    const char* name;
    std::string path;
    std::string before;
    rlim_t room;
  } cases[] = {
      {"data line, no room", "data/001.dat", kDataHeader, 0},
      {"data line, room for part of it", "data/001.dat", kDataHeader, 10},
      {"block-time line, no room", "data/bt.dat", "35.2\n", 0},
      {"block-time line, room for part of it", "data/bt.dat", "35.2\n", 2},
      {"block-time line after an unended line, room for its line end", "data/bt.dat", "35.2\n40.1", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RapidBlock block;
    block.run.folder.write("data/001.dat", kDataHeader);
    block.run.folder.write(c.path, c.before);
    auto error = errorOf([&] {
      std::optional<FileSizeLimit> limit;
      if (c.path == "data/001.dat") limit.emplace(c.before.size() + c.room);
      block.run.host.advance(5000 - block.run.host.nowMilliseconds());
      block.press(1);
      if (c.path == "data/bt.dat") limit.emplace(c.before.size() + c.room);
      block.after(370);
    });
    ASSERT_TRUE(error) << "the line was written";
    EXPECT_TRUE(holds(*error, "cannot write to " + c.path + ": File too large")) << *error << ": the system's reason";
    EXPECT_EQ(block.run.folder.read(c.path), c.before);
  }
}

// The session's data file cannot be written whole at the session start (its
// header line): it is removed before the error names it and the system's
// reason, so that the next start offers the same session number.
TEST(FullDisk, ADataFileThatCannotBeWrittenAtTheSessionStartIsRemoved) {
  for (rlim_t room : {0, 20}) {  // no room, room for part of the header
    SCOPED_TRACE(room);
    TaskRun run;
    startPrepared(run, nullptr);
    run.host.frame();
    run.host.key(fl::Keyboard::ENTER);
    auto error = errorOf([&] {
      FileSizeLimit full(room);
      run.host.key(fl::Keyboard::ENTER);
    });
    ASSERT_TRUE(error) << "the session started";
    EXPECT_TRUE(holds(*error, "data/001.dat: File too large")) << *error;
    EXPECT_FALSE(run.folder.exists("data/001.dat"));
  }
}

// No hand pictures and no trial files to copy (an ID without an archive
// folder): the rewrite is the save's only write.
TEST(FullDisk, AFailedConfigurationRewriteLeavesNoNewFileBehind) {
  TaskRun run;
  run.folder.write("locale/locale.txt", withEveryLocaleKey(kLocale));
  Main& task = run.start();
  run.host.frame();
  std::string before = run.folder.read("data/config.cfg");
  task.inputFieldIdCode->setText("P9");
  task.inputFieldHand->setText("");
  testing::internal::CaptureStderr();
  auto error = errorOf([&] {
    FileSizeLimit full(0);
    run.host.key(fl::Keyboard::ESCAPE);
  });
  testing::internal::GetCapturedStderr();
  ASSERT_TRUE(error);
  EXPECT_TRUE(holds(*error, "cannot write data/config.cfg: File too large")) << *error;
  EXPECT_FALSE(run.folder.exists("data/config.cfg.new"));
  EXPECT_EQ(run.folder.read("data/config.cfg"), before);
  EXPECT_FALSE(run.host.exitCode);
}

// A block of 1.37 s whose time qualifies (a symbol picture) or does not (a
// hand picture), after files that may lack their last line end.
TEST(UnendedLastLine, AppendingEndsItBeforeTheNewLine) {
  auto dataLine = [](const std::string& stimulus) {
    return "000\t001\t1\t5\t2\t999\t99.9\t" + stimulus + "\t1\t0\t1\t0.398\t1\t2\t0\n";
  };
  const struct {
    const char* name;
    std::string stimulus;
    std::string dataBefore, blockTimesBefore;
    std::string dataAfter, blockTimesAfter;
  } cases[] = {
      {"block times without the last line end", "1", kDataHeader, "35.2\n40.1", kDataHeader + dataLine("1"),
       "35.2\n40.1\n1.37\n"},
      {"block times with the last line end", "1", kDataHeader, "35.2\n40.1\n", kDataHeader + dataLine("1"),
       "35.2\n40.1\n1.37\n"},
      {"no block times yet", "1", kDataHeader, "", kDataHeader + dataLine("1"), "1.37\n"},
      {"no block time to write", "1001", kDataHeader, "35.2\n40.1", kDataHeader + dataLine("1001"), "35.2\n40.1"},
      {"data header without its line end", "1", "Subject\tSession", "", "Subject\tSession\n" + dataLine("1"),
       "1.37\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RapidBlock block(c.stimulus);
    block.run.folder.write("data/001.dat", c.dataBefore);
    block.run.folder.write("data/bt.dat", c.blockTimesBefore);
    block.answerAndEndBlock();
    ASSERT_EQ(block.task.currentState, State::Rest);
    EXPECT_EQ(block.run.folder.read("data/001.dat"), c.dataAfter);
    EXPECT_EQ(block.run.folder.read("data/bt.dat"), c.blockTimesAfter);
  }
}

TEST(QuoteValue, QuotesAtMost200BytesAndNeverHalfACharacter) {
  const std::string kLong(1500, 'x');
  const std::string kAccents = std::string(199, 'e') + "\xc3\xa9\xc3\xa9";  // 199 bytes, then two 2-byte characters
  const struct {
    std::string value;
    std::string quoted;
  } cases[] = {
      {"", "\"\""},
      {"DE", "\"DE\""},
      {std::string(200, 'x'), "\"" + std::string(200, 'x') + "\""},
      {kLong, "\"" + std::string(200, 'x') + "...\" (1500 bytes)"},
      {kAccents, "\"" + std::string(199, 'e') + "...\" (203 bytes)"},
  };
  for (const auto& [value, quoted] : cases) EXPECT_EQ(fl::quoteValue(value), quoted);
}

// A value of 1,500 characters in each file that the task quotes in a
// message: the message holds its first 200 and stays short.
TEST(LongValues, MessagesQuoteAtMost200CharactersOfAValue) {
  const std::string kLong(1500, 'x');
  const struct {
    const char* name;
    Prepare prepare;
    bool toSessionStart;
  } cases[] = {
      {"language", [&](const ExperimentFolder& f) { f.write("data/config.cfg", configRow("29.3", "16.7", kLong)); },
       false},
      {"languages of the locale table",
       [&](const ExperimentFolder& f) {
         f.write("locale/locale.txt", withEveryLocaleKey("key\t" + kLong + "\n"));
         f.write("data/config.cfg", configRow("29.3", "16.7", "EN"));
       },
       false},
      {"hand",
       [&](const ExperimentFolder& f) {
         f.write("data/config.cfg", kConfigHeader + "000\tAnon\t18\tF\t" + kLong + "\t29.3\t16.7\tEN\tY");
       },
       false},
      {"target of a rapid-response row",
       [&](const ExperimentFolder& f) { f.write("tfiles/001.tfl", kSeparator + "1\tfalse\t1\t" + kLong + "\t999\n"); },
       true},
      {"settings value", [&](const ExperimentFolder& f) { f.write("data/settings.cfg", "duration\n" + kLong); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TaskRun run;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    auto error = errorOf([&] {
      startPrepared(run, c.prepare);
      if (c.toSessionStart) startSession(run);
    });
    std::string message = error ? *error : testing::internal::GetCapturedStderr();
    if (error) testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(holds(message, "\"" + std::string(200, 'x') + "...\" (1500 bytes)")) << message;
    EXPECT_LT(message.size(), 600u) << message;
  }
}

namespace {

// The files that a case writes over the saved configuration, the first trial
// file and the small locale table: path and content.
using Files = std::vector<std::pair<std::string, std::string>>;

// A trial file as the first session's.
Files trialFile(const std::string& content) { return {{"tfiles/001.tfl", content}}; }

// Starts a session on `files`, from the power screen through the volume test;
// the text of the refusal, or null when the session started. The session's
// data file is made exactly when it starts, so a refusal uses up no session
// number.
std::optional<std::string> sessionStartRefusal(TaskRun& run, const Files& files) {
  Main& task = startPrepared(run, [&](const ExperimentFolder& folder) {
    for (const auto& [path, content] : files) folder.write(path, content);
  });
  auto error = errorOf([&] { startSession(run); });
  EXPECT_EQ(run.folder.exists("data/" + task.sessionStr + ".dat"), !error)
      << "a data file only for a session that starts";
  if (!error) {
    EXPECT_EQ(task.currentState, State::Instructions);
  }
  return error;
}

std::optional<std::string> sessionStartRefusal(const Files& files) {
  TaskRun run;
  return sessionStartRefusal(run, files);
}

// A table saved as "Unicode text" (UTF-16).
std::string utf16(const std::string& text, bool bigEndian) {
  std::string bytes = bigEndian ? "\xfe\xff" : "\xff\xfe";
  for (char c : text) bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
  return bytes;
}

std::string randomBytes(size_t count) {
  std::mt19937 random(11);
  std::string bytes;
  for (size_t i = 0; i < count; ++i) bytes += static_cast<char>(random() % 256);
  return bytes;
}

// Whether `drawn` lies within a window of `width` x `height` pixels.
bool drawnWithin(const fl::Rectangle& drawn, int width, int height) {
  return drawn.x >= 0 && drawn.y >= 0 && drawn.x + drawn.width <= width && drawn.y + drawn.height <= height;
}

// From the finger check's first frame, right-handed on the default key map,
// through the countdown to the first trial's picture: where each response
// box and then the picture were drawn, by name; none for one not shown.
std::vector<std::pair<std::string, std::optional<fl::Rectangle>>> drawnToTheFirstPicture(TaskRun& run) {
  Main& task = run.task();
  std::vector<std::pair<std::string, std::optional<fl::Rectangle>>> drawn;
  auto note = [&](const std::string& name, const std::shared_ptr<fl::DisplayObject>& object) {
    drawn.emplace_back(name, isShown(task, object) ? object->boundsInParent() : std::nullopt);
  };
  run.host.frame();
  for (int button = 1; button <= 4; ++button) note("box " + std::to_string(button), task.box.get(button));
  for (int button = 1; button <= 4; ++button) run.host.key(kButtonKey[button]);
  run.host.frame();
  run.host.key(fl::Keyboard::SPACE);
  run.host.advance(3000);
  run.host.frame();
  run.host.advance(301);
  run.host.frame();
  note("the picture", task.svgStimulus);
  return drawn;
}

}  // namespace

// A size that is no positive number, or one that cannot lay out the task in
// the window (typed in metres or millimetres), cannot run a session: the
// start opens the configuration screen, where Enter starts nothing, and
// Escape saves the size corrected there. No picture is drawn for its layout.
TEST(DisplaySize, ASizeThatCannotLayOutTheTaskNeverStartsASession) {
  const struct {
    const char* width;
    const char* height;
  } cases[] = {{"29.3", "0"},    {"29.3", "-16.7"}, {"29.3", "NaN"},   {"29.3", "1e999"}, {"0", "16.7"},
               {"-0", "16.7"},   {"0.293", "16.7"}, {"1e-320", "16.7"}, {"2930", "16.7"}, {"1e300", "16.7"},
               {"29.3", "0.167"}, {"29.3", "1e-320"}, {"29.3", "1670"}, {"1e-300", "1e-300"}};
  for (const auto& [width, height] : cases) {
    SCOPED_TRACE(std::string(width) + " x " + height);
    TaskRun run;
    testing::internal::CaptureStderr();
    Main& task = startPrepared(run, [&](const ExperimentFolder& f) { f.write("data/config.cfg", configRow(width, height)); });
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(run.host.preparedPictures.empty());
    startSession(run);
    EXPECT_EQ(task.currentState, State::ConfigScreen);
    EXPECT_FALSE(run.folder.exists("data/001.dat"));
    task.inputFieldDisplayWidth->setText("29.3");
    task.inputFieldDisplayHeight->setText("16.7");
    run.host.key(fl::Keyboard::ESCAPE);
    EXPECT_EQ(run.folder.read("data/config.cfg"), configRow("29.3", "16.7")) << "which the next start runs";
  }
}

// A size runs a session only where the 5 cm picture and the row of 1 cm
// response boxes, 3 cm below the middle, lie within the window: a height
// typed "7" for "17" would put the boxes below the window's lower edge, and
// in a window more than twice as wide as high a width can make the square
// picture taller than the window while the row of boxes still fits its
// width. Such a size opens the configuration screen, which names it; a size
// that runs shows the boxes in the finger check and the picture in the first
// trial, both within the window.
TEST(DisplaySize, ASizeRunsASessionOnlyWhereThePictureAndTheBoxesLieWithinTheWindow) {
  const struct {
    const char* what;
    int width, height;  // the window's
    const char* widthCM;
    const char* heightCM;
    std::optional<std::string> named;  // the size that the screen names; none for one that runs
  } cases[] = {
      {"the sample's sizes", 1920, 1080, "29.3", "16.7", std::nullopt},
      {"a height typed 7 for 17", 1920, 1080, "29.3", "7", "the display height (HtCM) \"7\""},
      {"a height that leaves the boxes just inside", 1920, 1080, "29.3", "8.5", std::nullopt},
      {"a width whose picture is higher than a wide window", 2560, 1080, "11", "16.7",
       "the display width (WtCM) \"11\""},
      {"a width typed 11 for 81 in an ultrawide window", 3440, 1440, "11", "33.5", "the display width (WtCM) \"11\""},
      {"a width whose picture just fits a wide window", 2560, 1080, "12.5", "16.7", std::nullopt},
      {"a height typed in metres", 1920, 1080, "29.3", "0.167", "the display height (HtCM) \"0.167\""},
      {"the narrowest width, whose row of boxes spans the window", 1920, 1080, "10", "16.7", std::nullopt},
      {"a width just narrower", 1920, 1080, "9.9", "16.7", "the display width (WtCM) \"9.9\""},
      {"the lowest height, whose boxes end at the window's edge", 1920, 1080, "29.3", "8", std::nullopt},
      {"a height just lower", 1920, 1080, "29.3", "7.9", "the display height (HtCM) \"7.9\""},
      {"a size typed in millimetres, a projection screen's", 1920, 1080, "293", "167", std::nullopt},
      {"a size typed in millimetres", 1280, 1024, "293", "167", std::nullopt},
      {"a size typed in millimetres", 1024, 768, "293", "167", std::nullopt},
      {"as many centimetres as the window has pixels", 1024, 768, "1024", "768", std::nullopt},
      {"more centimetres than the window has pixels", 1024, 768, "1025", "16.7", "the display width (WtCM) \"1025\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(c.width) + " x " + std::to_string(c.height));
    TaskRun run(c.width, c.height);
    testing::internal::CaptureStderr();
    Main& task = startPrepared(run, [&](const ExperimentFolder& f) {
      f.write("data/config.cfg", configRow(c.widthCM, c.heightCM));
    });
    std::string errors = testing::internal::GetCapturedStderr();
    startSession(run);
    if (c.named) {
      EXPECT_EQ(task.currentState, State::ConfigScreen);
      EXPECT_TRUE(shownProblem(task).starts_with("data/config.cfg: " + *c.named + " ")) << shownProblem(task);
      EXPECT_TRUE(errors.starts_with(shownProblem(task) + "; ")) << errors;
      EXPECT_FALSE(run.folder.exists("data/001.dat"));
    } else {
      EXPECT_EQ(errors, "");
      for (const auto& [object, drawn] : drawnToTheFirstPicture(run))
        EXPECT_TRUE(drawn && drawnWithin(*drawn, c.width, c.height)) << object;
    }
  }
}

// Sizes of 1e-300 cm (or a denormal 1e-320) give scales beyond the Int
// range, which start-up's layout meets before it finds the sizes wrong: the
// layout takes the nearest bound instead of overflowing, and the
// configuration screen opens and draws its frames, naming both sizes and
// showing them in their fields for correction.
TEST(DisplaySize, TinySizesLayOutAtTheIntBoundsAndOpenTheConfigurationScreen) {
  for (const char* size : {"1e-300", "1e-320"}) {
    SCOPED_TRACE(size);
    TaskRun run;
    testing::internal::CaptureStderr();
    Main& task =
        startPrepared(run, [&](const ExperimentFolder& f) { f.write("data/config.cfg", configRow(size, size)); });
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(task.boxY, INT_MAX);
    EXPECT_EQ(task.stimWidth, INT_MAX);
    run.host.frame();
    run.host.frame();
    ASSERT_EQ(task.currentState, State::ConfigScreen);
    const std::string named = "the display width (WtCM) \"" + std::string(size) + "\" cannot lay out";
    const std::string alsoNamed = "; the display height (HtCM) \"" + std::string(size) + "\" cannot lay out";
    EXPECT_TRUE(shownProblem(task).starts_with("data/config.cfg: " + named)) << shownProblem(task);
    EXPECT_TRUE(holds(shownProblem(task), alsoNamed)) << shownProblem(task);
    EXPECT_TRUE(errors.starts_with(shownProblem(task) + "; ")) << errors;
    EXPECT_TRUE(isShown(task, task.inputFieldDisplayWidth));
    EXPECT_EQ(parseNumber(task.inputFieldDisplayWidth->text()), parseNumber(size));
    EXPECT_EQ(parseNumber(task.inputFieldDisplayHeight->text()), parseNumber(size));
  }
}

// Set-up files that would make a session impossible, or run junk trials, are
// refused after the volume test and before the session's data file, each
// naming the file and the row or value. A block runs in the loop that one
// row's onset picks (row 2 for the first block, the fifth row after the
// separator for later ones), whatever the onsets of its other rows: a
// rapid-response trial ends only on its target key, a timed one on time.
TEST(SessionSetup, WhatASessionCannotRunIsRefusedBeforeItsDataFile) {
  const std::string kRapidRow = "1\tfalse\t1\t1\t999\n";
  const std::string kSecondSeparator = "2\t-\t-\t-\t-\n";
  const std::string kTimedRow = "2\tfalse\t1\t1\t0.8\n";
  const std::string kLaterRapidRow = "2\tfalse\t2\t2\t999\n";
  const std::string kFiveTimedRows = kTimedRow + kTimedRow + kTimedRow + kTimedRow + kTimedRow;
  const std::string kNotText = "is not UTF-8 text (UTF-16?)";
  const std::string trials = kSeparator + kRapidRow;
  // `row` as row 4, in a block of four other rapid-response rows.
  auto inRapidBlock = [&](const std::string& row) { return kSeparator + kRapidRow + kRapidRow + row + kRapidRow; };
  const struct {
    const char* name;
    Files files;
    std::vector<std::string> refusal;  // parts of the error; none when the session starts
    std::vector<std::string> misleading = {};  // parts that the error must not hold
  } cases[] = {
      // The key map: four different codes for buttons 1 to 4 that keys give,
      // none of them a pause key.
      {"the default key map", {{"data/keymap.cfg", "70\t84\t89\t74"}}, {}},
      {"a fifth button is not a response key", {{"data/keymap.cfg", "70\t84\t89\t74\t740"}}, {}},
      {"one code for all buttons", {{"data/keymap.cfg", "70\t70\t70\t70"}},
       {"data/keymap.cfg", "buttons 1 and 2 both have the key code 70"}},
      {"two buttons share a code", {{"data/keymap.cfg", "70\t84\t70\t74"}},
       {"data/keymap.cfg", "buttons 1 and 3 both have the key code 70"}},
      {"CapsLock as a response key", {{"data/keymap.cfg", "70\t84\t89\t20"}},
       {"data/keymap.cfg", "button 4 has the key code 20, which pauses the task"}},
      {"Backspace as a response key", {{"data/keymap.cfg", "8\t84\t89\t74"}},
       {"data/keymap.cfg", "button 1 has the key code 8, which pauses the task"}},
      {"code 740", {{"data/keymap.cfg", "70\t84\t89\t740"}},
       {"data/keymap.cfg", "button 4 has the key code 740, which no key gives"}},
      {"code 256", {{"data/keymap.cfg", "256\t84\t89\t74"}},
       {"data/keymap.cfg", "button 1 has the key code 256, which no key gives"}},
      {"code -84", {{"data/keymap.cfg", "70\t-84\t89\t74"}},
       {"data/keymap.cfg", "button 2 has the key code -84, which no key gives"}},
      {"code 3, within 1 to 255", {{"data/keymap.cfg", "70\t3\t89\t74"}},
       {"data/keymap.cfg", "button 2 has the key code 3, which no key gives"}},
      {"code 1", {{"data/keymap.cfg", "1\t84\t89\t74"}},
       {"data/keymap.cfg", "button 1 has the key code 1, which no key gives"}},
      {"code 255", {{"data/keymap.cfg", "70\t84\t89\t255"}},
       {"data/keymap.cfg", "button 4 has the key code 255, which no key gives"}},
      {"code 147", {{"data/keymap.cfg", "70\t84\t147\t74"}},
       {"data/keymap.cfg", "button 3 has the key code 147, which no key gives"}},

      // The trial file of the session: one past the participant's last.
      {"a start past the last trial file",
       {{"data/001.dat", kDataHeader}, {"data/002.dat", kDataHeader}, {"data/003.dat", kDataHeader},
        {"tfiles/002.tfl", trials}, {"tfiles/003.tfl", trials}},
       {"tfiles/ holds no trial file for session 004", "tfiles/004.tfl", "001.tfl, 002.tfl, 003.tfl"}},

      // Text: a table saved as UTF-16 or a binary file holds NUL bytes.
      {"UTF-16, little-endian", trialFile(utf16(trials, false)), {"tfiles/001.tfl", kNotText, "line 1", "NUL byte"}},
      {"UTF-16, big-endian", trialFile(utf16(trials, true)), {"tfiles/001.tfl", kNotText, "line 1", "NUL byte"}},
      {"random bytes", trialFile(randomBytes(4000)), {"tfiles/001.tfl", kNotText, "line ", "NUL byte"}},
      {"a NUL byte in the last row", trialFile(trials + "1\tfalse\t2\t2\t9" + std::string(1, '\0') + "99\n"),
       {"tfiles/001.tfl", kNotText, "line 3", "NUL byte"}},

      // Trial rows: the session needs one, after a first row that is a
      // separator row.
      {"empty trial file", trialFile(""), {"tfiles/001.tfl holds no trial row"}},
      {"only a separator row", trialFile(kSeparator), {"tfiles/001.tfl holds no trial row"}},
      {"only separator rows", trialFile(kSeparator + "2\t3\t-\t-\t-\n"), {"tfiles/001.tfl holds no trial row"}},
      {"only the first row", trialFile(kRapidRow), {"tfiles/001.tfl holds no trial row"}},
      {"a trial row first", trialFile(kRapidRow + kRapidRow),
       {"tfiles/001.tfl, row 1", "must be a separator row", "\"1\""}},
      {"a spreadsheet's header row first",
       trialFile("phase\taccAssessment\tstimulus\ttargetButton\tonset\n" + trials),
       {"tfiles/001.tfl, row 1", "must be a separator row", "\"stimulus\"", "header row"}},
      {"a header row with commas", trialFile("phase,accAssessment,stimulus,targetButton,onset\n" + trials),
       {"tfiles/001.tfl, row 1", "must be a separator row", "\"stimulus\""}},
      {"a header row with spaces", trialFile("phase accAssessment stimulus targetButton onset\n" + trials),
       {"tfiles/001.tfl, row 1", "must be a separator row", "it has no stimulus cell"}},

      // A spreadsheet's export with semicolons between its cells or quotes
      // around them.
      {"semicolons between the cells", trialFile("1;-;-;-;-\n1;false;1;1;999\n"),
       {"tfiles/001.tfl, row 1", "it has no stimulus cell", "';' between its cells", "save it with TABs"},
       {"header row"}},
      {"quoted cells", trialFile("\"1\",\"-\",\"-\",\"-\",\"-\"\n\"1\",\"false\",\"1\",\"1\",\"999\"\n"),
       {"tfiles/001.tfl, row 1", "'\"' around them", "save it with TABs (or commas) between the cells and no quotes"},
       {"header row"}},
      {"a quoted stimulus in a later row", trialFile(trials + "1\tfalse\t\"2\"\t2\t999\n"),
       {"tfiles/001.tfl, row 3", "names no picture", "'\"' around them"}},
      {"no note without semicolons or quotes", trialFile(kSeparator + "1\tfalse\t01\t1\t999\n"), {"row 2", "\"01\""},
       {"spreadsheet's export"}},

      // Blank rows: blank lines may only end the table.
      {"a blank row in a timed block", trialFile(kSeparator + "1\tfalse\t1\t2\t0.8\n\n1\tfalse\t2\t2\t0.8\n"),
       {"tfiles/001.tfl, row 3", "this row is blank"}},
      {"a blank row in a rapid block", trialFile(kSeparator + kRapidRow + "\n" + kRapidRow),
       {"tfiles/001.tfl, row 3", "this row is blank"}},
      {"a spreadsheet's empty row", trialFile(kSeparator + kTimedRow + ",,,,\n" + kTimedRow),
       {"tfiles/001.tfl, row 3", "this row is blank"}},
      {"a row of spaces and TABs", trialFile(kSeparator + kTimedRow + kTimedRow + " \t \n" + kTimedRow),
       {"tfiles/001.tfl, row 4", "this row is blank"}},
      {"a blank row before a separator", trialFile(kSeparator + kTimedRow + "\n" + kSecondSeparator + kFiveTimedRows),
       {"tfiles/001.tfl, row 3", "this row is blank"}},
      {"a blank first row", trialFile("\n" + trials), {"tfiles/001.tfl, row 1", "this row is blank"}},
      {"blank rows only at the end", trialFile(trials + "\n,,,,\n \t\n"), {}},

      // Cells: five, a stimulus that names a picture, an onset that is a
      // number of seconds.
      {"a row of four cells", trialFile(kSeparator + "1\tfalse\t1\t1\n"),
       {"tfiles/001.tfl, row 2", "it has 4 cells", "a trial row has five"}},
      {"a row of three cells", trialFile(trials + "1\tfalse\t1\n"),
       {"tfiles/001.tfl, row 3", "it has 3 cells", "a trial row has five"}},
      {"onset nan", trialFile(kSeparator + "1\tfalse\t1\t1\tnan\n"),
       {"tfiles/001.tfl, row 2", "onset \"nan\" is no number of seconds"}},
      {"onset inf", trialFile(kSeparator + "1\tfalse\t1\t1\t0.8\n1\tfalse\t1\t1\tinf\n"),
       {"tfiles/001.tfl, row 3", "onset \"inf\""}},
      {"onset 1e999", trialFile(kSeparator + "1\tfalse\t1\t1\t1e999\n"), {"row 2", "onset \"1e999\""}},
      {"onset -1e999", trialFile(kSeparator + "1\tfalse\t1\t1\t-1e999\n"), {"row 2", "onset \"-1e999\""}},
      {"onset that is a word", trialFile(kSeparator + "1\tfalse\t1\t1\tsoon\n"), {"row 2", "onset \"soon\""}},
      {"an empty onset after a trailing TAB", trialFile(kSeparator + "1\tfalse\t1\t1\t\n"), {"row 2", "onset \"\""}},
      {"onset nan in a rapid block", trialFile(inRapidBlock("1\tfalse\t2\t2\tnan\n")),
       {"tfiles/001.tfl, row 4", "onset \"nan\""}},
      {"stimulus 01", trialFile(kSeparator + "1\tfalse\t01\t1\t999\n"),
       {"tfiles/001.tfl, row 2", "stimulus \"01\" names no picture"}},
      {"stimulus 1.0", trialFile(inRapidBlock("1\tfalse\t1.0\t1\t999\n")), {"row 4", "stimulus \"1.0\""}},
      {"stimulus 5", trialFile(kSeparator + "1\tfalse\t5\t1\t0.8\n"), {"row 2", "stimulus \"5\""}},
      {"stimulus 1005", trialFile(trials + "1\tfalse\t1005\t1\t999\n"), {"row 3", "stimulus \"1005\""}},
      {"an emptied stimulus cell, which the TABs around it close", trialFile(kSeparator + "1\tfalse\t\t1\t999\n"),
       {"row 2", "it has 4 cells"}},

      // Assessments: true or false (or t, f), in any letter case, as
      // spreadsheets save their booleans.
      {"a spreadsheet's TRUE and FALSE",
       trialFile(kSeparator + "1\tTRUE\t1\t1\t999\n1\tTrue\t2\t2\t999\n1\tT\t3\t3\t999\n-\t-\t-\t-\t-\n" +
                 "2\tFALSE\t1\t1\t999\n2\tFalse\t1\t1\t999\n2\tF\t1\t1\t999\n2\tf\t1\t1\t999\n2\tfalse\t1\t1\t999\n"),
       {}},
      {"assessment yes", trialFile(kSeparator + "1\tyes\t1\t1\t999\n"),
       {"tfiles/001.tfl, row 2", "accAssessment \"yes\" is neither true nor false"}},
      {"assessment 1", trialFile(trials + "1\t1\t1\t1\t999\n"), {"tfiles/001.tfl, row 3", "accAssessment \"1\""}},
      {"assessment - on a trial row", trialFile(kSeparator + "1\t-\t1\t1\t0.8\n"), {"row 2", "accAssessment \"-\""}},

      // Targets in a block that runs the rapid-response loop.
      {"rapid-response target 5", trialFile(trials + "1\tfalse\t2\t5\t999\n"),
       {"tfiles/001.tfl, row 3", "target button from 1 to 4", "\"5\""}},
      {"rapid-response target 0", trialFile(kSeparator + "1\tfalse\t1\t0\t999\n"), {"row 2", "\"0\""}},
      {"rapid-response target that is no number", trialFile(kSeparator + "1\tfalse\t1\tleft\t999\n"),
       {"row 2", "\"left\""}},
      {"a timed block's catch trial (onset 999) with target 0 runs: its target is not checked",
       trialFile(kSeparator + "1\tfalse\t1\t2\t0.8\n1\tfalse\t2\t0\t999\n"), {}},
      {"a timed block's row without a target", trialFile(kSeparator + "1\tfalse\t1\tleft\t0.8\n"), {}},
      {"a rapid block's row with a leading button number", trialFile(kSeparator + "1\tfalse\t1\t2.0\t999\n"), {}},
      {"a rapid block's row with a timed onset and target 5", trialFile(trials + "1\tfalse\t2\t5\t0.8\n"),
       {"tfiles/001.tfl, row 3", "block 1", "row 2", "target button from 1 to 4", "\"5\""}},
      {"a later block whose fifth row is rapid",
       trialFile(trials + kSecondSeparator + "2\tfalse\t1\tx\t0.8\n" + kTimedRow + kTimedRow + kTimedRow +
                 kLaterRapidRow),
       {"tfiles/001.tfl, row 4", "block 2", "row 8", "\"x\""}},
      {"a later block whose fifth row is timed runs its rows of onset 999 and target 0 as catch trials",
       trialFile(trials + kSecondSeparator +
                 "2\tfalse\t1\t0\t999\n2\tfalse\t1\t0\t999\n2\tfalse\t1\t0\t999\n2\tfalse\t1\t0\t999\n" + kTimedRow),
       {}},
      {"a short block decided by the next block's rapid row",
       trialFile(trials + kSecondSeparator + "2\tfalse\t1\t0\t0.8\n" + kTimedRow + "3\t-\t-\t-\t-\n" + kRapidRow +
                 kRapidRow),
       {"tfiles/001.tfl, row 4", "block 2", "row 8", "\"0\""}},

      // A later block of fewer than five trial rows: the row that picks its
      // loop lies outside it.
      {"a short last block decided past the end of the table",
       trialFile(trials + kSecondSeparator + "2\tfalse\t1\t0\t999\n"),
       {"tfiles/001.tfl, row 3", "block 2", "1 trial row,", "row 8", "past the end of the table"}},
      {"a last block of three rapid rows",
       trialFile(trials + kSecondSeparator + kLaterRapidRow + kLaterRapidRow + kLaterRapidRow),
       {"tfiles/001.tfl, row 3", "block 2", "3 trial rows", "row 8", "past the end of the table"}},
      {"a last block of four timed rows",
       trialFile(trials + kSecondSeparator + kTimedRow + kTimedRow + kTimedRow + kTimedRow),
       {"tfiles/001.tfl, row 3", "block 2", "4 trial rows", "row 8", "past the end of the table"}},
      {"a trailing separator row", trialFile(trials + kSecondSeparator),
       {"tfiles/001.tfl, row 3", "block 2", "0 trial rows", "past the end of the table"}},
      {"a short block of rapid rows whose loop the next separator picks",
       trialFile(trials + kSecondSeparator + kLaterRapidRow + kLaterRapidRow + kLaterRapidRow + kLaterRapidRow +
                 "3\t-\t-\t-\t-\n" + kFiveTimedRows),
       {"tfiles/001.tfl, row 4", "onset \"999\"", "rapid-response loop", "block 2", "row 8",
        "picks the timed-response loop"}},
      {"a short block of rapid rows whose loop a timed row picks",
       trialFile(trials + kSecondSeparator + kLaterRapidRow + kLaterRapidRow + "3\t-\t-\t-\t-\n" + kFiveTimedRows),
       {"tfiles/001.tfl, row 4", "block 2", "row 8", "picks the timed-response loop"}},
      {"a short block of timed rows whose loop a rapid row picks",
       trialFile(trials + kSecondSeparator + kTimedRow + "3\t-\t-\t-\t-\n" + kRapidRow + kRapidRow + kRapidRow +
                 kRapidRow + kRapidRow),
       {"tfiles/001.tfl, row 4", "onset \"0.8\"", "timed-response loop", "row 8", "picks the rapid-response loop"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto refusal = sessionStartRefusal(c.files);
    if (c.refusal.empty()) {
      EXPECT_FALSE(refusal) << *refusal;
      continue;
    }
    if (!refusal) {
      ADD_FAILURE() << "the session started";
      continue;
    }
    for (const auto& part : c.refusal) EXPECT_TRUE(holds(*refusal, part)) << *refusal;
    for (const auto& part : c.misleading) EXPECT_FALSE(holds(*refusal, part)) << *refusal;
  }
}

// Trial files as data tools and Dutch or French hands write them never run a
// block other than written: spaces around a cell are no part of it ("999 " is
// the rapid-response onset), and what cannot run as written is refused at the
// session start naming the row: a decimal comma that splits a value that is
// read (in a TAB row's first five cells, or a comma row's timed onset), and
// in a block that runs the timed-response loop an onset not below the trial's
// length, whose picture could never be shown ("999.0" as data tools write it
// is no 999; the exact 999 is a catch trial and runs). A comma that splits
// nothing that is read (a notes column, a trailing comma) changes nothing.
TEST(SessionSetup, TrialOnsetsRunAsWrittenOrAreRefused) {
  const std::string kTimedRow = "1\tfalse\t1\t1\t0.8\n";
  // Three timed rows, the last with onset `lastOnset`.
  auto timedRows = [](const std::string& lastOnset) {
    return "1\tfalse\t1\t1\t0.8\n1\tfalse\t2\t2\t0.8\n1\tfalse\t3\t3\t" + lastOnset + "\n";
  };
  // A first block of timed rows whose last onset is `lastOnset`, in trials of
  // `length` seconds.
  auto withTrialLength = [&](const std::string& length, const std::string& lastOnset) {
    return Files{{"data/settings.cfg", "timedResponseTrialDuration\n" + length},
                 {"tfiles/001.tfl", kSeparator + timedRows(lastOnset)}};
  };
  const struct {
    const char* name;
    Files files;
    std::vector<std::string> refusal;  // parts of the error; none when the session starts
    std::string secondRow = {};        // row 2 as read, when the session starts
  } cases[] = {
      {"a decimal comma in a TAB-separated onset", trialFile(kSeparator + "1\tfalse\t2\t2\t0,9\n"),
       {"tfiles/001.tfl, row 2", "both TABs and commas", "\"0,9\"", "write decimals with a point"}},
      {"a decimal comma in a later row", trialFile(kSeparator + kTimedRow + "1\tfalse\t2\t2\t1,25\n"),
       {"tfiles/001.tfl, row 3", "both TABs and commas", "\"1,25\""}},
      {"a comma after a TAB in the first row", trialFile("1,-\t-\t-\t-\n" + kTimedRow),
       {"tfiles/001.tfl, row 1", "both TABs and commas", "\"1,-\""}},
      {"rapid-response onsets written 999.0, as data tools write numbers",
       trialFile(kSeparator + "1\tfalse\t1\t1\t999.0\n1\tfalse\t2\t2\t999.0\n"),
       {"tfiles/001.tfl, row 2", "block 1 runs timed-response trials", "onset \"999.0\" is not below 3 s",
        "could never be shown", "a rapid-response row's onset is exactly 999"}},
      {"onset 5 in a 3 s trial", trialFile(kSeparator + timedRows("5")),
       {"tfiles/001.tfl, row 4", "onset \"5\" is not below 3 s", "timedResponseTrialDuration in data/settings.cfg",
        "its picture could never be shown"}},
      {"an onset as long as the trial", trialFile(kSeparator + timedRows("3")), {"row 4", "onset \"3\""}},
      {"an onset just below the trial's length", trialFile(kSeparator + timedRows("2.999")), {},
       "1 false 1 1 0.8"},
      {"onset 2.5 in a 2.5 s trial", withTrialLength("2.5", "2.5"), {"row 4", "onset \"2.5\" is not below 2.5 s"}},
      {"onset 4 in a 5 s trial", withTrialLength("5", "4"), {}, "1 false 1 1 0.8"},
      {"a late onset in a later block's timed rows",
       trialFile(kSeparator + timedRows("0.8") + "2\t-\t-\t-\t-\n" + timedRows("0.8") + timedRows("6.5")),
       {"tfiles/001.tfl, row 11", "block 2", "onset \"6.5\""}},
      {"a rapid-response onset with a trailing space", trialFile(kSeparator + "1\tfalse\t1\t1\t999 \n"), {},
       "1 false 1 1 999"},
      {"a CSV with a space after each comma", trialFile(kSeparator + "1, false, 2, 2, 999\n"), {},
       "1 false 2 2 999"},
      {"an assessment with a leading space", trialFile(kSeparator + "1\t true\t1\t1\t0.8\n"), {},
       "1 true 1 1 0.8"},
      {"a sixth cell is ignored", trialFile(kSeparator + "1\tfalse\t1\t1\t999\tnote\n"), {}, "1 false 1 1 999"},

      // A timed block's catch trial: the exact onset 999 runs as a trial of
      // its full time without a picture.
      {"a catch trial in a timed block", trialFile(kSeparator + kTimedRow + "1\tfalse\t2\t0\t999\n" + kTimedRow), {},
       "1 false 1 1 0.8"},
      {"an onset of 3.5 in a 3 s trial", trialFile(kSeparator + timedRows("3.5")), {"row 4", "onset \"3.5\""}},

      // A decimal comma is refused where it changes a value that is read,
      // and nowhere else.
      {"a comma-separated timed row whose onset 0,5 splits",
       trialFile("1,-,-,-,-\n2,false,1,1,0.8\n2,false,1,1,0,5\n"),
       {"tfiles/001.tfl, row 3", "block 1 runs timed-response trials", "separated by commas", "\"0,5\"",
        "onset \"0\"", "write decimals with a point (0.5)"}},
      {"a comma-separated timed block whose onsets 1,5 split", trialFile("1,-,-,-,-\n2,false,1,1,1,5\n"),
       {"tfiles/001.tfl, row 2", "\"1,5\"", "(1.5)"}},
      {"a comma-separated rapid row with a sixth cell of digits", trialFile("1,-,-,-,-\n2,false,1,1,999,5\n"), {},
       "2 false 1 1 999"},
      {"a comma-separated row with a trailing TAB", trialFile("1,-,-,-,-\n2,false,1,1,999\t\n"), {},
       "2 false 1 1 999"},
      {"a TAB row whose notes column holds a comma",
       trialFile(kSeparator + "1\tfalse\t1\t1\t0.8\tleft hand, first\n"), {}, "1 false 1 1 0.8"},
      {"a TAB row that ends in a comma", trialFile(kSeparator + "1\tfalse\t1\t1\t999,\n"), {}, "1 false 1 1 999"},
      {"a quoted decimal comma, as a spreadsheet exports it", trialFile(kSeparator + "1,false,1,1,\"0,5\"\n"),
       {"tfiles/001.tfl, row 2", "no quotes", "write decimals with a point (0.5, not \"0,5\")"}},
      {"a semicolon export with a decimal comma", trialFile(kSeparator + "1;false;1;1;0,5\n"),
       {"tfiles/001.tfl, row 2", "';' between its cells", "write decimals with a point (0.5, not \"0,5\")"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TaskRun run;
    auto refusal = sessionStartRefusal(run, c.files);
    if (c.refusal.empty()) {
      if (refusal) {
        ADD_FAILURE() << *refusal;
        continue;
      }
      const TrialFile& table = run.task().tFile;
      std::string row;
      for (const ValueArray* cell :
           {&table.phase, &table.accAssessment, &table.stimulus, &table.targetButton, &table.onset})
        row += (row.empty() ? "" : " ") + cellText(cell->get(2));
      EXPECT_EQ(row, c.secondRow);
      continue;
    }
    if (!refusal) {
      ADD_FAILURE() << "the session started";
      continue;
    }
    for (const auto& part : c.refusal) EXPECT_TRUE(holds(*refusal, part)) << *refusal;
  }
}

// An early end goes on at the next row whose phase is "-". A learning block
// with none after it would end the session once its criterion is met, which
// may be meant: the start notes it on stderr, once per such block, and goes on.
TEST(SessionSetup, ALearningBlockWithNothingToEndAtIsNotedAndRuns) {
  auto learningBlock = [](const std::string& accAssessment) {
    std::string rows;
    for (int i = 0; i < 5; ++i) rows += "1\t" + accAssessment + "\t1\t1\t999\n";
    return rows;
  };
  const std::string kRapidBlock = learningBlock("false");
  const struct {
    const char* name;
    std::string trials;
    std::vector<std::string> noted;  // the blocks named, one line each
  } cases[] = {
      {"the separator row after it has phase 2", kSeparator + learningBlock("true") + "2\t-\t-\t-\t-\n" + kRapidBlock,
       {"tfiles/001.tfl, rows 2 to 6: block 1 is a learning block"}},
      {"the separator row after it has phase -", kSeparator + learningBlock("true") + "-\t-\t-\t-\t-\n" + kRapidBlock,
       {}},
      {"learning rows marked t, at the end", kSeparator + kRapidBlock + "2\t-\t-\t-\t-\n" + learningBlock("t"),
       {"tfiles/001.tfl, rows 8 to 12: block 2 is a learning block"}},
      {"two learning blocks of one phase ending together",
       kSeparator + learningBlock("true") + "1\t-\t-\t-\t-\n" + learningBlock("true") + "-\t-\t-\t-\t-\n" +
           kRapidBlock,
       {}},
      {"two learning blocks, the second with nothing to end at",
       kSeparator + learningBlock("true") + "-\t-\t-\t-\t-\n" + learningBlock("true") + "2\t-\t-\t-\t-\n" +
           kRapidBlock,
       {"tfiles/001.tfl, rows 8 to 12: block 2 is a learning block"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::internal::CaptureStderr();
    auto refusal = sessionStartRefusal(trialFile(c.trials));
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(refusal) << *refusal;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), static_cast<long>(c.noted.size())) << errors;
    for (const auto& block : c.noted) {
      EXPECT_TRUE(holds(errors, block)) << errors;
      EXPECT_TRUE(holds(errors, "no later row has the phase \"-\"")) << errors;
    }
  }
}

TEST(SessionSetup, ASettingsValueThatIsNoPositiveNumberKeepsTheDefaultAndIsNamed) {
  const struct {
    std::string content;
    const char* named;
  } cases[] = {
      {"timedResponseTrialDuration\n-5", "\"-5\""},
      {"timedResponseTrialDuration\n0", "\"0\""},
      {"timedResponseTrialDuration\n1e999", "\"1e999\""},
      {"timedResponseTrialDuration\n-1e999", "\"-1e999\""},
      {"timedResponseTrialDuration\nlong", "\"long\""},
      {"timedResponseTrialDuration", "\"timedResponseTrialDuration\""},
      {"timedResponseTrialDuration\n\t2.5", "nothing"},
  };
  for (const auto& [content, named] : cases) {
    SCOPED_TRACE(content);
    TaskRun run;
    testing::internal::CaptureStderr();
    Main& task = startPrepared(run, [&](const ExperimentFolder& f) { f.write("data/settings.cfg", content); });
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(task.timedResponseTrialDuration, 3);
    EXPECT_TRUE(holds(errors, "data/settings.cfg: the last line holds " + std::string(named))) << errors;
    EXPECT_TRUE(holds(errors, "the default 3 s")) << errors;
  }
}

// The last line of data/settings.cfg holds one number. A decimal comma
// splits it ("3,5" would run every timed trial for 3 s): start-up stops,
// naming the file and what to write. Separators after the number, and words
// after it, split no number.
TEST(SessionSetup, ASettingsValueSplitInTwoStopsTheStartSayingWhatToWrite) {
  const struct {
    const char* value;               // the line after the header
    std::vector<std::string> error;  // parts of the error; none when the task starts
    double duration = 0;             // when it starts
  } cases[] = {
      {"3,5", {"data/settings.cfg: its last line \"3,5\" holds 2 values", "write 3.5 for \"3,5\""}},
      {"2,75\n", {"\"2,75\" holds 2 values", "write 2.75"}},
      {"3\t5", {"holds 2 values", "write one number, with a decimal point"}},
      {"3.5", {}, 3.5},
      {"2.5,\n", {}, 2.5},
      {" 2.5\t", {}, 2.5},
      {"1.5\tseconds", {}, 1.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    TaskRun run;
    auto error = errorOf([&] {
      startPrepared(run, [&](const ExperimentFolder& f) {
        f.write("data/settings.cfg", "timedResponseTrialDuration\n" + std::string(c.value));
      });
    });
    if (c.error.empty()) {
      if (error) {
        ADD_FAILURE() << *error;
        continue;
      }
      EXPECT_EQ(run.task().timedResponseTrialDuration, c.duration);
      continue;
    }
    ASSERT_TRUE(error) << "the task started";
    for (const auto& part : c.error) EXPECT_TRUE(holds(*error, part)) << *error;
  }
}

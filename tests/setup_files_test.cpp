// The set-up files in data/ (configuration, settings, block times, key map,
// nickname) and the field splitting that every reader of the task's files
// uses.
#include <gtest/gtest.h>

#include <cmath>

#include "Main.h"
#include "TextFiles.h"
#include "fl/Error.h"
#include "support/FileSizeLimit.h"
#include "support/TaskHarness.h"

namespace {

// A folder with a saved configuration, a first trial file and a small locale
// table, then `path` written with `content`.
Main& startWith(TaskRun& run, const std::string& path, const std::string& content) {
  // The configuration and locale table are written before `path`, so when `path` names one of them
  // the test's own content replaces it; run.start() reads the folder only after all three writes.
  run.folder.saveConfiguration();
  run.folder.write("locale/locale.txt", withEveryLocaleKey("key\tEN\tLang\t16.7\npaused\tPaused\tPause\tPauze\n"));
  run.folder.write(path, content);
  return run.start();
}

// The codes of buttons 1 .. n and the response boxes built for them.
std::vector<int32_t> buttonCodes(const Main& task) {
  std::vector<int32_t> codes;
  // Index 0 is skipped, so the result starts at button 1: a key map of four codes yields a vector
  // of four.
  for (size_t i = 1; i < task.buttonCode.length(); ++i) codes.push_back(task.buttonCode.get(i));
  return codes;
}

// Counts boxes from index 1 up to the first index whose box.get is falsy, so a gap ends the count;
// boxes at 1 to 4 give 4.
size_t boxCount(const Main& task) {
  size_t count = 0;
  while (task.box.get(count + 1)) ++count;
  return count;
}

}  // namespace

TEST(FieldSplitter, SplitsAtEveryRunOfTabsAndCommas) {
  // Any run of tabs and commas, mixed or not, is one separator, yet a leading or trailing run
  // still yields an empty field; spaces, semicolons and bars stay inside a field, and an empty
  // line yields one empty field, not none.
  const struct {
    const char* line;
    std::vector<std::string> fields;
  } cases[] = {
      {"a\tb", {"a", "b"}},
      {"a\t\tb", {"a", "b"}},
      {"a,b", {"a", "b"}},
      {"a,\tb", {"a", "b"}},
      {"a,\t\tb\t,,c", {"a", "b", "c"}},
      {"\ta", {"", "a"}},
      {"a\t", {"a", ""}},
      {",a,", {"", "a", ""}},
      {"\t", {"", ""}},
      {"a b", {"a b"}},
      {" - ", {" - "}},
      {"a;b|c", {"a;b|c"}},
      {"", {""}},
  };
  for (const auto& [line, fields] : cases) EXPECT_EQ(splitFields(line), fields) << "line \"" << line << "\"";
}

TEST(FieldSplitter, LocaleCellsSplitAtTabsOnly) {
  // Unlike splitFields, commas stay inside a cell, so translated text may contain them; a run of
  // tabs still merges into one separator.
  const struct {
    const char* line;
    std::vector<std::string> cells;
  } cases[] = {
      {"getReady\tGet ready, go\tKlaar", {"getReady", "Get ready, go", "Klaar"}},
      {"getReady\t\tKlaar", {"getReady", "Klaar"}},
      {"\tEN", {"", "EN"}},
      {"key\t", {"key", ""}},
      {"", {""}},
  };
  for (const auto& [line, cells] : cases) EXPECT_EQ(splitTabCells(line), cells) << "line \"" << line << "\"";
}

TEST(FieldSplitter, AFieldPastTheLastIsUnset) {
  // "a\t" splits into {"a", ""}, so index 1 is a present but empty field and index 2, past the
  // end, is nullopt.
  auto fields = splitFields("a\t");
  EXPECT_EQ(fieldAt(fields, 1), "");
  EXPECT_EQ(fieldAt(fields, 2), std::nullopt);
}

// An editor's extra line ends leave blank lines at the end of a table, which
// are no rows, and so do a spreadsheet's empty rows of commas; a blank line
// between rows stays a row. The byte-order mark that some editors put before
// the text is no part of the first line.
TEST(RowReader, ReadsEveryLineWithoutItsLineEndButTheBlankLinesAtTheEnd) {
  // Trailing lines that are empty or hold only spaces, tabs and commas are dropped, while such
  // lines between rows are kept; a byte-order mark is removed only at the very start of the file,
  // not from a later line.
  const struct {
    const char* content;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\nb", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\n\nb", {"a", "", "b"}},
      {"a\n \t\nb\n\n", {"a", " \t", "b"}},
      {"a\nb\n\n", {"a", "b"}},
      {"a\n\r\n \n\t\n", {"a"}},
      {"\n", {}},
      {"", {}},
      {"a\n,,,,\n,,,,\n", {"a"}},
      {"a\r\n, ,\t,\r\n", {"a"}},
      {"a\n,,,,\nb", {"a", ",,,,", "b"}},
      {"\xEF\xBB\xBF" "a\nb", {"a", "b"}},
      {"\xEF\xBB\xBF" "a\n\xEF\xBB\xBF" "b", {"a", "\xEF\xBB\xBF" "b"}},
      {"\xEF\xBB\xBF" "\r\n,,,,\r\n", {}},
      {"\xEF\xBB\xBF", {}},
  };
  for (const auto& [content, lines] : cases) {
    ExperimentFolder folder;
    folder.write("lines.txt", content);
    fl::TextStream stream = fl::TextStream::openRead("lines.txt");
    std::vector<std::string> read;
    // Each line reaches the callback without its line ending, including a "\r" before "\n", and is
    // collected in order.
    readEachRow(stream, [&](const std::string& line) { read.push_back(line); });
    EXPECT_EQ(read, lines) << "content \"" << content << "\"";
  }
}

TEST(SetupFiles, ConfigurationColumnsFillTheRecordFromTheLastLine) {
  const double kNaN = std::nan("");
  // Each case gives the expected record and the state the start ends in. With the header alone,
  // the header row is the last line, so its names become the values and the width and height parse
  // as NaN. With "29,3", the comma splits the width into 29 and 3, moving each later value one
  // column right: height 3, language "16.7", checked "EN".
  const struct {
    const char* name;
    std::string content;
    std::optional<std::string> ID, nickname, age, sex, hand;
    double width, height;
    std::optional<std::string> language, checked;
    State state;
  } cases[] = {
      {"saved values keep their spaces", kConfigHeader + "P 1\tKim Lee\t30\tM\tL\t30.5\t17.25\tEN\tY", "P 1", "Kim Lee",
       "30", "M", "L", 30.5, 17.25, "EN", "Y", State::PowerScreen},
      {"header only", kConfigHeader, "ID", "Nick", "Age", "Sex", "Hand", kNaN, kNaN, "Lang", "Checked",
       State::ConfigScreen},
      {"decimal comma", kConfigHeader + "000\tAnon\t18\tF\tR\t29,3\t16.7\tEN\tY", "000", "Anon", "18", "F", "R", 29, 3,
       "16.7", "EN", State::ConfigScreen},
      {"short last line", kConfigHeader + "000\tAnon\t18\tF\tR\t29.3\t16.7\tEN", "000", "Anon", "18", "F", "R", 29.3,
       16.7, "EN", std::nullopt, State::ConfigScreen},
      {"carriage returns",
       "ID\tNick\tAge\tSex\tHand\tWtCM\tHtCM\tLang\tChecked\r\nP1\tKim\t30\tM\tL\t30\t17\tEN\tY\r\n", "P1", "Kim", "30",
       "M", "L", 30, 17, "EN", "Y", State::PowerScreen},
      {"spaces around values are no part of them",
       kConfigHeader + " P 1 \tKim Lee \t 30\tM\t R\t 30.5 \t17.25\t EN\tY  ", "P 1", "Kim Lee", "30", "M", "R", 30.5,
       17.25, "EN", "Y", State::PowerScreen},
      {"separators after the ninth value are no values", kConfigHeader + "P1\tKim\t30\tM\tL\t30\t17\tEN\tY\t, \t",
       "P1", "Kim", "30", "M", "L", 30, 17, "EN", "Y", State::PowerScreen},
      {"a value after the ninth is one", kConfigHeader + "P1\tKim\t30\tM\tL\t30\t17\tEN\tY\tx", "P1", "Kim", "30",
       "M", "L", 30, 17, "EN", "Y", State::ConfigScreen},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TaskRun run;
    // nick.dat is seeded with a different name so the last check can tell that the start rewrote
    // it from the configuration's nickname.
    run.folder.write("data/nick.dat", "nickname of an earlier start");
    Main& task = startWith(run, "data/config.cfg", c.content);
    EXPECT_EQ(task.config.ID, c.ID);
    EXPECT_EQ(task.config.nickname, c.nickname);
    EXPECT_EQ(task.config.age, c.age);
    EXPECT_EQ(task.config.sex, c.sex);
    EXPECT_EQ(task.config.hand, c.hand);
    // NaN never compares equal to itself, so a NaN expectation is checked with isnan instead of
    // ==.
    EXPECT_TRUE(std::isnan(c.width) ? std::isnan(task.config.displayWidthCM) : task.config.displayWidthCM == c.width)
        << task.config.displayWidthCM;
    EXPECT_TRUE(std::isnan(c.height) ? std::isnan(task.config.displayHeightCM)
                                     : task.config.displayHeightCM == c.height)
        << task.config.displayHeightCM;
    EXPECT_EQ(task.config.language, c.language);
    EXPECT_EQ(task.config.checked, c.checked);
    EXPECT_EQ(task.config.sessions, std::nullopt) << "no column fills it";
    EXPECT_EQ(task.config.RTCriterion, std::nullopt) << "no column fills it";
    EXPECT_EQ(task.currentState, c.state);
    // Every case sets a nickname, so dereferencing it here is defined.
    EXPECT_EQ(run.folder.read("data/nick.dat"), *c.nickname) << "rewritten at every start";
    EXPECT_EQ(run.folder.read("data/config.cfg"), c.content) << "reading leaves the file as it was";
  }
}

// A start on a full disk (a file size limit): a default file that cannot be
// written whole is left out, neither empty nor cut short, so that a later
// start writes it anew instead of reading a damaged one. Each case has the
// files before it in place, so that its own is the first write that fails.
TEST(SetupFiles, ADefaultFileIsWrittenWholeOrNotAtAll) {
  // room is the limit handed to FileSizeLimit; the present files are written before that limit is
  // created, so only writes made by run.start() are limited.
  const struct {
    const char* path;
    std::vector<std::pair<const char*, const char*>> present;
    rlim_t room;
  } cases[] = {
      {"data/config.cfg", {}, 10},
      {"data/settings.cfg", {{"data/config.cfg", "ID\n000\tAnon\t18\tF\tR\t29.3\t16.7\tEN\tY"}}, 10},
      {"data/nick.dat",
       {{"data/config.cfg", "ID\n000\tAnon\t18\tF\tR\t29.3\t16.7\tEN\tY"}, {"data/settings.cfg", "d\n3"}},
       2},
      {"data/keymap.cfg",
       {{"data/config.cfg", "ID\n000\tAnon\t18\tF\tR\t29.3\t16.7\tEN\tY"}, {"data/settings.cfg", "d\n3"}},
       5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    TaskRun run;
    for (const auto& [path, content] : c.present) run.folder.write(path, content);
    std::optional<std::string> error;
    try {
      // The limit lives only inside the try block, so the folder is read back below without it.
      FileSizeLimit full(c.room);
      run.start();
    } catch (const fl::Error& e) {
      error = e.what();
    }
    ASSERT_TRUE(error) << "the start wrote " << c.path;
    // The error must name the path followed by "File too large", the text for EFBIG, which ties
    // the failure to the write of c.path.
    EXPECT_NE(error->find(std::string(c.path) + ": File too large"), std::string::npos) << *error;
    EXPECT_FALSE(run.folder.exists(c.path)) << "left behind: \"" << run.folder.read(c.path) << "\"";
  }
}

// An empty configuration file, as an older full disk left it, holds nothing
// to correct: it is written with the defaults, and the configuration screen
// opens as on a first start, blaming no comma.
TEST(SetupFiles, AnEmptyConfigurationIsWrittenWithTheDefaults) {
  TaskRun run;
  // stderr is captured to show that reading an empty configuration prints nothing, unlike a
  // malformed one.
  testing::internal::CaptureStderr();
  Main& task = startWith(run, "data/config.cfg", "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(run.folder.read("data/config.cfg"), kConfigHeader + "000\tAnon\t18\tF\tR\t29.3\t16.7\tEN\tN");
  EXPECT_EQ(task.config.displayWidthCM, 29.3);
  EXPECT_FALSE(task.configProblem);
  EXPECT_EQ(task.currentState, State::ConfigScreen);
  // One frame lets the configuration screen draw its message; rfind with position 0 matches only
  // at the start, so this is a prefix check.
  run.host.frame();
  EXPECT_EQ(task.messageField->text().rfind("No trial files found", 0), 0u) << task.messageField->text();
}

// The duration comes from the first field of the last non-blank line: "1.5\tseconds" gives 1.5. A
// missing, non-numeric or overflowing value such as "1e999" keeps the 3 s default and names the
// file on stderr.
TEST(SetupFiles, SettingsGiveTheTimedTrialDurationFromTheLastLine) {
  const struct {
    const char* content;
    double duration;
    bool fallsBack;  // a note on stderr that the default is kept
  } cases[] = {
      {"timedResponseTrialDuration\n2.5\n", 2.5, false},
      {"timedResponseTrialDuration\n2.5", 2.5, false},
      {"timedResponseTrialDuration\r\n4.25\r\n", 4.25, false},
      {"timedResponseTrialDuration\n1.5\tseconds\n", 1.5, false},
      {"timedResponseTrialDuration", 3, true},
      {"timedResponseTrialDuration\n", 3, true},
      {"timedResponseTrialDuration\n2.5\n\n \t\n", 2.5, false},
      {"timedResponseTrialDuration\nlong", 3, true},
      {"timedResponseTrialDuration\n1e999", 3, true},
  };
  for (const auto& [content, duration, fallsBack] : cases) {
    SCOPED_TRACE(content);
    TaskRun run;
    testing::internal::CaptureStderr();
    Main& task = startWith(run, "data/settings.cfg", content);
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(task.timedResponseTrialDuration, duration);
    bool noted = errors.find("data/settings.cfg") != std::string::npos;
    EXPECT_EQ(noted, fallsBack) << errors;
    if (fallsBack) {
      EXPECT_NE(errors.find("3 s"), std::string::npos) << errors;
    }
    // This holds in the fallback cases too, so the default is never written into an existing
    // settings file.
    EXPECT_EQ(run.folder.read("data/settings.cfg"), content) << "an existing file is not rewritten";
  }
}

// A line that does not parse, such as "word" or a blank, does not count, or 0 would win. "40,2"
// and "41\t1" split at the comma and the tab, giving 40 and 41. Times of 999 and above never beat
// the starting 999, so an empty file leaves 999.
TEST(SetupFiles, PersonalBestIsTheSmallestBlockTimeBelow999) {
  const struct {
    const char* content;
    double PBTime;
  } cases[] = {
      {"35.2\nword\n\n28.75\n", 28.75},
      {"35.2\r\n28.75\r\n", 28.75},
      {"999\n1000\n2500.5", 999},
      {"998.9", 998.9},
      {"40,2\n41\t1\n", 40},
      {"", 999},
  };
  for (const auto& [content, PBTime] : cases) {
    SCOPED_TRACE(content);
    TaskRun run;
    Main& task = startWith(run, "data/bt.dat", content);
    EXPECT_EQ(task.PBTime, PBTime);
  }
}

TEST(SetupFiles, BlockTimeFileStaysOpenForAppendingAtItsEnd) {
  TaskRun run;
  // The start leaves bt.dat open at its end, so a later write appends after the existing times;
  // the flush is needed before the folder reads the file back.
  Main& task = startWith(run, "data/bt.dat", "35.2\n28.75\n");
  ASSERT_TRUE(task.blockTimeFile.isOpen());
  task.blockTimeFile.write("31.5\n");
  task.blockTimeFile.flush();
  EXPECT_EQ(run.folder.read("data/bt.dat"), "35.2\n28.75\n31.5\n");
}

// Only the first line counts. A non-numeric field becomes code 0, and a leading tab adds an empty
// first field, also 0, shifting the codes right by one. One box is built for each code.
TEST(SetupFiles, KeyMapFirstLineGivesTheButtonCodesAndTheBoxes) {
  const struct {
    const char* content;
    std::vector<int32_t> codes;
  } cases[] = {
      {"70,84,89,74", {70, 84, 89, 74}},
      {"70\t84\t89\t74\r\n", {70, 84, 89, 74}},
      {"70 \t 84\t89\t74", {70, 84, 89, 74}},
      {"70\t84\t89\t74\t65", {70, 84, 89, 74, 65}},
      {"70\tX\t89\t74", {70, 0, 89, 74}},
      {"\t70\t84\t89\t74", {0, 70, 84, 89, 74}},
      {"70\t84\t89\n65\t66\t67\t68\t69", {70, 84, 89}},
  };
  for (const auto& [content, codes] : cases) {
    SCOPED_TRACE(content);
    TaskRun run;
    Main& task = startWith(run, "data/keymap.cfg", content);
    EXPECT_EQ(buttonCodes(task), codes);
    EXPECT_EQ(boxCount(task), codes.size());
    EXPECT_EQ(run.folder.read("data/keymap.cfg"), content) << "an existing key map is not rewritten";
  }
}

// Every text file that the task reads, as editors and spreadsheets save it:
// with a UTF-8 byte-order mark, with CRLF or lone CR line ends, with rows of
// only commas at its end, or all three. Each reads as the plain file does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "Conversions.h"
#include "Main.h"
#include "fl/Error.h"
#include "fl/Keyboard.h"
#include "support/TaskHarness.h"

namespace {

const std::string kByteOrderMark = "\xEF\xBB\xBF";
const std::string kLocale = "key\tEN\npaused\tPaused\ngetReady\tGet ready\n";

std::string withCarriageReturns(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// Lines ended by a carriage return alone, as "CSV (Macintosh)" saves them.
std::string withLoneCarriageReturns(std::string text) {
  std::replace(text.begin(), text.end(), '\n', '\r');
  return text;
}

// The empty rows that a spreadsheet's export leaves after the last row.
std::string withCommaRows(const std::string& text) { return text + ",,,,\n,,,,\n"; }

const struct {
  const char* name;
  std::function<std::string(const std::string&)> encode;
} kEncodings[] = {
    {"as written", [](const std::string& text) { return text; }},
    {"byte-order mark", [](const std::string& text) { return kByteOrderMark + text; }},
    {"CRLF line ends", withCarriageReturns},
    {"lone CR line ends", withLoneCarriageReturns},
    {"rows of only commas at the end", withCommaRows},
    {"as a spreadsheet saves it",
     [](const std::string& text) { return kByteOrderMark + withCarriageReturns(withCommaRows(text)); }},
};

// The session started from the power screen: its trial table, row by row,
// or the refusal.
std::string startedSession(TaskRun& run) {
  Main& task = run.task();
  try {
    run.host.frame();
    run.host.key(fl::Keyboard::ENTER);
    run.host.key(fl::Keyboard::ENTER);
  } catch (const fl::Error& error) {
    return std::string("refused: ") + error.what();
  }
  std::string rows;
  for (int row = 1; row < task.lineNum; ++row) {
    for (const ValueArray* column : {&task.tFile.phase, &task.tFile.accAssessment, &task.tFile.stimulus,
                                     &task.tFile.targetButton, &task.tFile.onset})
      rows += cellText(column->get(row)) + " ";
    rows += "/ ";
  }
  return rows + toText(task.totalBlocks) + " block(s)";
}

// The whole seconds of the progress chart's bars.
std::string chartBars(TaskRun& run) {
  Main& task = run.task();
  task.currentState = State::MyProgress;
  run.host.frame();
  std::string seconds;
  for (size_t i = 0; i < task.barChart.length(); ++i) {
    double height = task.barChart.get(i)->graphics().commands().at(0).rect.height;
    seconds += toText(std::round(height / (0.6 * run.host.stage().stageHeight()) * 180)) + " ";
  }
  return seconds;
}

// The criterion written from data/001.dat.
std::string criterion(TaskRun& run) {
  run.task().setRTCriterion(run.task().fout, "001");
  return run.folder.read("data/RTCriterion.dat");
}

// A correct first press at `stamp` seconds, with reaction time `RT`.
std::string firstPress(const std::string& stamp, const std::string& RT) {
  return "000\t001\t1\t" + stamp + "\t1\t999\t99.9\t1\t2\t0\t2\t" + RT + "\t1\t1\t0\n";
}

}  // namespace

TEST(FileEncodings, EveryFileTheTaskReadsReadsAsThePlainFile) {
  const std::string kDataHeader =
      "Subject\tSession\tBlock\tStamp\tTrial\tDesOnset\tRecOnset\tStimulus\tTargetButton\tResponseNum\t"
      "ResponseButton\tRT\tCorrect\tTally\tCredit\t2019-05-07 09:30:05\n";
  const struct {
    const char* name;
    std::string path;
    std::string content;
    std::function<std::string(TaskRun&)> observe;
    std::string observed;
  } cases[] = {
      {"trial file ending in a rapid block", "tfiles/001.tfl",
       "1\t-\t-\t-\t-\n1\tfalse\t1\t1\t999\n1\tfalse\t2\t2\t999\n", startedSession,
       "1 - - - - / 1 false 1 1 999 / 1 false 2 2 999 / 1 block(s)"},
      {"trial file ending in a timed block", "tfiles/001.tfl",
       "1\t2\t-\t-\t-\n1\tfalse\t1\t1\t0.8\n1\tfalse\t2\t2\t0.8\n", startedSession,
       "1 2 - - - / 1 false 1 1 0.8 / 1 false 2 2 0.8 / 1 block(s)"},
      {"configuration of one value row", "data/config.cfg", "000\tAnon\t18\tF\tR\t29.3\t16.7\tEN\tY\n",
       [](TaskRun& run) {
         const Main& task = run.task();
         return toText(task.config.ID) + " " + toText(task.config.displayWidthCM) + " " + toText(task.config.checked) +
                (task.currentState == State::PowerScreen ? " power screen" : "");
       },
       "000 29.3 Y power screen"},
      {"settings", "data/settings.cfg", "2.5\n",
       [](TaskRun& run) { return toText(run.task().timedResponseTrialDuration); }, "2.5"},
      {"key map", "data/keymap.cfg", "70\t84\t89\t74\n",
       [](TaskRun& run) {
         std::string codes;
         for (int button = 1; button <= 4; ++button) codes += toText(run.task().buttonCode.get(button)) + " ";
         return codes;
       },
       "70 84 89 74 "},
      {"block times at start-up", "data/bt.dat", "28.75\n35.2\n",
       [](TaskRun& run) { return toText(run.task().PBTime); }, "28.75"},
      {"block times on the progress chart", "data/bt.dat", "28.75\n35.2\n", chartBars, "28 35 "},
      {"locale table", "locale/locale.txt", withEveryLocaleKey(kLocale),
       [](TaskRun& run) {
         const Main& task = run.task();
         return toText(task.lineNum) + " " + toText(task.locale.pausedMessage) + ", " + toText(task.locale.getReady);
       },
       "40 Paused, Get ready"},  // one past its 39 rows
      {"first session's data for the criterion", "data/001.dat",
       kDataHeader + firstPress("10", "0.9") + firstPress("300", "0.5") + firstPress("301", "0.4"), criterion, "0.45"},
  };
  for (const auto& c : cases) {
    for (const auto& encoding : kEncodings) {
      SCOPED_TRACE(std::string(c.name) + ", " + encoding.name);
      TaskRun run;
      run.folder.saveConfiguration();
      run.folder.write("locale/locale.txt", withEveryLocaleKey(kLocale));
      run.folder.write(c.path, encoding.encode(c.content));
      run.start();
      EXPECT_EQ(c.observe(run), c.observed);
    }
  }
}

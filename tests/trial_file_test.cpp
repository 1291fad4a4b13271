// The session's trial file: how parseTFile fills the trial table, and the row
// conventions the trial steps share.
#include <gtest/gtest.h>

#include "Conversions.h"
#include "Main.h"
#include "support/TaskHarness.h"

namespace {

// The five cells of a row as texts, an unset cell as "(unset)".
using Row = std::vector<std::string>;
// Shown in place of any cell that isUnset reports, so an unset cell and a cell holding empty text
// compare differently: a blank line's phase is "" while its other four cells are unset.
const char* const kUnset = "(unset)";

// Lists the cells of row `row` in the order phase, assessment, stimulus, target button, onset,
// which is the order every expected Row below uses.
Row rowAt(const TrialFile& table, int row) {
  Row cells;
  for (const ValueArray* column :
       {&table.phase, &table.accAssessment, &table.stimulus, &table.targetButton, &table.onset}) {
    // The tests also read rows that were never written (row 0 and the row past the last), and
    // every cell there is expected to be unset.
    Value cell = column->get(row);
    cells.push_back(isUnset(cell) ? kUnset : cellText(cell));
  }
  return cells;
}

// A task started on a saved configuration whose first trial file holds
// `content`; nothing has read that file yet.
Main& startWithTrialFile(TaskRun& run, const std::string& content) {
  // Only the configuration is saved here; each test calls parseTFile itself, so it can pick the
  // session and can preset totalBlocks or credit first.
  run.folder.saveConfiguration(content);
  run.folder.write("locale/locale.txt", withEveryLocaleKey("key\tEN\n"));
  return run.start();
}

}  // namespace

TEST(TrialFile, EachLineIsARowOfItsFirstFiveFields) {
  const struct {
    const char* name;
    std::string content;
    std::vector<Row> rows;
  } cases[] = {
      {"empty file", "", {}},
      {"one row without a final line end", "1\tfalse\t3\t1\t999", {{"1", "false", "3", "1", "999"}}},
      {"a final line end adds no row", "1\tfalse\t3\t1\t999\n", {{"1", "false", "3", "1", "999"}}},
      {"carriage returns",
       "1\t-\t-\t-\t-\r\n1\tfalse\t3\t1\t999\r\n",
       {{"1", "-", "-", "-", "-"}, {"1", "false", "3", "1", "999"}}},
      {"blank middle line",
       "1\t-\t-\t-\t-\n\n1\tt\t2\t2\t0.8",
       {{"1", "-", "-", "-", "-"}, {"", kUnset, kUnset, kUnset, kUnset}, {"1", "t", "2", "2", "0.8"}}},
      {"leading TAB", "\tfalse\t3\t1\t999", {{"", "false", "3", "1", "999"}}},
      {"leading comma", ",false,3,1,999", {{"", "false", "3", "1", "999"}}},
      {"comma and two TABs as one separator", "1,\t\tfalse\t3,\t\t1\t999", {{"1", "false", "3", "1", "999"}}},
      {"six or more fields", "1\tfalse\t3\t1\t999\t7\tx", {{"1", "false", "3", "1", "999"}}},
      {"trailing separator", "1\tfalse\t3\t1\t999\t", {{"1", "false", "3", "1", "999"}}},
      {"three fields", "2\ttrue\t1001", {{"2", "true", "1001", kUnset, kUnset}}},
      {"spaces around a field are no part of it", "1 \t false\t -\t1 \t 999 ", {{"1", "false", "-", "1", "999"}}},
      {"spaces inside a field stay", "1\tfalse\t1 0\t1\t0. 8", {{"1", "false", "1 0", "1", "0. 8"}}},
  };
  // Each case gets a fresh TaskRun. totalBlocks and credit are added to by parseTFile rather than
  // reset (see BlocksAreAddedTo…), so sharing a run would carry them from one case into the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TaskRun run;
    Main& task = startWithTrialFile(run, c.content);
    // The session name picks the file tfiles/<name>.tfl, as the missing-file test shows by its
    // error text.
    task.parseTFile("001");
    int rows = static_cast<int>(c.rows.size());
    // lineNum ends one past the last row written, because rows start at 1: two rows leave it at 3,
    // and the empty file leaves it at 1.
    EXPECT_EQ(task.lineNum, rows + 1);
    EXPECT_EQ(rowAt(task.tFile, 0), Row(5, kUnset)) << "row 0 is never written";
    for (int r = 1; r <= rows; ++r) EXPECT_EQ(rowAt(task.tFile, r), c.rows[r - 1]) << "row " << r;
    EXPECT_EQ(rowAt(task.tFile, rows + 1), Row(5, kUnset)) << "past the last row";
  }
}

TEST(TrialFile, TwelveLinesLeaveLineNumAt13) {
  std::string content;
  for (int i = 0; i < 12; ++i) content += (i % 4 == 0 ? "1\t-\t-\t-\t-\n" : "1\tfalse\t" + toText(i) + "\t1\t999\n");
  TaskRun run;
  Main& task = startWithTrialFile(run, content);
  task.parseTFile("001");
  EXPECT_EQ(task.lineNum, 13);
  EXPECT_EQ(task.totalBlocks, 3);
  EXPECT_TRUE(isText(task.tFile.stimulus.get(12), "11"));
}

// A separator row is one whose stimulus is "-". Its assessment cell holds the credit increment,
// and any value there other than "-" sets credit, including "0".
TEST(TrialFile, SeparatorRowsCountBlocksAndACreditIncrementSetsCredit) {
  const struct {
    const char* name;
    const char* content;
    int totalBlocks;
    bool credit;
  } cases[] = {
      {"no separator", "1\tfalse\t1\t1\t999\n1\tfalse\t2\t2\t999", 0, false},
      {"separator without credit", "1\t-\t-\t-\t-\n1\tfalse\t1\t1\t999", 1, false},
      {"credit increment 0 is a credit", "1\t0\t-\t-\t-\n1\tfalse\t1\t1\t999", 1, true},
      {"credit increment 2", "2\t2\t-\n1\tfalse\t1\t1\t0.8", 1, true},
      {"a leading space is no part of the stimulus", "1\t2\t -\t-\t-\n1\tfalse\t1\t1\t999", 1, true},
      {"a dash between TABs and commas", "-\t5,\t-\t\t\n1\tfalse\t1\t1\t999", 1, true},
      {"three blocks", "1\t-\t-\n1\tf\t1\t1\t999\n2\t-\t-\n2\tf\t2\t2\t999\n3\t-\t-\n3\tf\t3\t3\t999", 3, false},
      {"a trailing separator is a fourth block",
       "1\t-\t-\n1\tf\t1\t1\t999\n2\t-\t-\n2\tf\t2\t2\t999\n3\t1\t-\n3\tf\t3\t3\t999\n4\t-\t-", 4, true},
  };
  // The leading-space case parses " -" as "-" and counts it as a separator, while TrialRows shows
  // that isSeparatorRow rejects a cell holding " -". The trimming is therefore done while parsing,
  // not when rows are compared.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TaskRun run;
    Main& task = startWithTrialFile(run, c.content);
    task.parseTFile("001");
    EXPECT_EQ(task.totalBlocks, c.totalBlocks);
    EXPECT_EQ(task.tFile.credit, c.credit);
  }
}

TEST(TrialFile, BlocksAreAddedToAndCreditIsNeverCleared) {
  TaskRun run;
  Main& task = startWithTrialFile(run, "1\t-\t-\t-\t-\n1\tf\t1\t1\t999\n2\t-\t-\t-\t-\n2\tf\t2\t2\t999");
  // Presets before the parse: the file's two separators are added to the 2 already there, giving
  // 4, and credit stays true even though the file has no credit increment.
  task.totalBlocks = 2;
  task.tFile.credit = true;
  task.parseTFile("001");
  EXPECT_EQ(task.totalBlocks, 4);
  EXPECT_TRUE(task.tFile.credit);
}

TEST(TrialFile, AMissingTrialFileIsAnErrorNamingItsPath) {
  TaskRun run;
  Main& task = startWithTrialFile(run, "1\t-\t-\t-\t-\n");
  // parseTFile must throw fl::Error for the missing file. Reaching FAIL means it returned
  // normally, and the error text must contain the path it looked for.
  try {
    task.parseTFile("007");
    FAIL() << "a session without its trial file went on";
  } catch (const fl::Error& error) {
    EXPECT_NE(std::string(error.what()).find("tfiles/007.tfl"), std::string::npos) << error.what();
  }
}

// The assessment is read in any letter case, as spreadsheets save their
// booleans (TRUE, FALSE); every other cell is compared as exact text.
TEST(TrialRows, RowKindsFollowTheTextOfTheirCells) {
  // Each case sets only these three cells. In the expected kinds, an assessment must be exactly
  // true/t or false/f in any letter case, with no spaces. A stimulus of exactly "-" marks a
  // separator, and only an onset of exactly "999" counts as rapid ("999.0" and " 999" do not).
  const struct {
    Value accAssessment, stimulus, onset;
    bool separator, learning, unassessed, rapid;
  } cases[] = {
      {std::string("true"), std::string("1"), std::string("999"), false, true, false, true},
      {std::string("t"), std::string("2"), std::string("0.8"), false, true, false, false},
      {std::string("false"), std::string("1001"), std::string("999"), false, false, true, true},
      {std::string("f"), std::string("3"), std::string("999.0"), false, false, true, false},
      {std::string("True"), std::string("3"), std::string(" 999"), false, true, false, false},
      {std::string("F"), std::string("3"), std::string("999 "), false, false, true, false},
      {std::string("TRUE"), std::string("1"), std::string("999"), false, true, false, true},
      {std::string("T"), std::string("1"), std::string("999"), false, true, false, true},
      {std::string("FALSE"), std::string("1"), std::string("999"), false, false, true, true},
      {std::string("fAlSe"), std::string("1"), std::string("999"), false, false, true, true},
      {std::string(" true"), std::string("1"), std::string("999"), false, false, false, true},
      {std::string("tr"), std::string("1"), std::string("999"), false, false, false, true},
      {std::string("yes"), std::string("1"), std::string("999"), false, false, false, true},
      {std::string("1"), std::string("1"), std::string("999"), false, false, false, true},
      {std::string("-"), std::string("-"), std::string("-"), true, false, false, false},
      {std::string("0"), std::string("-"), Value(), true, false, false, false},
      {std::string("2"), std::string(" -"), Value(), false, false, false, false},
      {std::string("2"), std::string("--"), Value(), false, false, false, false},
      {Value(), Value(), Value(), false, false, false, false},
  };
  // Each case is written to the next row, starting at 1, so no case sees another's cells. The row
  // after the last case is never set.
  TrialFile table;
  int row = 1;
  for (const auto& c : cases) {
    table.accAssessment.set(row, c.accAssessment);
    table.stimulus.set(row, c.stimulus);
    table.onset.set(row, c.onset);
    SCOPED_TRACE(cellText(c.accAssessment) + " " + cellText(c.stimulus) + " " + cellText(c.onset));
    EXPECT_EQ(isSeparatorRow(table, row), c.separator);
    EXPECT_EQ(isLearningRow(table, row), c.learning);
    EXPECT_EQ(isUnassessedRow(table, row), c.unassessed);
    EXPECT_EQ(hasRapidResponseOnset(table, row), c.rapid);
    ++row;
  }
  // This row was never set, so all four row kinds must be false for it.
  EXPECT_FALSE(isSeparatorRow(table, row) || isLearningRow(table, row) || isUnassessedRow(table, row) ||
               hasRapidResponseOnset(table, row))
      << "a row past the end is of no kind";
}

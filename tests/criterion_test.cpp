// The reaction-time criterion: the median reaction time of the correct first
// presses in the last 200 seconds of data/001.dat, written to
// data/RTCriterion.dat.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>

#include "Main.h"
#include "fl/Error.h"
#include "fl/Keyboard.h"
#include "support/RecordedFileCalls.h"
#include "support/TaskHarness.h"

namespace {

// The data file's tab-separated header; its last column holds a stamp of the form that
// currentDateTime gives.
const char kHeader[] =
    "Subject\tSession\tBlock\tStamp\tTrial\tDesOnset\tRecOnset\tStimulus\tTargetButton\tResponseNum\t"
    "ResponseButton\tRT\tCorrect\tTally\tCredit\t2019-05-07 09:30:05\n";

// A data line of a press: its stamp, response number, reaction time and
// correctness; the other columns as a rapid-response trial writes them.
std::string press(const std::string& stamp, int responseNum, const std::string& RT, int correct = 1) {
  // The fixed columns in order are subject 000, session 001, block 1, trial 1, desired onset 999,
  // recorded onset 99.9, stimulus 1, target button 2, response button 2, tally 1 and credit 0.
  return "000\t001\t1\t" + stamp + "\t1\t999\t99.9\t1\t2\t" + std::to_string(responseNum) + "\t2\t" + RT + "\t" +
         std::to_string(correct) + "\t1\t0\n";
}

// A correct first press at `stamp` seconds.
std::string firstPress(const std::string& stamp, const std::string& RT) { return press(stamp, 0, RT); }

// A started task on a saved configuration, before any session.
struct CriterionRun {
  // run is declared before task, so it is built first; task is initialised from run.start() and
  // must not outlive run.
  TaskRun run;
  Main& task;

  CriterionRun() : task(begin(run)) {}

  static Main& begin(TaskRun& run) {
    // The configuration is saved before start so that the task starts from it.
    run.folder.saveConfiguration();
    return run.start();
  }

  // setRTCriterion as the last rest calls it; the criterion written.
  std::string criterionOf(const std::string& firstSession) {
    run.folder.write("data/001.dat", firstSession);
    // A stale criterion is written first, so the result shows the file was replaced rather than
    // left as it was.
    run.folder.write("data/RTCriterion.dat", "0.123456789 from an earlier run");
    task.setRTCriterion(task.fout, task.sessionStr);
    return run.folder.read("data/RTCriterion.dat");
  }
};

}  // namespace

// Three presses give the middle one, 0.47; with four, the middle two (0.45 and 0.47) average to
// 0.46. Presses with a nonzero response number or a correctness of 0 are skipped, so the fourth
// case keeps 0.4 and 0.6, giving 0.5; with nothing left the criterion is "0".
TEST(Criterion, IsTheMedianOfTheCorrectFirstPresses) {
  const struct {
    const char* name;
    std::string lines;
    const char* criterion;
  } cases[] = {
      {"odd count", firstPress("10.1", "0.52") + firstPress("11.2", "0.41") + firstPress("12.3", "0.47"), "0.47"},
      {"even count",
       firstPress("10.1", "0.52") + firstPress("11.2", "0.41") + firstPress("12.3", "0.47") +
           firstPress("13.4", "0.45"),
       "0.46"},
      {"one press", firstPress("10.1", "0.5"), "0.5"},
      {"later and incorrect presses do not count",
       firstPress("10.1", "0.4") + press("10.9", 1, "0.1") + press("11.5", 0, "0.2", 0) + press("12.2", 2, "0.3") +
           firstPress("13.0", "0.6"),
       "0.5"},
      {"no press counts", press("10.9", 1, "0.1") + press("11.5", 0, "0.2", 0), "0"},
      {"no press at all", "", "0"},
  };
  for (const auto& [name, lines, criterion] : cases) {
    SCOPED_TRACE(name);
    CriterionRun run;
    EXPECT_EQ(run.criterionOf(kHeader + lines), criterion);
  }
}

// Only the leading stamps are removed: 5.0 follows 12.3, so it stays. In the second case the "-"
// stamp ends the removal at once, so "1" is kept even though it lies over 200 s before 300, and
// the median of 0.1, 0.2 and 0.3 is 0.2.
TEST(Criterion, CountsOnlyPressesFromTheLast200Seconds) {
  const struct {
    const char* name;
    std::string lines;
    const char* criterion;
  } cases[] = {
      // Last stamp 212.7 keeps stamps from 12 s: 0.9, 0.8 and 0.3 remain.
      {"leading presses before 12 s go",
       firstPress("5.5", "0.1") + firstPress("11.9", "0.1") + firstPress("12.3", "0.9") + firstPress("5.0", "0.8") +
           firstPress("212.7", "0.3"),
       "0.8"},
      {"a stamp without a number stops the removal",
       firstPress("-", "0.1") + firstPress("1", "0.2") + firstPress("300", "0.3"), "0.2"},
  };
  for (const auto& [name, lines, criterion] : cases) {
    SCOPED_TRACE(name);
    CriterionRun run;
    EXPECT_EQ(run.criterionOf(kHeader + lines), criterion);
  }
}

// With no data/001.dat the call throws, and no criterion file is created.
TEST(Criterion, MissingFirstSessionFileIsAnError) {
  CriterionRun run;
  EXPECT_THROW(run.task.setRTCriterion(run.task.fout, run.task.sessionStr), fl::Error);
  EXPECT_FALSE(run.run.folder.exists("data/RTCriterion.dat"));
}

// The criterion replaces the one written before whole or not at all: a disk
// that fails while it is written leaves the earlier one as it was.
TEST(Criterion, ACriterionThatCannotBeWrittenLeavesTheEarlierOneWhole) {
  // Each failure is injected into one file call on the temporary ".new" file: the write runs out
  // of space, or the sync reports an I/O error.
  const RecordedFileCalls::Failure failures[] = {
      {.call = "write data/RTCriterion.dat.new", .error = ENOSPC},
      {.call = "sync data/RTCriterion.dat.new", .error = EIO},
  };
  for (const auto& failure : failures) {
    SCOPED_TRACE(failure.call);
    CriterionRun run;
    // A fresh record for each case, so exactly one failure applies per run.
    RecordedFileCalls calls;
    calls.failure = failure;
    EXPECT_THROW(run.criterionOf(kHeader + firstPress("10.1", "0.5")), fl::Error);
    EXPECT_EQ(run.run.folder.read("data/RTCriterion.dat"), "0.123456789 from an earlier run");
    // The temporary file is removed after the failure, not left next to the criterion.
    EXPECT_FALSE(run.run.folder.exists("data/RTCriterion.dat.new"));
  }
}

// Block 3 of 3 makes this rest the last one, so the space key runs the criterion and moves on to
// MyProgress. The result 0.5 comes from data/001.dat; the 0.9 in data/004.dat is ignored.
TEST(Criterion, LastRestOfSessionFourStillReadsTheFirstSessionsFile) {
  CriterionRun run;
  Main& task = run.task;
  run.run.folder.write("data/001.dat", kHeader + firstPress("10.1", "0.5"));
  run.run.folder.write("data/004.dat", kHeader + firstPress("10.1", "0.9"));
  task.config.RTCriterion = "4";
  task.session = 4;
  task.sessionStr = "004";
  task.totalBlocks = 3;
  task.block = 3;
  task.currentState = State::Rest;
  run.run.host.key(fl::Keyboard::SPACE);
  EXPECT_EQ(task.currentState, State::MyProgress);
  EXPECT_EQ(run.run.folder.read("data/RTCriterion.dat"), "0.5");
}

// median sorts the vector in place. Whatever the starting order, NaN ends up first and the other
// three follow in ascending order, so the middle pair is 0.4 and 0.5, giving 0.45.
TEST(Criterion, ReactionTimeThatIsNoNumberSortsFirstWhateverTheOrder) {
  CriterionRun run;
  const double values[] = {std::numeric_limits<double>::quiet_NaN(), 0.4, 0.5, 0.7};
  int order[] = {0, 1, 2, 3};
  // The order starts sorted, so next_permutation visits all 24 arrangements before it returns
  // false.
  do {
    std::vector<double> arranged;
    for (int index : order) arranged.push_back(values[index]);
    EXPECT_DOUBLE_EQ(run.task.median(arranged), 0.45);
    EXPECT_TRUE(std::isnan(arranged[0]));
    EXPECT_EQ(std::vector<double>(arranged.begin() + 1, arranged.end()), (std::vector<double>{0.4, 0.5, 0.7}));
  } while (std::next_permutation(std::begin(order), std::end(order)));
}

// The "NaN" reaction time is kept and sorts first, as median's test shows, so the four values
// again give 0.45.
TEST(Criterion, DataLineWhoseReactionTimeIsNoNumberCountsFirstInTheOrder) {
  CriterionRun run;
  EXPECT_EQ(run.criterionOf(kHeader + firstPress("10.1", "0.5") + firstPress("10.9", "NaN") +
                            firstPress("11.5", "0.4") + firstPress("12.2", "0.7")),
            "0.45");
}

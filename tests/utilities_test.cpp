// The task's small operations: three-decimal rounding, seconds to
// milliseconds, the accuracy-window total, the constrained shuffle and the
// median.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <set>

#include "Main.h"
#include "ShuffleRandom.h"
#include "support/TaskHarness.h"

namespace {

// The shuffle's seed: QELT_SHUFFLE_SEED replays a failing case, which
// reports the seed it ran with.
uint32_t shuffleSeed() {
  const char* given = std::getenv("QELT_SHUFFLE_SEED");
  return given ? static_cast<uint32_t>(std::strtoul(given, nullptr, 10)) : std::random_device{}();
}

// A task started on a saved configuration; these operations read none of its
// fields.
class Utilities : public testing::Test {
 protected:
  Utilities()
      : task(start(run)),
        seed(shuffleSeed()),
        seedTrace(__FILE__, __LINE__, "QELT_SHUFFLE_SEED=" + std::to_string(seed)) {
    shuffleRandom().seed(seed);
  }
  static Main& start(TaskRun& run) {
    run.folder.saveConfiguration();
    run.folder.write("locale/locale.txt", withEveryLocaleKey("key\tEN\n"));
    return run.start();
  }

  TaskRun run;
  Main& task;
  uint32_t seed;
  testing::ScopedTrace seedTrace;
};

// Why an order of randomArray is not acceptable, or "" when it is: equal
// items at either end, three equal items in a row, or a window of seven items
// starting at 0 .. n - 9 with fewer than four different values.
std::string orderFault(const std::vector<int32_t>& b) {
  size_t n = b.size();
  if (b[0] == b[1]) return "equal first pair";
  if (b[n - 2] == b[n - 1]) return "equal last pair";
  for (size_t j = 0; j + 2 < n; ++j)
    if (b[j] == b[j + 1] && b[j + 1] == b[j + 2]) return "three in a row at " + std::to_string(j);
  for (size_t k = 0; k + 9 <= n; ++k)
    if (std::set<int32_t>(b.begin() + k, b.begin() + k + 7).size() < 4)
      return "window at " + std::to_string(k) + " has fewer than four values";
  return "";
}

std::string listed(const std::vector<int32_t>& items) {
  std::string text;
  for (int32_t item : items) text += std::to_string(item) + " ";
  return text;
}

}  // namespace

TEST_F(Utilities, RoundFloatRoundsHalfUpToThreeDecimals) {
  const struct {
    double value;
    double expected;
  } cases[] = {
      {0.0005, 0.001},   {-0.0005, 0},     {74.99999, 75}, {12.3456789, 12.346}, {2.0625, 2.063},
      {-2.0625, -2.062}, {1.23449, 1.234}, {7.5, 7.5},     {0.1, 0.1},           {28.7504, 28.75},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(task.roundFloat(value), expected) << "for " << value;
}

TEST_F(Utilities, SecondsToMillisecondsRoundsHalfUpToWholeMilliseconds) {
  const struct {
    double seconds;
    double milliseconds;
  } cases[] = {{0.3, 300}, {1.2345, 1235}, {0.0625, 63}, {-0.0625, -62}, {0, 0}, {12.0004, 12000}};
  for (const auto& [seconds, milliseconds] : cases)
    EXPECT_EQ(task.secondsToMilliseconds(seconds), milliseconds) << "for " << seconds;
}

TEST_F(Utilities, AccuracyArraySumTotalsAllTwentyCells) {
  AccuracyWindow allOnes(4, std::vector<int32_t>(5, 1));
  AccuracyWindow oneMiss = allOnes;
  oneMiss[2][4] = 0;
  AccuracyWindow mixed{{1, 0, 1, 0, 1}, {0, 0, 0, 0, 0}, {1, 1, 1, 1, 1}, {0, 1, 0, 1, 0}};
  EXPECT_EQ(task.accuracyArraySum(allOnes), 20);
  EXPECT_EQ(task.accuracyArraySum(AccuracyWindow(4, std::vector<int32_t>(5, 0))), 0);
  EXPECT_EQ(task.accuracyArraySum(oneMiss), 19);
  EXPECT_EQ(task.accuracyArraySum(mixed), 10);
}

TEST_F(Utilities, RandomArrayReturnsAnAcceptableReorderingAndLeavesItsArgument) {
  const std::vector<std::vector<int32_t>> inputs = {
      {5, 7},
      {1, 2, 3},
      {1, 1, 2, 2},
      {1, 2, 3, 4, 5, 6, 7, 8},
      {1, 1, 1, 2, 2, 2, 3, 3},  // n < 9: no window, so three values suffice
      {1, 1, 1, 2, 2, 2, 3, 3, 4},
      {1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4},
      {11, 12, 13, 14, 1001, 1002, 1003, 1004, 11, 12, 13, 14, 1001, 1002, 1003, 1004},
  };
  for (const auto& input : inputs) {
    SCOPED_TRACE(listed(input));
    std::vector<int32_t> sortedInput = input;
    std::sort(sortedInput.begin(), sortedInput.end());
    for (int run = 0; run < 300; ++run) {
      const std::vector<int32_t> argument = input;
      std::vector<int32_t> result = task.randomArray(argument);
      ASSERT_EQ(argument, input) << "the argument is left as it was";
      ASSERT_EQ(orderFault(result), "") << listed(result);
      std::sort(result.begin(), result.end());
      ASSERT_EQ(result, sortedInput) << "the same items";
    }
  }
}

TEST_F(Utilities, RandomArrayGivesEitherOrderOfTwoItems) {
  std::set<std::vector<int32_t>> seen;
  for (int run = 0; run < 200; ++run) seen.insert(task.randomArray({5, 7}));
  EXPECT_EQ(seen, (std::set<std::vector<int32_t>>{{5, 7}, {7, 5}}));
}

// The tests forbid no more than they say: equal neighbours inside the order,
// and a second window of nine items with only three values, both occur.
TEST_F(Utilities, RandomArrayAllowsEqualNeighboursInsideAndTestsOnlyTheWindowsFromZeroToNMinusNine) {
  bool innerPair = false;
  for (int run = 0; run < 500 && !innerPair; ++run) {
    auto result = task.randomArray({1, 1, 2, 3, 4, 5});
    for (size_t j = 1; j + 2 < result.size(); ++j) innerPair = innerPair || result[j] == result[j + 1];
  }
  EXPECT_TRUE(innerPair) << "no order had equal neighbours away from the ends";

  bool narrowLastSeven = false;
  for (int run = 0; run < 500 && !narrowLastSeven; ++run) {
    auto result = task.randomArray({1, 1, 1, 2, 2, 2, 3, 3, 4});
    narrowLastSeven = std::set<int32_t>(result.begin() + 2, result.end()).size() < 4;
  }
  EXPECT_TRUE(narrowLastSeven) << "items 2 to 8 of nine are in no window";
}

TEST_F(Utilities, RandomArrayRepeatsItsOrdersFromTheSameSeed) {
  const std::vector<int32_t> items{1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4};
  std::vector<std::vector<int32_t>> first;
  for (int run = 0; run < 20; ++run) first.push_back(task.randomArray(items));
  shuffleRandom().seed(seed);
  for (int run = 0; run < 20; ++run) EXPECT_EQ(task.randomArray(items), first[run]) << "order " << run;
}

TEST_F(Utilities, RandomArrayRefusesInputsWithoutAnAcceptableOrder) {
  const std::vector<std::vector<int32_t>> inputs = {
      {},
      {7},
      {3, 3},
      {4, 4, 4, 4, 4},
      {1, 1, 1, 2},                 // three equal values among four
      {1, 1, 1, 1, 1, 1, 2, 2},     // too many of one value for the end pairs and runs
      {5, 5, 5, 5, 5, 5, 5, 1, 2, 3, 4, 5, 5, 5, 5, 5, 5, 5},
      {1, 2, 3, 1, 2, 3, 1, 2, 3},  // nine items, three values: every window fails
  };
  for (const auto& input : inputs) EXPECT_THROW(task.randomArray(input), fl::Error) << listed(input);
}

TEST_F(Utilities, MedianIsTheMiddleValueOrTheMeanOfTheTwoMiddleValues) {
  const struct {
    std::vector<double> values;
    double median;
  } cases[] = {
      {{0.52, 0.41, 0.47}, 0.47}, {{0.52, 0.41, 0.47, 0.45}, 0.46}, {{0.5}, 0.5}, {{}, 0},
      {{2, 2, 1, 3}, 2},          {{-1, -3, 5, 0, 9}, 0},
  };
  for (auto [values, median] : cases) EXPECT_DOUBLE_EQ(task.median(values), median);
}

TEST_F(Utilities, MedianSortsItsArgumentInPlace) {
  std::vector<double> values{0.52, 0.41, 0.47, 0.45};
  task.median(values);
  EXPECT_EQ(values, (std::vector<double>{0.41, 0.45, 0.47, 0.52}));
}

// Small operations of the task: rounding, the accuracy-window total and the
// constrained shuffle.
#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "Conversions.h"
#include "Main.h"
#include "ShuffleRandom.h"

namespace {

// Passes of randomArray before it gives up on an input.
constexpr int kMaxShufflePasses = 100000;

// An order fails when the first or last two items are equal, when an item
// occurs three times in a row, or when a window of seven items starting at
// 0 .. n - 9 holds fewer than four distinct values.
bool isValidOrder(const std::vector<int32_t>& b) {
  size_t n = b.size();
  bool valid = b[0] != b[1] && b[n - 2] != b[n - 1];
  for (size_t j = 0; j + 2 < n; ++j)
    if (b[j] == b[j + 1] && b[j] == b[j + 2]) valid = false;
  for (size_t k = 0; n >= 9 && k <= n - 9; ++k)
    if (std::set<int32_t>(b.begin() + k, b.begin() + k + 7).size() < 4) valid = false;
  return valid;
}

// False where no order can pass: fewer than two different values, fewer than
// four with nine items or more, or one value so frequent that the others
// cannot keep it to runs of two with different items at both ends.
bool mayHaveValidOrder(const std::vector<int32_t>& items) {
  std::map<int32_t, size_t> counts;
  for (int32_t item : items) ++counts[item];
  size_t mostFrequent = 0;
  for (const auto& [value, count] : counts) mostFrequent = std::max(mostFrequent, count);
  size_t others = items.size() - mostFrequent;
  if (counts.size() < 2 || (items.size() >= 9 && counts.size() < 4)) return false;
  return mostFrequent <= 2 * others;
}

}  // namespace

std::mt19937& shuffleRandom() {
  static std::mt19937 random{std::random_device{}()};
  return random;
}

// Rounds half up to three decimals, through a 32-bit Int.
double Main::roundFloat(double x) { return toInteger(roundHalfUp(x * 1000)) / 1000.0; }

double Main::secondsToMilliseconds(double x) { return toInteger(roundHalfUp(x * 1000)); }

int32_t Main::accuracyArraySum(const AccuracyWindow& window) {
  int32_t total = 0;
  for (size_t row = 0; row < 4; ++row)
    for (size_t cell = 0; cell < 5; ++cell)
      if (row < window.size() && cell < window[row].size()) total = addInt(total, window[row][cell]);
  return total;
}

// A shuffled copy of `items` that passes isValidOrder; each pass shuffles the
// previous pass's order again. Refuses inputs that no order can pass.
std::vector<int32_t> Main::randomArray(const std::vector<int32_t>& items) {
  size_t n = items.size();
  if (n < 2) throw fl::Error("randomArray needs at least two items, got " + toText(static_cast<int32_t>(n)));
  if (!mayHaveValidOrder(items))
    throw fl::Error("randomArray: no order of these items can pass its tests (too few different values)");
  std::mt19937& random = shuffleRandom();
  std::uniform_real_distribution<double> uniform(0, 1);
  std::vector<int32_t> b = items;
  for (int pass = 0; pass < kMaxShufflePasses; ++pass) {
    for (size_t i = 0; i < n; ++i) std::swap(b[i], b[std::min(n - 1, static_cast<size_t>(uniform(random) * n))]);
    if (isValidOrder(b)) return b;
  }
  throw fl::Error("randomArray found no valid order in " + toText(kMaxShufflePasses) + " passes");
}

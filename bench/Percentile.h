#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

// The nearest-rank percentile of `values` (0 for none); `fraction` 0.5 is the
// median, 1 the largest.
inline double percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  size_t rank = static_cast<size_t>(std::ceil(fraction * values.size()));
  return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

// The reaction-time criterion: the median reaction time of the correct first
// presses in the last 200 seconds of the first session's data file.
#include <algorithm>
#include <cmath>

#include "Conversions.h"
#include "Main.h"
#include "TextFiles.h"
#include "fl/FileSystem.h"

namespace {

struct CriterionRow {
  std::optional<int32_t> stamp;
  std::optional<int32_t> responseNumber;
  double RT;
  std::optional<int32_t> correct;
};

}  // namespace

// Neither argument is read: the criterion always comes from data/001.dat.
void Main::setRTCriterion(fl::TextStream&, const std::string&) {
  fl::TextStream dataFile = fl::TextStream::openRead("data/001.dat");
  std::vector<CriterionRow> rows;
  int line = 0;
  readEachRow(dataFile, [&](const std::string& text) {
    if (line++ == 0) return;  // the header
    auto fields = splitFields(text);
    rows.push_back({parseInteger(fieldAt(fields, 3)), parseInteger(fieldAt(fields, 9)),
                    parseNumber(fieldAt(fields, 11)), parseInteger(fieldAt(fields, 12))});
  });
  // With no press in the file there is no last stamp: the criterion is 0.
  int64_t last = rows.empty() ? 0 : rows.back().stamp.value_or(0);
  size_t first = 0;
  while (first < rows.size() && rows[first].stamp && *rows[first].stamp < last - 200) ++first;
  std::vector<double> values;
  for (size_t i = first; i < rows.size(); ++i)
    if (rows[i].responseNumber == 0 && rows[i].correct == 1) values.push_back(rows[i].RT);
  fl::FileSystem::writeFile("data/RTCriterion.dat", toText(median(values)));
}

// Sorts `values` in place; the mean of the two middle values when their
// number is even, 0 when there are none.
double Main::median(std::vector<double>& values) {
  // Ascending, with values that are no number (a reaction time that did not
  // read as one) first: a consistent order, so that the sort is well defined.
  auto before = [](double a, double b) { return std::isnan(a) ? !std::isnan(b) : a < b; };
  std::stable_sort(values.begin(), values.end(), before);
  size_t n = values.size();
  auto at = [&](int32_t index) { return index >= 0 && static_cast<size_t>(index) < n ? values[index] : 0.0; };
  if (n % 2 == 1) return at(toInteger(n / 2.0 - 1 + 0.5));
  return (at(toInteger(n / 2.0 - 1)) + at(toInteger(n / 2.0))) / 2;
}

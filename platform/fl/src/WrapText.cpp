#include "fl/WrapText.h"

#include <algorithm>

#include "fl/TextMeasure.h"
#include "fl/Utf8.h"

namespace fl {

namespace {

// The end of the longest start of the word from `begin` up to `end` that
// fits, one character at least.
size_t fittingEnd(std::string_view text, size_t begin, size_t end, const SpanFits& fits) {
  size_t fitting = nextBoundary(text, begin);
  for (size_t longer = nextBoundary(text, fitting); longer > fitting && longer <= end && fits(begin, longer);
       longer = nextBoundary(text, longer))
    fitting = longer;
  return fitting;
}

}  // namespace

std::vector<TextSpan> wrapLine(std::string_view text, TextSpan line, const SpanFits& fits) {
  return wrapLine(text, line, [&](size_t, size_t begin, size_t end) { return fits(begin, end); });
}

std::vector<TextSpan> wrapLine(std::string_view text, TextSpan line, const IndexedSpanFits& indexedFits) {
  std::vector<TextSpan> lines;
  // Whether a piece fits on the line that is being filled, the next in `lines`.
  auto fits = [&](size_t begin, size_t end) { return indexedFits(lines.size(), begin, end); };
  size_t lineBegin = line.begin;  // where the last line so far starts
  for (size_t begin = line.begin; begin <= line.end;) {
    size_t end = std::min(text.find(' ', begin), line.end);  // the word's
    if (begin == line.begin || !fits(lineBegin, end)) {
      if (begin > line.begin) lines.push_back({lineBegin, begin - 1});
      lineBegin = begin;
      while (characterCount(text.substr(lineBegin, end - lineBegin)) > 1 && !fits(lineBegin, end)) {
        size_t cut = fittingEnd(text, lineBegin, end, fits);
        lines.push_back({lineBegin, cut});
        lineBegin = cut;
      }
    }
    begin = end + 1;
  }
  lines.push_back({lineBegin, line.end});
  return lines;
}

std::string wrapText(std::string_view text, const LineFits& fits) {
  return wrapText(text, [&](size_t, size_t begin, size_t end) { return fits(text.substr(begin, end - begin)); });
}

std::string wrapText(std::string_view text, const IndexedSpanFits& fits) {
  std::string wrapped;
  size_t lines = 0;  // so far
  for (size_t begin = 0; begin <= text.size();) {
    size_t end = std::min(text.find('\n', begin), text.size());
    size_t first = lines;
    auto pieceFits = [&](size_t index, size_t from, size_t to) { return fits(first + index, from, to); };
    for (const TextSpan& piece : wrapLine(text, {begin, end}, pieceFits)) {
      if (piece.begin > 0) wrapped += '\n';  // every line but the first follows a break
      wrapped.append(text.substr(piece.begin, piece.end - piece.begin));
      ++lines;
    }
    begin = end + 1;
  }
  return wrapped;
}

std::string wrapText(std::string_view text, size_t lineLength) {
  lineLength = std::max<size_t>(lineLength, 1);
  return wrapText(text, [lineLength](std::string_view line) { return characterCount(line) <= lineLength; });
}

std::string wrapText(std::string_view text, const TextFormat& format, double lineWidth) {
  TextMeasure& measure = TextMeasure::current();
  return wrapText(text, [&](std::string_view line) { return measure.width(std::string(line), format) <= lineWidth; });
}

}  // namespace fl

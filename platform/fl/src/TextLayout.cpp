#include "fl/TextLayout.h"

#include <algorithm>
#include <string>
#include <utility>

#include "fl/TextField.h"
#include "fl/TextMeasure.h"
#include "fl/Utf8.h"
#include "fl/WrapText.h"

namespace fl {

namespace {

// The end of the line that starts at `begin`, and the start of the next one
// (npos after the last). The text ends at `textEnd`.
std::pair<size_t, size_t> lineEnd(const std::string& text, size_t begin, size_t textEnd) {
  size_t end = text.find_first_of("\r\n", begin);
  if (end >= textEnd) return {textEnd, std::string::npos};
  bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
  return {end, end + (crlf ? 2 : 1)};
}

}  // namespace

TextLayout::TextLayout(const TextField& field, TextMeasure& measure) : field_(field), measure_(measure) {
  const std::string& text = field.text();
  size_t textEnd = std::min(text.find('\0'), text.size());
  double top = kGutter;
  // Summed as the lines are, so that a text that does not wrap has its own
  // lines' height to the last bit.
  double ownTop = kGutter;
  for (size_t begin = 0; begin != std::string::npos;) {
    auto [end, next] = lineEnd(text, begin, textEnd);
    double ownHeight = 0;  // an own line is as high as the highest of its pieces
    for (const TextSpan& piece : wrapped({begin, end})) {
      Line line = layOutLine(piece.begin, piece.end, top);
      top += line.height;
      ownHeight = std::max(ownHeight, line.height);
      if (line.top < field.height()) lines_.push_back(std::move(line));
    }
    ownTop += ownHeight;
    begin = next;
  }
  textHeight_ = top - kGutter;
  ownLinesHeight_ = ownTop - kGutter;
  scrollH_ = fittedScroll(field.scrollH());
  for (auto& line : lines_) {
    line.left -= scrollH_;
    for (auto& run : line.runs) run.left -= scrollH_;
  }
}

// The lines that `line` takes: itself, or with word wrap the lines that fit
// within the gutters.
std::vector<TextSpan> TextLayout::wrapped(TextSpan line) const {
  if (!field_.wordWrap()) return {line};
  double room = field_.width() - 2 * kGutter;
  auto fits = [&](size_t begin, size_t end) { return layOutLine(begin, end, 0).width <= room; };
  return wrapLine(field_.text(), line, fits);
}

// Splits the line into runs of equal format and measures them.
TextLayout::Line TextLayout::layOutLine(size_t begin, size_t end, double top) const {
  const std::string& text = field_.text();
  Line line{begin, end, {}, 0, top, 0, 0};
  for (size_t runBegin = begin; runBegin < end;) {
    TextFormat format = field_.formatAt(runBegin);
    size_t runEnd = runBegin + 1;
    while (runEnd < end && field_.formatAt(runEnd) == format) ++runEnd;
    double width = measure_.width(text.substr(runBegin, runEnd - runBegin), format);
    line.height = std::max(line.height, measure_.lineHeight(format));
    line.runs.push_back({runBegin, runEnd, std::move(format), line.width, width});
    line.width += width;
    runBegin = runEnd;
  }
  TextFormat lineFormat = begin < end ? field_.formatAt(begin) : field_.defaultTextFormat();
  if (line.runs.empty()) line.height = measure_.lineHeight(lineFormat);
  switch (lineFormat.align.value_or(TextFormatAlign::LEFT)) {
    case TextFormatAlign::LEFT: line.left = kGutter; break;
    case TextFormatAlign::CENTER: line.left = kGutter + (field_.width() - 2 * kGutter - line.width) / 2; break;
    case TextFormatAlign::RIGHT: line.left = field_.width() - kGutter - line.width; break;
  }
  for (auto& run : line.runs) run.left += line.left;
  return line;
}

// `scroll`, for an input field moved as little as it takes to show the
// caret, then kept within the lines' reach; 0 while every line fits, and in a
// field too narrow to show anything.
double TextLayout::fittedScroll(double scroll) const {
  double visibleLeft = kGutter;
  double visibleRight = field_.width() - kGutter;
  if (lines_.empty() || visibleRight <= visibleLeft) return 0;
  double reachLeft = lines_.front().left;
  double reachRight = reachLeft + lines_.front().width;
  for (const auto& line : lines_) {
    reachLeft = std::min(reachLeft, line.left);
    reachRight = std::max(reachRight, line.left + line.width);
  }
  if (reachRight - reachLeft <= visibleRight - visibleLeft) return 0;
  if (field_.type() == TextFieldType::INPUT)
    if (const Line* line = lineOf(field_.caret())) {
      double caret = xOf(*line, field_.caret());
      scroll = std::clamp(scroll, caret - visibleRight, caret - visibleLeft);
    }
  return std::clamp(scroll, reachLeft - visibleLeft, reachRight - visibleRight);
}

const TextLayout::Line* TextLayout::lineOf(size_t offset) const {
  for (const auto& line : lines_)
    if (offset >= line.begin && offset <= line.end) return &line;
  return nullptr;
}

double TextLayout::xOf(const Line& line, size_t offset) const {
  for (const auto& run : line.runs)
    if (offset < run.end)
      return run.left +
             (offset > run.begin ? measure_.width(field_.text().substr(run.begin, offset - run.begin), run.format) : 0);
  return line.left + line.width;
}

std::optional<TextLayout::Caret> TextLayout::caretAt(size_t offset) const {
  const Line* line = lineOf(offset);
  if (!line) return std::nullopt;
  return Caret{xOf(*line, offset), line->top, line->height};
}

size_t TextLayout::offsetAt(double x, double y) const {
  if (lines_.empty()) return 0;
  auto line = std::find_if(lines_.begin(), lines_.end() - 1, [y](const Line& line) { return y < line.top + line.height; });
  size_t at = line->begin;
  for (double left = xOf(*line, at); at < line->end;) {
    size_t next = nextBoundary(field_.text(), at);
    double right = xOf(*line, next);
    if (x < (left + right) / 2) return at;
    at = next;
    left = right;
  }
  return at;
}

}  // namespace fl

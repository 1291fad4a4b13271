#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "fl/TextFormat.h"
#include "fl/WrapText.h"

namespace fl {

class TextField;
class TextMeasure;

// Where a text field's text lies, in the field's own pixels. Line feeds
// break lines, and so does a field's word wrap where a line would be wider
// than the field within its gutters (wrapLine); a NUL character ends the
// text. Each line is aligned by the format of its first character (an empty
// line by the default format) within a 2-pixel gutter, the first at the
// top. Lines that start below the field
// are left out. Lines scroll sideways by the field's scrollH, and an input
// field's lines further, as little as it takes, to show the caret; no line
// scrolls while all fit in the field, and never past the lines' ends. The
// renderer draws by this layout and a click is placed by it, so both agree.
// A layout holds on to its field, and stays valid while the field is
// unchanged.
class TextLayout {
 public:
  static constexpr double kGutter = 2;

  // Equally formatted text of a line, from byte offset `begin` up to `end`.
  struct Run {
    size_t begin;
    size_t end;
    TextFormat format;
    double left;
    double width;
  };
  struct Line {
    size_t begin;
    size_t end;  // where its line break (a line feed, or the space that wraps) or the text's end is
    std::vector<Run> runs;
    double left;
    double top;
    double width;
    double height;
  };
  // The caret's place: a line-high bar at x.
  struct Caret {
    double x;
    double top;
    double height;
  };

  TextLayout(const TextField& field, TextMeasure& measure);

  const std::vector<Line>& lines() const { return lines_; }
  // The height of all of the text's lines, those below the field included.
  double textHeight() const { return textHeight_; }
  // The height of the text's own lines, those of its line breaks, as they
  // would be without word wrap.
  double ownLinesHeight() const { return ownLinesHeight_; }
  // How far the lines are scrolled to the left, in pixels.
  double scrollH() const { return scrollH_; }
  // The caret at byte offset `offset`; nothing when its line is left out.
  std::optional<Caret> caretAt(size_t offset) const;
  // The character boundary nearest to the point (x, y): the line is the one
  // at y (the first or last beyond them), and the boundary the one before the
  // first character whose middle lies right of x.
  size_t offsetAt(double x, double y) const;

 private:
  std::vector<TextSpan> wrapped(TextSpan line) const;
  Line layOutLine(size_t begin, size_t end, double top) const;
  const Line* lineOf(size_t offset) const;
  double xOf(const Line& line, size_t offset) const;
  double fittedScroll(double scroll) const;

  const TextField& field_;
  TextMeasure& measure_;
  std::vector<Line> lines_;
  double textHeight_ = 0;
  double ownLinesHeight_ = 0;
  double scrollH_ = 0;
};

}  // namespace fl

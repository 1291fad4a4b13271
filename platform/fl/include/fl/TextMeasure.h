#pragma once

#include <string>

#include "fl/TextFormat.h"

namespace fl {

// How large text is drawn. The host measures with the fonts that it draws
// with, so that a click in a text field, its caret and its drawing agree
// (see TextLayout).
class TextMeasure {
 public:
  virtual ~TextMeasure() = default;

  // The measure in use: the current host's (Host::setCurrent sets it).
  static TextMeasure& current();
  static void setCurrent(TextMeasure* measure);

  // The width in pixels of `text` (UTF-8, no line break) drawn in `format`.
  virtual double width(const std::string& text, const TextFormat& format) = 0;
  // The height in pixels of a line of text in `format`.
  virtual double lineHeight(const TextFormat& format) = 0;
};

}  // namespace fl

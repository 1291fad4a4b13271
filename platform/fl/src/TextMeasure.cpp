/*
 * Holds one process-wide text measure; current() throws until setCurrent gives it a non-null one.
 */
#include "fl/TextMeasure.h"

#include "fl/Error.h"

namespace fl {

namespace {
TextMeasure* currentMeasure = nullptr;
}

TextMeasure& TextMeasure::current() {
  if (!currentMeasure) throw Error("no text measure is set up to lay out text");
  return *currentMeasure;
}

void TextMeasure::setCurrent(TextMeasure* measure) { currentMeasure = measure; }

}  // namespace fl

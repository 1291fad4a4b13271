// Display steps that several screens share: highlights, response boxes and
// texts.
#include <algorithm>

#include "Conversions.h"
#include "Main.h"
#include "Messages.h"
#include "ScreenLayout.h"
#include "fl/Sprite.h"
#include "fl/Stage.h"
#include "fl/TextLayout.h"
#include "fl/TextMeasure.h"

void Main::takeOff(const std::shared_ptr<fl::DisplayObject>& object) {
  if (object && contains(object)) removeChild(object);
}

int32_t Main::responseBoxX(int button) const {
  return toInteger(responseBoxColumn(button, config.scaleWt, theStage().stageWidth()).start);
}

void Main::drawHighlight(int button, uint32_t color) {
  boxX = responseBoxX(button);
  auto highlight = std::make_shared<fl::Sprite>();
  highlight->graphics().beginFill(color, 1);
  highlight->graphics().drawRect(boxX, boxY, boxWidth, boxHeight);
  boxPressed.set(button, highlight);
  addChild(highlight);
}

void Main::takeOffHighlights() {
  for (size_t button = 0; button < boxPressed.length(); ++button) takeOff(boxPressed.get(button));
}

void Main::takeOffResponseBoxes() {
  if (!contains(box.get(1))) return;
  for (int button = 1; button <= kResponseButtons; ++button) takeOff(box.get(button));
}

void Main::resetAccuracyWindow() { accuracyArray = emptyAccuracyWindow(); }

void Main::showRowPicture() {
  if (!contains(svgStimulus)) svgStimulus = showSVG(cellInteger(tFile.stimulus.get(trialFileLine)), svgStimulus);
  addChild(svgStimulus);
}

fl::TextFormat Main::boldArial(double size, uint32_t color, fl::TextFormatAlign align) {
  fl::TextFormat format("assets/arial.ttf", size, color, true);
  format.align = align;
  return format;
}

// The field wraps its text at its width; a text that fits is laid out as
// ever. Placed once per change of the text, as the frame steps set theirs
// anew in every frame.
void Main::setTextGrowingUp(fl::TextField& field, const std::string& text) {
  if (field.text() == text) return;
  double addedBefore = wrappedLinesHeight(field);
  field.setText(text);
  double added = wrappedLinesHeight(field) - addedBefore;
  field.setY(field.y() - added);
  field.setHeight(field.height() + added);
}

double Main::wrappedLinesHeight(const fl::TextField& field) {
  fl::TextMeasure& measure = fl::TextMeasure::current();
  double ownLines = lineCount(field.text()) * measure.lineHeight(field.defaultTextFormat());
  return std::max(0.0, fl::TextLayout(field, measure).textHeight() - ownLines);
}

void Main::showTimingText(const std::string& text) { setTextGrowingUp(*timingMessageField, text); }

// Display steps that several screens share: highlights, response boxes,
// pictures and text formats.
#include "Conversions.h"
#include "Main.h"
#include "ScreenLayout.h"
#include "fl/Sprite.h"
#include "fl/Stage.h"

// Does nothing for a null object or one that is not a child, so callers can take off anything
// without checking first.
void Main::takeOff(const std::shared_ptr<fl::DisplayObject>& object) {
  if (object && contains(object)) removeChild(object);
}

int32_t Main::responseBoxX(int button) const {
  return toInteger(responseBoxColumn(button, config.scaleWt, theStage().stageWidth()).start);
}

// Also leaves boxX at this button's column, and keeps the highlight in boxPressed under the
// button's own number (1 to 4), where takeOffHighlights finds it.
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

// Box 1 stands for all four, since showFingerCheck adds them together.
void Main::takeOffResponseBoxes() {
  if (!contains(box.get(1))) return;
  for (int button = 1; button <= kResponseButtons; ++button) takeOff(box.get(button));
}

void Main::resetAccuracyWindow() { accuracyArray = emptyAccuracyWindow(); }

// The picture is built only when it is not yet shown; otherwise the existing shape is added again.
void Main::showRowPicture() {
  if (!contains(svgStimulus)) svgStimulus = showSVG(cellInteger(tFile.stimulus.get(trialFileLine)), svgStimulus);
  addChild(svgStimulus);
}

fl::TextFormat Main::boldArial(double size, uint32_t color, fl::TextFormatAlign align) {
  fl::TextFormat format("assets/arial.ttf", size, color, true);
  format.align = align;
  return format;
}

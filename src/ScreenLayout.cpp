/*
 * Computes the picture square and the response-box rectangles from the two centimetre scales and
 * the stage size. Each box splits into a column and a row, each using one axis.
 */
#include "ScreenLayout.h"

double pictureSide(double scaleWt) { return 5 * scaleWt; }

ScreenArea pictureArea(double side, double stageWidth, double stageHeight) {
  return {.x = (stageWidth - side) / 2, .y = (stageHeight - side) / 2, .width = side, .height = side};
}

ScreenArea responseBoxArea(int button, double scaleWt, double scaleHt, double stageWidth, double stageHeight) {
  ScreenSpan across = responseBoxColumn(button, scaleWt, stageWidth);
  ScreenSpan down = responseBoxRow(scaleHt, stageHeight);
  return {.x = across.start, .y = down.start, .width = across.length, .height = down.length};
}

ScreenSpan responseBoxColumn(int button, double scaleWt, double stageWidth) {
  // With scaleWt 40 and stageWidth 800, button 1 starts at 400 - 200 = 200 and button 4 starts at
  // 400 + 160 = 560, ending at 600.
  return {.start = stageWidth / 2 + (3 * button - 8) * scaleWt, .length = scaleWt};
}

ScreenSpan responseBoxRow(double scaleHt, double stageHeight) {
  return {.start = stageHeight / 2 + 3 * scaleHt, .length = scaleHt};
}

#include "ScreenLayout.h"

double pictureSide(double scaleWt) { return 5 * scaleWt; }

ScreenArea pictureArea(double side, double stageWidth, double stageHeight) {
  return {.x = (stageWidth - side) / 2, .y = (stageHeight - side) / 2, .width = side, .height = side};
}

ScreenArea responseBoxArea(int button, double scaleWt, double scaleHt, double stageWidth, double stageHeight) {
  return {.x = stageWidth / 2 + (3 * button - 8) * scaleWt,
          .y = stageHeight / 2 + 3 * scaleHt,
          .width = scaleWt,
          .height = scaleHt};
}

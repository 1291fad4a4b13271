#pragma once

// Where the task draws its stimulus picture and its response boxes: areas in
// pixels, before they are cut to whole pixels, for scales in pixels per
// centimetre across and down on a stage of stageWidth x stageHeight pixels.
// The layout draws them; the configuration check tests them against the
// window.
struct ScreenArea {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  double right() const { return x + width; }
  double bottom() const { return y + height; }
};

// A stretch of one axis of the stage, in pixels.
struct ScreenSpan {
  double start = 0;
  double length = 0;

  double end() const { return start + length; }
};

// The side of the square picture: 5 cm on the width's scale.
double pictureSide(double scaleWt);
// The square picture of side `side` in the middle of the stage.
ScreenArea pictureArea(double side, double stageWidth, double stageHeight);
// Response box `button` (1 to the number of key codes in the key map): 1 cm
// square on each scale, 3 cm below the middle of the stage; the boxes' left
// edges lie 3 cm apart, the first four symmetric about the middle.
ScreenArea responseBoxArea(int button, double scaleWt, double scaleHt, double stageWidth, double stageHeight);
// The same box across the stage, and the row of the boxes down it: each
// depends on its own axis only.
ScreenSpan responseBoxColumn(int button, double scaleWt, double stageWidth);
ScreenSpan responseBoxRow(double scaleHt, double stageHeight);

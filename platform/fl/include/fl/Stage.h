#pragma once

#include <exception>
#include <optional>
#include <string>

#include "fl/DisplayObject.h"

namespace fl {

class TextField;

// The root of the display list: the window's drawable area.
class Stage : public DisplayObjectContainer {
 public:
  Stage(int stageWidth, int stageHeight) : stageWidth_(stageWidth), stageHeight_(stageHeight) {}

  int stageWidth() const { return stageWidth_; }
  int stageHeight() const { return stageHeight_; }
  void setSize(int stageWidth, int stageHeight);
  bool fullScreen() const { return fullScreen_; }
  void setFullScreen(bool fullScreen) { fullScreen_ = fullScreen; }

  // The input field that typed text goes to; null when none has the focus.
  TextField* focus() const { return focus_; }
  void setFocus(TextField* field) { focus_ = field; }
  // The top-most editable text field under a point of the stage, and the
  // point in the field's own pixels; nothing when there is none.
  struct FieldPoint {
    TextField* field;
    double x;
    double y;
  };
  std::optional<FieldPoint> inputFieldAt(double x, double y) const;

  // Input from the window, by the rules that every host shares; a host only
  // translates its own events into these calls.
  // The window gained or lost the keyboard focus (closing it loses it):
  // "deactivate" on a loss, "activate" on a gain after a loss. The first gain
  // at start and a repeated loss are not delivered.
  void windowFocus(bool focused);
  // A key went down: "keyDown" with its code, then its edit of the input field
  // that has the focus. An auto-repeat is not delivered.
  void keyDown(int keyCode, bool repeat);
  // Typed text (UTF-8) goes into the input field that has the focus.
  void textInput(const std::string& utf8);
  // A press of the primary pointer button: the input field under the
  // pointer takes the focus, with the caret at the character boundary
  // nearest to the pointer; or none does.
  void pointerDown(double x, double y);
  // The input field that has the focus, or null; while there is one, the
  // host delivers typed text.
  TextField* focusedInputField() const;

  // Dispatches "enterFrame" on every object of the display list that listens
  // for it, in display-list order (the list is taken before the first call).
  void dispatchEnterFrame();

  // Tells "uncaughtError" listeners of an error that escaped a handler, then
  // throws it on towards the process entry.
  void handleError(std::exception_ptr error);

 private:
  static void keepShownScroll(TextField& field);

  int stageWidth_;
  int stageHeight_;
  bool fullScreen_ = false;
  TextField* focus_ = nullptr;
  bool deactivated_ = false;
};

}  // namespace fl

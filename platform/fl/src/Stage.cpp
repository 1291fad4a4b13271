/*
 * Connects window input to the display list: focus changes, keys, typed text and pointer clicks
 * reach the focused input text field, and each frame's "enterFrame" goes to every listener. A
 * click picks an input field by position, focuses it and puts the caret where the text is shown.
 * Each edit first stores the field's shown scroll, so the edit scrolls on from what the user sees.
 */
#include "fl/Stage.h"

#include <functional>

#include "fl/TextField.h"
#include "fl/TextLayout.h"
#include "fl/TextMeasure.h"

namespace fl {

namespace {

// The objects at and below `object` that listen for "enterFrame", in
// display-list order.
void collectFrameListeners(const std::shared_ptr<DisplayObject>& object,
                           std::vector<std::shared_ptr<DisplayObject>>& out) {
  // The object comes before its descendants, so a container's listener runs before its children's.
  if (object->hasEventListener(Event::ENTER_FRAME)) out.push_back(object);
  if (auto* container = dynamic_cast<DisplayObjectContainer*>(object.get()))
    for (const auto& child : container->children()) collectFrameListeners(child, out);
}

}  // namespace

void Stage::setSize(int stageWidth, int stageHeight) {
  stageWidth_ = stageWidth;
  stageHeight_ = stageHeight;
}

std::optional<Stage::FieldPoint> Stage::inputFieldAt(double x, double y) const {
  std::optional<FieldPoint> found;
  // A std::function lets the lambda call itself. Offsets add up down the tree: a container at x 10
  // holding a field at x 5 gives left 15, so a click at x 20 is at x 5 in the field.
  std::function<void(const DisplayObject&, double, double)> search = [&](const DisplayObject& object, double left,
                                                                         double top) {
    left += object.x();
    top += object.y();
    if (auto* field = dynamic_cast<const TextField*>(&object)) {
      // The bounds are half-open, so a point on the right or bottom edge falls outside.
      if (field->type() == TextFieldType::INPUT && x >= left && x < left + field->width() && y >= top &&
          y < top + field->height())
        found = FieldPoint{const_cast<TextField*>(field), x - left, y - top};
    } else if (auto* container = dynamic_cast<const DisplayObjectContainer*>(&object)) {
      for (const auto& child : container->children()) search(*child, left, top);
    }
  };
  // A later match overwrites an earlier one, so of overlapping fields the last in display-list
  // order wins.
  for (const auto& child : children()) search(*child, 0, 0);
  return found;
}

void Stage::windowFocus(bool focused) {
  // deactivated_ holds the opposite of focus, so a repeated report of the same state dispatches
  // nothing.
  if (focused == !deactivated_) return;
  deactivated_ = !focused;
  Event event(focused ? Event::ACTIVATE : Event::DEACTIVATE);
  dispatchEvent(event);
}

void Stage::keyDown(int keyCode, bool repeat) {
  // Key repeats are dropped entirely: no event and no editing.
  if (repeat) return;
  KeyboardEvent event(KeyboardEvent::KEY_DOWN, keyCode);
  dispatchEvent(event);
  // The focused field is looked up after listeners have run, so it is the one focused once they
  // are done.
  if (TextField* field = focusedInputField()) {
    keepShownScroll(*field);
    field->applyEditingKey(keyCode);
  }
}

void Stage::textInput(const std::string& utf8) {
  if (TextField* field = focusedInputField()) {
    keepShownScroll(*field);
    field->insertText(utf8);
  }
}

// The click is placed in the field as it is shown.
void Stage::pointerDown(double x, double y) {
  auto point = inputFieldAt(x, y);
  // A click outside every input field clears the focus.
  setFocus(point ? point->field : nullptr);
  if (!point) return;
  TextLayout shown(*point->field, TextMeasure::current());
  // The offset comes from the layout at its current scroll, and that scroll is stored before the
  // caret moves.
  size_t offset = shown.offsetAt(point->x, point->y);
  point->field->setScrollH(shown.scrollH());
  point->field->setCaret(offset);
}

// An edit scrolls the field on from where it is shown now, not from where
// it was scrolled last, so that the text moves no more than the caret needs.
void Stage::keepShownScroll(TextField& field) {
  field.setScrollH(TextLayout(field, TextMeasure::current()).scrollH());
}

TextField* Stage::focusedInputField() const {
  // A focused field that is not of input type takes no editing.
  return focus_ && focus_->type() == TextFieldType::INPUT ? focus_ : nullptr;
}

void Stage::dispatchEnterFrame() {
  // Listeners are gathered before any is called, so listeners added or removed during dispatch
  // leave this frame's list unchanged; the shared pointers keep them alive.
  std::vector<std::shared_ptr<DisplayObject>> listeners;
  for (const auto& child : children()) collectFrameListeners(child, listeners);
  for (const auto& object : listeners) {
    Event event(Event::ENTER_FRAME);
    object->dispatchEvent(event);
  }
}

void Stage::handleError(std::exception_ptr error) {
  Event event(Event::UNCAUGHT_ERROR);
  dispatchEvent(event);
  // After the UNCAUGHT_ERROR listeners run, the error still propagates; `error` must not be null.
  std::rethrow_exception(error);
}

}  // namespace fl

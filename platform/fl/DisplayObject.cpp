/*
 * Keeps the display list as a tree in which each container owns its children through shared
 * pointers and each child points back to its parent through a raw pointer, which every add, remove
 * and destruction keeps in step. Bounds are built from the bottom up: a container unites its own
 * bounds with each child's bounds shifted by that child's position. The stage is reached by
 * walking parents to the root. Hit tests and enter-frame dispatch walk the tree in child order.
 */
#include "fl/DisplayObject.h"

#include <algorithm>
#include <functional>

#include "fl/TextField.h"

namespace fl {

namespace {

// The objects at and below `object` that listen for "enterFrame", in
// display-list order.
void collectFrameListeners(const std::shared_ptr<DisplayObject>& object,
                           std::vector<std::shared_ptr<DisplayObject>>& out) {
  // Pre-order: an object comes before everything below it, and siblings keep their child order.
  if (object->hasEventListener(Event::ENTER_FRAME)) out.push_back(object);
  if (auto* container = dynamic_cast<DisplayObjectContainer*>(object.get()))
    for (const auto& child : container->children()) collectFrameListeners(child, out);
}

// True when `object` is `root` or lies below it.
bool isWithin(const DisplayObject* object, const DisplayObject* root) {
  // The object itself counts, and a null object is never within anything.
  for (; object; object = object->parent())
    if (object == root) return true;
  return false;
}

}  // namespace

DisplayObject::~DisplayObject() {
  // An object can only be destroyed while still listed when its parent's entry is an unowned
  // pointer; removing it keeps the parent from holding a dead object.
  if (parent_) parent_->removeChild(this);
}

double DisplayObject::width() const {
  auto bounds = localBounds();
  return bounds ? bounds->width : 0;
}

double DisplayObject::height() const {
  auto bounds = localBounds();
  return bounds ? bounds->height : 0;
}

// The root is a Stage only for objects on one; any other root gives null.
Stage* DisplayObject::stage() const {
  const DisplayObject* object = this;
  while (object->parent_) object = object->parent_;
  return dynamic_cast<Stage*>(const_cast<DisplayObject*>(object));
}

std::optional<Rectangle> DisplayObject::localBounds() const { return std::nullopt; }

// Example: local bounds (0, 0, 10, 5) with x 3 and y 4 give (3, 4, 10, 5).
std::optional<Rectangle> DisplayObject::boundsInParent() const {
  auto bounds = localBounds();
  if (bounds) {
    bounds->x += x_;
    bounds->y += y_;
  }
  return bounds;
}

DisplayObjectContainer::~DisplayObjectContainer() {
  // Children held elsewhere outlive this container, so their back pointers are cleared before it
  // is gone.
  for (const auto& child : children_) child->parent_ = nullptr;
}

void DisplayObjectContainer::addChild(const std::shared_ptr<DisplayObject>& child) {
  if (!child) throw Error("addChild: the child is null");
  // Removing first makes a re-add move the child: children A, B, C and addChild(A) give B, C, A.
  if (child->parent_) child->parent_->removeChild(child.get());
  child->parent_ = this;
  children_.push_back(child);
}

void DisplayObjectContainer::removeChild(const DisplayObject* child) {
  auto found = std::find_if(children_.begin(), children_.end(),
                            [&](const auto& candidate) { return candidate.get() == child; });
  if (found == children_.end()) throw Error("removeChild: the object is not a child of this container");
  // When the focus is the removed child or lies below it, the stage loses its focus, so that it
  // never keeps one on an object that is off the stage.
  if (Stage* onStage = stage(); onStage && isWithin(onStage->focus(), child)) onStage->setFocus(nullptr);
  auto keep = *found;  // the child may be owned only by this list
  // The parent link is cleared before the erase, and `keep` holds the child until the method
  // returns, so the child is still alive while it is unlinked.
  keep->parent_ = nullptr;
  children_.erase(found);
}

bool DisplayObjectContainer::contains(const DisplayObject* object) const { return isWithin(object, this); }

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildAt(int index) const {
  if (index < 0 || index >= numChildren()) return nullptr;
  return children_[index];
}

// Example: no own bounds and one child (0, 0, 10, 10) at x 5 give (5, 0, 10, 10); with nothing
// drawn the result is unset.
std::optional<Rectangle> DisplayObjectContainer::localBounds() const {
  auto result = ownBounds();
  for (const auto& child : children_) {
    auto bounds = child->boundsInParent();
    if (bounds) result = result ? result->united(*bounds) : *bounds;
  }
  return result;
}

void Stage::setSize(int stageWidth, int stageHeight) {
  stageWidth_ = stageWidth;
  stageHeight_ = stageHeight;
}

// Offsets are added up along the path, and the right and bottom edges are excluded. A later match
// in traversal order replaces an earlier one, so the last input field under the point wins. The
// search does not go below a text field.
TextField* Stage::inputFieldAt(double x, double y) const {
  TextField* found = nullptr;
  std::function<void(const DisplayObject&, double, double)> search = [&](const DisplayObject& object, double left,
                                                                         double top) {
    left += object.x();
    top += object.y();
    if (auto* field = dynamic_cast<const TextField*>(&object)) {
      if (field->type() == TextFieldType::INPUT && x >= left && x < left + field->width() && y >= top &&
          y < top + field->height())
        found = const_cast<TextField*>(field);
    } else if (auto* container = dynamic_cast<const DisplayObjectContainer*>(&object)) {
      for (const auto& child : container->children()) search(*child, left, top);
    }
  };
  for (const auto& child : children()) search(*child, 0, 0);
  return found;
}

void Stage::dispatchEnterFrame() {
  std::vector<std::shared_ptr<DisplayObject>> listeners;
  // The listener list is fixed before any listener runs, and the shared pointers keep collected
  // objects alive even if a listener removes them.
  for (const auto& child : children()) collectFrameListeners(child, listeners);
  for (const auto& object : listeners) {
    // Each object gets a fresh event of its own.
    Event event(Event::ENTER_FRAME);
    object->dispatchEvent(event);
  }
}

void Stage::handleError(std::exception_ptr error) {
  // Listeners hear of the error first; the rethrow then passes it on to the caller unchanged.
  Event event(Event::UNCAUGHT_ERROR);
  dispatchEvent(event);
  std::rethrow_exception(error);
}

}  // namespace fl

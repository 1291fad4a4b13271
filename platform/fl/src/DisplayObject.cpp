/*
 * Builds the display tree: a child knows its parent by raw pointer while a container owns its
 * children through shared pointers, so each side's destructor unlinks the other. Bounds are
 * computed in local coordinates and shifted by the object's position to give bounds in the parent;
 * a container unites its own bounds with all its children's. Removing a child clears stage focus
 * that lies within it.
 */
#include "fl/DisplayObject.h"

#include <algorithm>

#include "fl/Stage.h"
#include "fl/TextField.h"

namespace fl {

namespace {

// True when `object` is `root` or lies below it.
bool isWithin(const DisplayObject* object, const DisplayObject* root) {
  for (; object; object = object->parent())
    if (object == root) return true;
  return false;
}

}  // namespace

// Unlinks from the parent so that the parent's list keeps no pointer to a destroyed object.
DisplayObject::~DisplayObject() {
  if (parent_) parent_->removeChild(this);
}

// An object without bounds measures 0 wide (and, below, 0 high).
double DisplayObject::width() const {
  auto bounds = localBounds();
  return bounds ? bounds->width : 0;
}

double DisplayObject::height() const {
  auto bounds = localBounds();
  return bounds ? bounds->height : 0;
}

// Walks up to the root; the result is null unless that root is a Stage.
Stage* DisplayObject::stage() const {
  const DisplayObject* object = this;
  while (object->parent_) object = object->parent_;
  return dynamic_cast<Stage*>(const_cast<DisplayObject*>(object));
}

// A pending change counts only when keepLook() returns true, so the version rises at most once per
// check.
uint64_t DisplayObject::contentVersion() const {
  if (contentMayHaveChanged_) {
    contentMayHaveChanged_ = false;
    if (keepLook()) ++contentVersion_;
  }
  return contentVersion_;
}

// A plain object has no bounds of its own.
std::optional<Rectangle> DisplayObject::localBounds() const { return std::nullopt; }

std::optional<Rectangle> DisplayObject::boundsInParent() const {
  auto bounds = localBounds();
  if (bounds) {
    // Only position is applied: local bounds {0,0,10,5} at x_ 3 and y_ 4 give {3,4,10,5}.
    bounds->x += x_;
    bounds->y += y_;
  }
  return bounds;
}

// Children can outlive the container through other shared pointers, so their parent pointers are
// cleared.
DisplayObjectContainer::~DisplayObjectContainer() {
  for (const auto& child : children_) child->parent_ = nullptr;
}

void DisplayObjectContainer::addChild(const std::shared_ptr<DisplayObject>& child) {
  if (!child) throw Error("addChild: the child is null");
  // Adding the topmost child again does nothing; any other child, even one of this container, is
  // removed first and appended on top.
  if (!children_.empty() && children_.back() == child) return;  // on top already
  if (child->parent_) child->parent_->removeChild(child.get());
  child->parent_ = this;
  children_.push_back(child);
}

void DisplayObjectContainer::removeChild(const DisplayObject* child) {
  auto found = std::find_if(children_.begin(), children_.end(),
                            [&](const auto& candidate) { return candidate.get() == child; });
  if (found == children_.end()) throw Error("removeChild: the object is not a child of this container");
  // Clears focus held by the child or anything below it, so the stage never keeps focus on an
  // object outside its tree.
  if (Stage* onStage = stage(); onStage && isWithin(onStage->focus(), child)) onStage->setFocus(nullptr);
  auto keep = *found;  // the child may be owned only by this list
  keep->parent_ = nullptr;
  children_.erase(found);
}

// True for the container itself as well.
bool DisplayObjectContainer::contains(const DisplayObject* object) const { return isWithin(object, this); }

// An index out of range gives null instead of throwing.
std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildAt(int index) const {
  if (index < 0 || index >= numChildren()) return nullptr;
  return children_[index];
}

// Starts from ownBounds and unites each child's bounds in this container's space; children without
// bounds are skipped, and nothing at all gives no bounds.
std::optional<Rectangle> DisplayObjectContainer::localBounds() const {
  auto result = ownBounds();
  for (const auto& child : children_) {
    auto bounds = child->boundsInParent();
    if (bounds) result = result ? result->united(*bounds) : *bounds;
  }
  return result;
}

}  // namespace fl

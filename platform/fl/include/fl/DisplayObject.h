#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "fl/Event.h"
#include "fl/Graphics.h"

namespace fl {

class DisplayObjectContainer;
class Stage;

// Something that can be placed on the display list. Positions are relative to
// the parent; width and height are the extent of what the object draws.
class DisplayObject : public EventDispatcher {
 public:
  DisplayObject() = default;
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;
  ~DisplayObject() override;

  double x() const { return x_; }
  double y() const { return y_; }
  void setX(double x) { x_ = x; }
  void setY(double y) { y_ = y; }
  virtual double width() const;
  virtual double height() const;

  DisplayObjectContainer* parent() const { return parent_; }
  // The stage this object is on, through its parents; null when it is not on one.
  Stage* stage() const;

  // What the object draws, in its own coordinates (its parent's once moved by x, y).
  virtual std::optional<Rectangle> localBounds() const;
  std::optional<Rectangle> boundsInParent() const;

  // Counts changes of what the object itself draws, so that a renderer can
  // tell whether the picture on screen is still current. A change counts by
  // its effect between two reads: setting a value that is already there, or
  // changing one and back again, counts nothing.
  uint64_t contentVersion() const;

 protected:
  // What the object draws may have changed; the next read compares.
  void contentChanged() { contentMayHaveChanged_ = true; }
  // Keeps what the object draws now for the next comparison; true when it
  // differs from what was kept before.
  virtual bool keepLook() const { return true; }

 private:
  friend class DisplayObjectContainer;
  double x_ = 0;
  double y_ = 0;
  DisplayObjectContainer* parent_ = nullptr;
  mutable uint64_t contentVersion_ = 0;
  mutable bool contentMayHaveChanged_ = false;
};

class DisplayObjectContainer : public DisplayObject {
 public:
  ~DisplayObjectContainer() override;

  // Adds the child on top; a child that is already here moves to the top
  // (one that is on top already stays as it is).
  void addChild(const std::shared_ptr<DisplayObject>& child);
  // Throws when `child` is not a child of this container.
  void removeChild(const DisplayObject* child);
  void removeChild(const std::shared_ptr<DisplayObject>& child) { removeChild(child.get()); }
  // True for this container itself and for everything below it.
  bool contains(const DisplayObject* object) const;
  bool contains(const std::shared_ptr<DisplayObject>& object) const { return contains(object.get()); }
  // Null when there is no child at `index`.
  std::shared_ptr<DisplayObject> getChildAt(int index) const;
  int numChildren() const { return static_cast<int>(children_.size()); }
  const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }

  std::optional<Rectangle> localBounds() const override;

 protected:
  virtual std::optional<Rectangle> ownBounds() const { return std::nullopt; }

 private:
  std::vector<std::shared_ptr<DisplayObject>> children_;
};

// A shared pointer that does not own its object: for an object that some
// other owner keeps alive while it is on the display list.
template <class T>
std::shared_ptr<T> unowned(T* object) {
  return std::shared_ptr<T>(object, [](T*) {});
}

}  // namespace fl

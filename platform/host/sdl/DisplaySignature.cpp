/*
 * Summarises a stage by walking its display tree depth first from the stage, one entry per object.
 * Two summaries are compared field by field so that a draw can be skipped when nothing visible
 * changed.
 */
#include "DisplaySignature.h"

namespace fl {

// The stage is the first entry: its own position moves the whole picture.
DisplaySignature DisplaySignature::of(const Stage& stage) {
  DisplaySignature signature;
  signature.stageWidth_ = stage.stageWidth();
  signature.stageHeight_ = stage.stageHeight();
  signature.focus_ = stage.focus();
  // The stage gets an empty weak pointer. Two empty ones count as the same owner, so the stage's
  // entry matches on its address alone.
  signature.add(stage, {});
  return signature;
}

void DisplaySignature::add(const DisplayObject& object, std::weak_ptr<const DisplayObject> identity) {
  // A leaf object is not a container: it records zero children and ends the recursion.
  auto* container = dynamic_cast<const DisplayObjectContainer*>(&object);
  entries_.push_back({std::move(identity), &object, object.contentVersion(), object.x(), object.y(),
                      container ? container->numChildren() : 0});
  // A parent is recorded before its children, giving painter's order.
  if (container)
    for (const auto& child : container->children()) add(*child, child);
}

bool DisplaySignature::Entry::operator==(const Entry& other) const {
  // The raw address and the owner are both compared, so a new object at a reused address differs.
  return object == other.object && sameOwner(identity, other.identity) && contentVersion == other.contentVersion &&
         x == other.x && y == other.y && numChildren == other.numChildren;
}

bool DisplaySignature::operator==(const DisplaySignature& other) const {
  return stageWidth_ == other.stageWidth_ && stageHeight_ == other.stageHeight_ && focus_ == other.focus_ &&
         entries_ == other.entries_;
}

}  // namespace fl

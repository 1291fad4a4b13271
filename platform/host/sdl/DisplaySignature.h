#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "fl/Stage.h"

namespace fl {

// True when two smart pointers share one owner: the same object, never a
// later one that happens to have the same address.
template <class A, class B>
bool sameOwner(const A& a, const B& b) {
  return !a.owner_before(b) && !b.owner_before(a);
}

// A cheap summary of everything on a stage that decides the picture: the
// stage and each object on it in painter's order with its identity, content
// version, position and number of children (which, with the order, tells
// each object's parent), the stage's size and the focused field (the
// caret). Two equal signatures mean the same picture.
//
// Identity is the object's shared pointer, held weakly: while a signature is
// kept, a removed object's control block stays allocated, so a new object can
// never be mistaken for it even if it reuses the same address. The stage,
// which has none, is told by its address.
class DisplaySignature {
 public:
  static DisplaySignature of(const Stage& stage);
  bool operator==(const DisplaySignature& other) const;

 private:
  struct Entry {
    std::weak_ptr<const DisplayObject> identity;
    const DisplayObject* object;
    uint64_t contentVersion;
    double x;
    double y;
    int numChildren;

    bool operator==(const Entry& other) const;
  };
  void add(const DisplayObject& object, std::weak_ptr<const DisplayObject> identity);

  std::vector<Entry> entries_;
  int stageWidth_ = 0;
  int stageHeight_ = 0;
  const TextField* focus_ = nullptr;
};

}  // namespace fl

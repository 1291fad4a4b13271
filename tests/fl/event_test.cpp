// Listeners: called in the order they were added, among those registered
// when a dispatch began, and free to remove themselves while called.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fl/Event.h"

namespace {

// Its once method removes itself from target during its own call, so target must be set before a
// dispatch reaches once.
struct Listener {
  void once(fl::Event&) {
    calls.push_back("once");
    // Removes by the same object and member pointer it was added with.
    target->removeEventListener(fl::Event::ENTER_FRAME, this, &Listener::once);
  }
  void always(fl::Event&) { calls.push_back("always"); }

  fl::EventDispatcher* target = nullptr;
  std::vector<std::string> calls;
};

}  // namespace

TEST(EventListeners, AListenerMayRemoveItselfWhileItIsCalled) {
  fl::EventDispatcher dispatcher;
  Listener listener;
  listener.target = &dispatcher;
  dispatcher.addEventListener(fl::Event::ENTER_FRAME, &listener, &Listener::once);
  dispatcher.addEventListener(fl::Event::ENTER_FRAME, &listener, &Listener::always);
  for (int frame = 0; frame < 3; ++frame) {
    fl::Event event(fl::Event::ENTER_FRAME);
    dispatcher.dispatchEvent(event);
  }
  // Added in that order, once runs before always, and only in the first dispatch; always stays, so
  // ENTER_FRAME still has a listener.
  EXPECT_EQ(listener.calls, (std::vector<std::string>{"once", "always", "always", "always"}));
  EXPECT_TRUE(dispatcher.hasEventListener(fl::Event::ENTER_FRAME));
}

TEST(EventListeners, AListenerAddedOrRemovedDuringADispatchCountsFromTheNext) {
  fl::EventDispatcher dispatcher;
  std::vector<std::string> calls;
  int second = 0;
  dispatcher.addEventListener("tick", [&](fl::Event&) {
    calls.push_back("first");
    // The listener added here is not called until the next dispatch; the check on second lets only
    // a dispatch that finds it still 0 add one.
    if (second == 0) second = dispatcher.addEventListener("tick", [&](fl::Event&) { calls.push_back("added"); });
  });
  int third = dispatcher.addEventListener("tick", [&](fl::Event&) { calls.push_back("third"); });
  // Removing third here, after it already ran, keeps it out of the second dispatch only.
  dispatcher.addEventListener("tick", [&](fl::Event&) { dispatcher.removeEventListener("tick", third); });
  fl::Event event("tick");
  dispatcher.dispatchEvent(event);
  dispatcher.dispatchEvent(event);
  // First dispatch: first, third, then the remover. Second dispatch: first, then the added
  // listener, with third gone.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "first", "added"}));
}

TEST(EventListeners, TheSameMethodIsAddedOnceAndOtherTypesAreNotCalled) {
  fl::EventDispatcher dispatcher;
  Listener listener;
  dispatcher.addEventListener(fl::Event::ENTER_FRAME, &listener, &Listener::always);
  // The second add of the same object and method changes nothing, and the ACTIVATE dispatch calls
  // no ENTER_FRAME listener, so always runs once.
  dispatcher.addEventListener(fl::Event::ENTER_FRAME, &listener, &Listener::always);
  fl::Event frame(fl::Event::ENTER_FRAME);
  fl::Event other(fl::Event::ACTIVATE);
  dispatcher.dispatchEvent(frame);
  dispatcher.dispatchEvent(other);
  EXPECT_EQ(listener.calls, std::vector<std::string>{"always"});
}

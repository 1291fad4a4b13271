/*
 * Defines events as string-typed records and a dispatcher that keeps every type's listeners in one
 * list. A bound member-function listener is keyed by the bytes of its object pointer and method
 * pointer together with the method's type name, so naming the same pair again finds it for
 * duplicate checks and removal. Callback listeners are known by an integer id instead. Each event
 * reaches its listeners through dispatchEvent, which as a friend sets the event's target.
 */
#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "fl/Error.h"

namespace fl {

class EventDispatcher;

class Event {
 public:
  static constexpr const char* ACTIVATE = "activate";
  static constexpr const char* DEACTIVATE = "deactivate";
  static constexpr const char* ENTER_FRAME = "enterFrame";
  static constexpr const char* ADDED_TO_STAGE = "addedToStage";
  static constexpr const char* RESIZE = "resize";
  static constexpr const char* UNCAUGHT_ERROR = "uncaughtError";

  // Bubbling and cancelling are off unless asked for.
  explicit Event(std::string type, bool bubbles = false, bool cancelable = false)
      : type_(std::move(type)), bubbles_(bubbles), cancelable_(cancelable) {}
  virtual ~Event() = default;

  const std::string& type() const { return type_; }
  bool bubbles() const { return bubbles_; }
  bool cancelable() const { return cancelable_; }
  // Null until the event is dispatched.
  EventDispatcher* target() const { return target_; }

 private:
  friend class EventDispatcher;
  std::string type_;
  bool bubbles_;
  bool cancelable_;
  EventDispatcher* target_ = nullptr;
};

class KeyboardEvent : public Event {
 public:
  static constexpr const char* KEY_DOWN = "keyDown";

  // Key events always bubble and cannot be cancelled.
  KeyboardEvent(std::string type, int keyCode) : Event(std::move(type), true, false), keyCode(keyCode) {}
  int keyCode;
};

class FullScreenEvent : public Event {
 public:
  static constexpr const char* FULL_SCREEN = "fullScreen";

  FullScreenEvent(std::string type, bool bubbles, bool cancelable, bool fullScreen, bool interactive)
      : Event(std::move(type), bubbles, cancelable), fullScreen(fullScreen), interactive(interactive) {}
  bool fullScreen;
  bool interactive;
};

// Listeners per event type, called in the order they were added. A listener is
// either a bound member function (removable by naming the same object and
// method again) or a callback identified by the number it was added under.
class EventDispatcher {
 public:
  using Callback = std::function<void(Event&)>;

  virtual ~EventDispatcher() = default;

  template <class T, class E>
  void addEventListener(const std::string& type, T* object, void (T::*method)(E&)) {
    // Adding the same object and method for the same type again does nothing, so a listener is
    // never called twice for one event.
    if (findListener(type, keyOf(object, method))) return;
    add(type, keyOf(object, method), [object, method](Event& event) {
      // The event's kind is checked at run time: a listener that takes KeyboardEvent& and gets a
      // plain Event throws an Error naming the event type instead of calling the method.
      auto* typed = dynamic_cast<E*>(&event);
      if (!typed) throw Error("event \"" + event.type() + "\" does not have the kind its listener expects");
      (object->*method)(*typed);
    });
  }

  template <class T, class E>
  void removeEventListener(const std::string& type, T* object, void (T::*method)(E&)) {
    // The key is rebuilt from the same object and method, so it matches the one made when the
    // listener was added.
    remove(type, keyOf(object, method));
  }

  int addEventListener(const std::string& type, Callback callback);
  void removeEventListener(const std::string& type, int id);

  bool hasEventListener(const std::string& type) const;
  // Calls the listeners of the event's type that were registered when the
  // dispatch began and have not been removed since. Returns true.
  bool dispatchEvent(Event& event);

 private:
  struct Listener {
    std::string type;
    std::string key;
    Callback callback;
    bool removed = false;
  };

  template <class T, class M>
  static std::string keyOf(T* object, M method) {
    // The whole pointer representations are copied, because member-function pointers may be wider
    // than plain pointers. The method type's name is appended so that methods of different types
    // with equal bytes still get different keys.
    std::string key(reinterpret_cast<const char*>(&object), sizeof object);
    key.append(reinterpret_cast<const char*>(&method), sizeof method);
    return key + typeid(M).name();
  }

  void add(const std::string& type, std::string key, Callback callback);
  void remove(const std::string& type, const std::string& key);
  Listener* findListener(const std::string& type, const std::string& key) const;

  std::vector<std::shared_ptr<Listener>> listeners_;
  // Callback ids start at 1.
  int nextId_ = 1;
};

}  // namespace fl

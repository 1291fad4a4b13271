/*
 * Keeps listeners as shared records matched by event type and key; public listeners get numbered
 * ids turned into keys "#id". A dispatch calls a snapshot of the listeners matching the event's
 * type and skips any removed during it.
 */
#include "fl/Event.h"

#include <algorithm>

namespace fl {

int EventDispatcher::addEventListener(const std::string& type, Callback callback) {
  // Ids rise per dispatcher, so a removed id is not handed out again.
  int id = nextId_++;
  add(type, "#" + std::to_string(id), std::move(callback));
  return id;
}

void EventDispatcher::removeEventListener(const std::string& type, int id) {
  remove(type, "#" + std::to_string(id));
}

void EventDispatcher::add(const std::string& type, std::string key, Callback callback) {
  auto listener = std::make_shared<Listener>();
  listener->type = type;
  listener->key = std::move(key);
  listener->callback = std::move(callback);
  listeners_.push_back(std::move(listener));
}

void EventDispatcher::remove(const std::string& type, const std::string& key) {
  // Only the first match is removed; a key added twice leaves the second.
  auto found = std::find_if(listeners_.begin(), listeners_.end(), [&](const auto& listener) {
    return listener->type == type && listener->key == key;
  });
  if (found == listeners_.end()) return;
  (*found)->removed = true;
  listeners_.erase(found);
}

EventDispatcher::Listener* EventDispatcher::findListener(const std::string& type, const std::string& key) const {
  for (const auto& listener : listeners_)
    if (listener->type == type && listener->key == key) return listener.get();
  return nullptr;
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
  return std::any_of(listeners_.begin(), listeners_.end(),
                     [&](const auto& listener) { return listener->type == type; });
}

bool EventDispatcher::dispatchEvent(Event& event) {
  event.target_ = this;
  // Listeners added during the dispatch are not called for this event, and the shared pointers
  // keep removed listeners alive until the loop ends.
  std::vector<std::shared_ptr<Listener>> snapshot;
  for (const auto& listener : listeners_)
    if (listener->type == event.type()) snapshot.push_back(listener);
  for (const auto& listener : snapshot)
    if (!listener->removed) listener->callback(event);
  // Always returns true.
  return true;
}

}  // namespace fl

// The event loop's surroundings in a test: a virtual clock that moves only
// while the loop waits or draws, events that arrive at set times, and draws
// that take a set time. Every time a test sees is exact, in microseconds.
#pragma once

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "EventSource.h"
#include "LoopWindow.h"
#include "fl/Clock.h"
#include "fl/Timer.h"

namespace loop_rig {

// A timeline entry: what happened, and when.
struct Entry {
  std::string what;
  int64_t at;
  bool operator==(const Entry&) const = default;
};
using Timeline = std::vector<Entry>;

inline void PrintTo(const Entry& entry, std::ostream* out) { *out << entry.what << " at " << entry.at; }

// The clock of the loop and of the delayed calls. Making one clears the
// delayed calls and makes it the current clock.
class VirtualClock : public fl::Clock {
 public:
  VirtualClock() {
    fl::Timer::clear();
    fl::Clock::setCurrent(this);
  }
  ~VirtualClock() override {
    fl::Timer::clear();
    fl::Clock::setCurrent(nullptr);
  }

  int64_t nowMicros() override { return now; }

  int64_t now = 0;
};

// Events that arrive at set times. A wait ends at its end, or when the next
// event arrives if that is sooner; the clock's resolution is a microsecond.
class ScriptedEvents : public fl::EventSource {
 public:
  explicit ScriptedEvents(VirtualClock& clock) : clock_(clock) {}

  void arrive(int64_t at, const SDL_Event& event) { script_.emplace(at, event); }

  std::optional<SDL_Event> poll() override {
    if (script_.empty() || script_.begin()->first > clock_.now) return std::nullopt;
    SDL_Event event = script_.begin()->second;
    script_.erase(script_.begin());
    return event;
  }
  std::optional<SDL_Event> wait(int milliseconds) override {
    waitUntil(clock_.now + int64_t{milliseconds} * 1000);
    return poll();
  }
  void waitForInput(int64_t micros) override { waitUntil(clock_.now + micros); }
  bool textInputActive() const override { return textInput_; }
  void setTextInput(bool active) override { textInput_ = active; }

 private:
  void waitUntil(int64_t end) {
    int64_t arrival = script_.empty() ? end : script_.begin()->first;
    clock_.now = std::max(clock_.now, std::min(end, arrival));
  }

  VirtualClock& clock_;
  std::multimap<int64_t, SDL_Event> script_;
  bool textInput_ = false;
};

// A window at 100 frames a second whose draws take set times: the n-th draw
// takes drawLengths[n], the last length repeating. Each draw is noted on the
// timeline as "draw" when it begins.
class TimedWindow : public fl::LoopWindow {
 public:
  TimedWindow(VirtualClock& clock, Timeline& timeline) : clock_(clock), timeline_(timeline) {}

  fl::Stage& stage() override { return stage_; }
  int frameRate() const override { return 100; }
  void draw() override {
    timeline_.push_back({"draw", clock_.now});
    clock_.now += drawLengths[std::min(draws_++, drawLengths.size() - 1)];
  }
  void resized() override { timeline_.push_back({"resized", clock_.now}); }
  SDL_FPoint toStage(int x, int y) const override { return {static_cast<float>(x), static_cast<float>(y)}; }

  std::vector<int64_t> drawLengths{1'000};

 private:
  VirtualClock& clock_;
  Timeline& timeline_;
  fl::Stage stage_{800, 600};
  size_t draws_ = 0;
};

}  // namespace loop_rig

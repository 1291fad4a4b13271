// The event loop's own rules, run on a virtual clock with scripted events and
// draws of a set length: what it serves before a draw, how long it waits,
// when it draws. Times are in microseconds; frames come every 10 ms.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <csignal>

#include "EventLoop.h"
#include "LoopRig.h"
#include "TerminationSignals.h"
#include "fl/Application.h"
#include "fl/Event.h"
#include "fl/TextField.h"
#include "fl/Timer.h"

namespace {

using loop_rig::Timeline;

SDL_Event keyDown(bool repeat) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = SDLK_a;
  event.key.keysym.scancode = SDL_SCANCODE_A;
  event.key.repeat = repeat ? 1 : 0;
  return event;
}

SDL_Event windowEvent(SDL_WindowEventID id) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = id;
  return event;
}

SDL_Event quit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  return event;
}

// A run of the loop on the virtual clock, with a window that shows one text
// field. The timeline notes each frame step ("frame"), each key dispatched
// ("key 65" for A), each draw as it begins ("draw") and each call asked for
// by callIn as it fires.
struct LoopRun {
  LoopRun() {
    window.stage().addChild(field);
    field->addEventListener(fl::Event::ENTER_FRAME, [this](fl::Event&) {
      note("frame");
      for (auto step = frameSteps.begin(); step != frameSteps.end() && step->first <= clock.now;
           step = frameSteps.erase(step))
        step->second();
    });
    window.stage().addEventListener(fl::KeyboardEvent::KEY_DOWN, [this](fl::Event& event) {
      note("key " + std::to_string(static_cast<fl::KeyboardEvent&>(event).keyCode));
      clock.now += keyHandlerLength;
      if (onKey) onKey();
    });
  }

  void note(const std::string& what) { timeline.push_back({what, clock.now}); }
  void changePicture() { field->setText(field->text() + "."); }
  // Asks for a call `milliseconds` from now that notes `what` as it fires.
  void callIn(int milliseconds, const std::string& what = "call") {
    fl::Timer::delay([this, what] { note(what); }, milliseconds);
  }
  // Runs the loop until an event ends it; returns its exit code.
  int run() {
    fl::Application application;
    fl::EventLoop loop(window, events, clock);
    int code = loop.run(application);
    endingSignal = application.endingSignal();
    return code;
  }
  // Runs the loop until the window is closed at `end`.
  void runUntil(int64_t end) {
    events.arrive(end, quit());
    EXPECT_EQ(run(), 0);
  }
  // The part of the timeline from `from` up to `to`.
  Timeline between(int64_t from, int64_t to) const {
    Timeline part;
    for (const auto& entry : timeline)
      if (entry.at >= from && entry.at < to) part.push_back(entry);
    return part;
  }
  std::vector<int64_t> timesOf(const std::string& what) const {
    std::vector<int64_t> times;
    for (const auto& entry : timeline)
      if (entry.what == what) times.push_back(entry.at);
    return times;
  }

  Timeline timeline;
  loop_rig::VirtualClock clock;
  loop_rig::ScriptedEvents events{clock};
  loop_rig::TimedWindow window{clock, timeline};
  std::shared_ptr<fl::TextField> field = std::make_shared<fl::TextField>();
  // What frame steps do besides noting themselves, by the time from which
  // they are due: each runs in the first frame step at or after its time.
  std::map<int64_t, std::function<void()>> frameSteps;
  int64_t keyHandlerLength = 0;  // how long each key handler takes
  std::function<void()> onKey;   // what key handlers do besides noting the key
  std::optional<int> endingSignal;  // as the application was told
};

}  // namespace

// The frame at 20 ms changes the picture; key handlers take 1 ms each.
TEST(EventLoop, ADueCallFiresBeforeTheFrameIsDrawn) {
  const struct {
    const char* when;
    int callIn;
    std::vector<int64_t> keyArrivals;
    Timeline expected;
  } cases[] = {
      {"due at the frame's time", 20, {}, {{"call", 20'000}, {"frame", 20'000}, {"draw", 20'000}}},
      {"fallen due while a key was handled before the frame",
       20,
       {19'500},
       {{"key 65", 19'500}, {"call", 20'500}, {"frame", 20'500}, {"draw", 20'500}}},
      {"fallen due while a waiting key was handled as the frame began",
       21,
       {19'500, 20'200},
       {{"key 65", 19'500}, {"key 65", 20'500}, {"call", 21'500}, {"frame", 21'500}, {"draw", 21'500}}},
  };
  for (const auto& c : cases) {
    LoopRun run;
    run.frameSteps[20'000] = [&] { run.changePicture(); };
    run.keyHandlerLength = 1'000;
    for (int64_t arrival : c.keyArrivals) run.events.arrive(arrival, keyDown(false));
    run.callIn(c.callIn);
    run.runUntil(25'000);
    EXPECT_EQ(run.between(15'000, 25'000), c.expected) << c.when;
  }
}

TEST(EventLoop, AZeroDelayCallFromAFrameStepRunsBeforeThatFrameIsPresented) {
  for (int64_t frame : {0, 20'000}) {  // the first frame, and one after draws of a known length
    LoopRun run;
    run.window.drawLengths = {3'000};
    run.frameSteps[frame] = [&] {
      run.changePicture();
      run.callIn(0);
    };
    run.runUntil(frame + 5'000);
    Timeline expected{{"frame", frame}, {"call", frame}, {"draw", frame}};
    EXPECT_EQ(run.between(frame, frame + 5'000), expected) << "the frame at " << frame;
  }
}

// The draws take 5 ms; the frame at 10 ms changes the picture.
TEST(EventLoop, CallsDueWithinTheExpectedDrawTimeAreServedBeforeTheDraw) {
  const struct {
    int callIn;
    Timeline expected;
  } cases[] = {
      {11, {{"frame", 10'000}, {"call", 11'000}, {"draw", 11'000}}},
      {14, {{"frame", 10'000}, {"call", 14'000}, {"draw", 14'000}}},
      {15, {{"frame", 10'000}, {"draw", 10'000}, {"call", 15'000}}},  // due as the draw ends
  };
  for (const auto& c : cases) {
    LoopRun run;
    run.window.drawLengths = {5'000};
    run.frameSteps[10'000] = [&] { run.changePicture(); };
    run.callIn(c.callIn);
    run.runUntil(20'000);
    EXPECT_EQ(run.between(10'000, 20'000), c.expected) << "a call in " << c.callIn << " ms";
  }
}

// The draws take 30 ms, three frame periods; the frame at 40 ms changes the
// picture. The call due 8 ms after it is served first, the one due 15 ms
// after it is not waited for.
TEST(EventLoop, TheWaitForCallsBeforeADrawNeverExceedsAFramePeriod) {
  LoopRun run;
  run.window.drawLengths = {30'000};
  run.frameSteps[40'000] = [&] { run.changePicture(); };
  run.callIn(48, "call at 48 ms");
  run.callIn(55, "call at 55 ms");
  run.runUntil(80'000);
  Timeline expected{{"frame", 40'000}, {"call at 48 ms", 48'000}, {"draw", 48'000}, {"call at 55 ms", 78'000}};
  EXPECT_EQ(run.between(40'000, 80'000), expected);
}

// Keys at 3.7 and 6.05 ms ask for calls whose deadlines fall between whole
// milliseconds, between frames and on a static screen (no draws).
TEST(EventLoop, AWaitEndsAtItsDeadline) {
  LoopRun run;
  const struct {
    int64_t keyArrival;
    int delay;
  } cases[] = {{3'700, 25}, {3'700, 400}, {6'050, 1}, {6'050, 4}};
  run.events.arrive(3'700, keyDown(false));
  run.events.arrive(6'050, keyDown(false));
  run.onKey = [&] {
    for (const auto& c : cases)
      if (c.keyArrival == run.clock.now)
        run.callIn(c.delay, "due at " + std::to_string(run.clock.now + c.delay * 1000));
  };
  run.runUntil(410'000);
  for (const auto& c : cases) {
    int64_t deadline = c.keyArrival + c.delay * 1000;
    auto fired = run.timesOf("due at " + std::to_string(deadline));
    ASSERT_EQ(fired.size(), 1u) << deadline;
    EXPECT_EQ(fired[0], deadline) << "the clock counts whole microseconds";
  }
}

// The first draw takes 1.3 ms, so the wait for the frame at 10 ms waits
// 8 ms on the event queue and the last 0.7 ms on the window system's
// connection.
TEST(EventLoop, AKeyArrivingDuringAWaitIsDispatchedBeforeItsDeadline) {
  const struct {
    const char* during;
    int64_t arrival;
  } cases[] = {{"the wait in whole milliseconds", 4'000}, {"the last, sub-millisecond wait", 9'650}};
  for (const auto& c : cases) {
    LoopRun run;
    run.window.drawLengths = {1'300};
    run.events.arrive(c.arrival, keyDown(false));
    run.runUntil(15'000);
    Timeline expected{{"key 65", c.arrival}, {"frame", 10'000}};
    EXPECT_EQ(run.between(1'000, 15'000), expected) << c.during;
  }
}

TEST(EventLoop, AWindowThatLostItsContentIsDrawnAgain) {
  const struct {
    const char* what;
    SDL_WindowEventID event;
    Timeline expected;
  } cases[] = {
      {"uncovered", SDL_WINDOWEVENT_EXPOSED, {{"frame", 20'000}, {"frame", 30'000}, {"draw", 30'000}}},
      {"resized",
       SDL_WINDOWEVENT_SIZE_CHANGED,
       {{"frame", 20'000}, {"resized", 25'000}, {"frame", 30'000}, {"draw", 30'000}}},
  };
  for (const auto& c : cases) {
    LoopRun run;
    run.events.arrive(25'000, windowEvent(c.event));
    run.runUntil(45'000);
    EXPECT_EQ(run.between(20'000, 31'000), c.expected) << c.what;
    EXPECT_EQ(run.timesOf("draw"), (std::vector<int64_t>{0, 30'000})) << c.what;
  }
}

// The stage does not deliver an auto-repeat: a held key is one press.
TEST(EventLoop, ARepeatedKeyReachesTheStageMarkedAsARepeat) {
  LoopRun run;
  run.events.arrive(2'000, keyDown(false));
  run.events.arrive(2'500, keyDown(true));
  run.events.arrive(3'000, keyDown(true));
  run.runUntil(5'000);
  EXPECT_EQ(run.between(1, 5'000), (Timeline{{"key 65", 2'000}}));
}

// Every frame changes the picture; the second draw takes 25 ms.
TEST(EventLoop, FramesStayOnTheirGridAndSkipMissedOnesAfterALongDraw) {
  LoopRun run;
  run.window.drawLengths = {1'000, 25'000, 1'000};
  for (int64_t frame = 0; frame < 70'000; frame += 10'000) run.frameSteps[frame] = [&] { run.changePicture(); };
  run.runUntil(65'000);
  EXPECT_EQ(run.timesOf("frame"), (std::vector<int64_t>{0, 10'000, 40'000, 50'000, 60'000}));
}

TEST(EventLoop, OnlyAChangedPictureIsDrawn) {
  LoopRun run;
  run.frameSteps[20'000] = [&] { run.field->setText(run.field->text()); };  // the same text again
  run.frameSteps[30'000] = [&] { run.changePicture(); };
  run.runUntil(55'000);
  EXPECT_EQ(run.timesOf("draw"), (std::vector<int64_t>{0, 30'000}));
}

// The draws take 5 ms; the frame at 10 ms changes the picture, and so does
// the call served just before that frame is drawn: the draw shows both, and
// the frames after it have nothing new to draw.
TEST(EventLoop, WhatACallChangesJustBeforeADrawIsDrawnWithIt) {
  LoopRun run;
  run.window.drawLengths = {5'000};
  run.frameSteps[10'000] = [&] { run.changePicture(); };
  fl::Timer::delay([&] { run.changePicture(); }, 12);
  run.runUntil(45'000);
  EXPECT_EQ(run.timesOf("draw"), (std::vector<int64_t>{0, 12'000}));
}

// A termination signal ends the loop as the window's close does ("deactivate"),
// once what is in progress is done and what arrived before it is handled;
// what arrives after it is not. Key handlers take 2 ms; the first draw takes
// 1 ms, the later ones 5 ms.
TEST(EventLoop, ATerminationSignalEndsTheLoopAsACloseDoesWithItsOwnCode) {
  const struct {
    const char* arriving;
    int signal;
    int64_t arrival;
    std::vector<int64_t> keyArrivals;
    std::optional<int64_t> pictureChange;  // the frame step that changes the picture
    Timeline expected;
  } cases[] = {
      {"while a key is handled, with a key waiting",
       SIGTERM,
       4'000,
       {3'000, 3'500, 4'500},
       {},
       {{"key 65", 3'000}, {"key 65", 5'000}, {"deactivate", 7'000}}},
      {"during a draw",
       SIGINT,
       22'000,
       {},
       20'000,
       {{"frame", 10'000}, {"frame", 20'000}, {"draw", 20'000}, {"deactivate", 25'000}}},
      {"during a wait", SIGHUP, 23'400, {}, {}, {{"frame", 10'000}, {"frame", 20'000}, {"deactivate", 23'400}}},
  };
  for (const auto& c : cases) {
    LoopRun run;
    run.window.drawLengths = {1'000, 5'000};
    run.keyHandlerLength = 2'000;
    run.window.stage().addEventListener(fl::Event::DEACTIVATE, [&](fl::Event&) { run.note("deactivate"); });
    for (int64_t arrival : c.keyArrivals) run.events.arrive(arrival, keyDown(false));
    if (c.pictureChange) run.frameSteps[*c.pictureChange] = [&] { run.changePicture(); };
    run.events.arrive(c.arrival, fl::terminationEvent(c.signal));
    run.events.arrive(90'000, quit());  // had the signal not ended the loop
    EXPECT_EQ(run.run(), 128 + c.signal) << c.arriving;
    EXPECT_EQ(run.endingSignal, c.signal) << c.arriving;
    EXPECT_EQ(run.between(2'000, 100'000), c.expected) << c.arriving;
  }
}

// Time bounds hold to the millisecond whatever the clock read when their time
// began: the countdown ends at 3.0 s, a penalty at its duration, a picture
// appears at its onset, and so on, at every clock offset within a second.
#include <gtest/gtest.h>

#include <functional>

#include "Main.h"
#include "support/TaskHarness.h"

namespace {

const std::string kSeparator = "1\t-\t-\t-\t-\n";
const std::string kRapidRows = "1\tfalse\t1\t1\t999\n1\tfalse\t2\t2\t999\n";
const std::string kTimedRows = "1\tfalse\t1\t1\t0.7\n1\tfalse\t2\t2\t0.7\n";

struct Bound {
  const char* what;
  std::string trials;
  int milliseconds;  // the first whole millisecond at which the bound is reached
  // Starts the time that the bound ends; `at` is now.
  std::function<void(Main& task, double at)> begin;
  std::function<bool(const Main& task)> reached;
};

void show(Main& task, const std::shared_ptr<fl::DisplayObject>& object) { task.addChild(object); }

void hide(Main& task, const std::shared_ptr<fl::DisplayObject>& object) {
  if (task.contains(object)) task.removeChild(object);
}

const Bound kBounds[] = {
    {"the countdown ends at 3.0 s", kSeparator + kRapidRows, 3000,
     [](Main& task, double at) {
       task.currentState = State::InitialWait;
       task.startTime = at;
     },
     [](const Main& task) { return task.currentState != State::InitialWait; }},
    {"a penalty ends after its duration", kSeparator + kRapidRows, 1000,
     [](Main& task, double at) {
       task.currentState = State::StimulusWait;
       task.penaltyFlag = true;
       task.penaltyStartTime = at;
     },
     [](const Main& task) { return !task.penaltyFlag; }},
    {"the next picture comes once the inter-trial interval has passed", kSeparator + kRapidRows, 301,
     [](Main& task, double at) {
       task.currentState = State::StimulusInit;
       task.trialStartFlag = false;
       task.trialFileLine = 1;
       task.interTrialIntervalStart = at;
     },
     [](const Main& task) { return task.currentState == State::StimulusWait; }},
    {"the last picture goes once half the interval has passed", kSeparator + kRapidRows, 151,
     [](Main& task, double at) {
       task.currentState = State::StimulusInit;
       task.trialStartFlag = true;
       show(task, task.svgStimulus);
       task.interTrialIntervalStart = at;
     },
     [](const Main& task) { return !task.contains(task.svgStimulus); }},
    {"a timed row's picture appears at its onset", kSeparator + kTimedRows, 700,
     [](Main& task, double at) {
       task.currentState = State::TRWait;
       task.trialFileLine = 2;
       hide(task, task.svgStimulus);
       task.startTime = at;
     },
     [](const Main& task) { return task.contains(task.svgStimulus); }},
    {"a timed trial ends after its duration", kSeparator + kTimedRows, 3000,
     [](Main& task, double at) {
       task.currentState = State::TRWait;
       task.trialFileLine = 2;
       task.startTime = at;
     },
     [](const Main& task) { return task.currentState == State::TRInitialize; }},
    {"the rest between blocks ends after its time", kSeparator + kRapidRows + kSeparator + kRapidRows, 10000,
     [](Main& task, double at) {
       task.currentState = State::Rest;
       task.block = 1;
       task.trialFileLine = 4;
       task.restStartTime = at;
     },
     [](const Main& task) { return task.currentState == State::Instructions; }},
};

}  // namespace

TEST(TimeBounds, EachBoundHoldsToTheMillisecondAtEveryClockOffset) {
  constexpr int kFirstStart = 100000;  // ms; a large clock value, as later in a session
  constexpr int kTurn = 20000;         // ms per offset: longer than every bound, a whole number of seconds
  for (const Bound& bound : kBounds) {
    SCOPED_TRACE(bound.what);
    TrialSession session(bound.trials);
    int missed = 0;
    for (int offset = 0; offset < 1000; ++offset) {
      session.run.host.advance(kFirstStart + offset * (kTurn + 1) - session.run.host.nowMilliseconds());
      bound.begin(session.task, session.seconds());
      session.after(bound.milliseconds - 1);
      bool early = bound.reached(session.task);
      session.after(1);
      bool onTime = bound.reached(session.task);
      if (early || !onTime) {
        ADD_FAILURE() << "the time began at a clock offset of " << offset << " ms: "
                      << (early ? "reached a millisecond early" : "not reached on time");
        if (++missed == 5) break;
      }
    }
  }
}

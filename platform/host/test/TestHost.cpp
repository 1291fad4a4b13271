/*
 * Implements a host that tests drive by hand on a virtual clock. The constructor clears timers,
 * asset libraries and registered fonts, then makes the object the current host; the destructor
 * clears the timers again and unsets it. frame, key, keyRepeat and the focus calls pass through
 * deliver. deliver runs the event, then fires the delayed calls that are due, and turns an
 * ExitRequest into exitCode; after that nothing more is delivered. advance moves the clock from
 * one deadline to the next. Sounds, prepared pictures and message boxes are only recorded.
 */
#include "TestHost.h"

#include <fstream>

#include "fl/Application.h"
#include "fl/Assets.h"
#include "fl/Error.h"
#include "fl/Font.h"
#include "fl/SVG.h"
#include "fl/Stage.h"
#include "fl/Timer.h"
#include "fl/Utf8.h"
#include "fl/Window.h"

namespace fl {

namespace {

struct RecordedSound : SoundData {};

double fontSize(const TextFormat& format) { return format.size.value_or(12); }

}  // namespace

double FixedTextMeasure::width(const std::string& text, const TextFormat& format) {
  // A five-character text at size 12 is 5 * 12 / 2 = 30 wide.
  return static_cast<double>(characterCount(text)) * fontSize(format) / 2;
}

double FixedTextMeasure::lineHeight(const TextFormat& format) { return fontSize(format); }

TestHost::TestHost(int screenWidth, int screenHeight) : screenWidth_(screenWidth), screenHeight_(screenHeight) {
  Timer::clear();
  Assets::reset();
  Font::clearRegisteredFonts();
  Host::setCurrent(this);
}

TestHost::~TestHost() {
  Timer::clear();
  Host::setCurrent(nullptr);
}

void TestHost::openWindow(Window& window) {
  // A fullscreen window's stage takes the screen size; other windows keep the stage size they
  // have.
  if (window.attributes().fullscreen.value_or(false)) window.stage().setSize(screenWidth_, screenHeight_);
  stage_ = window.stagePointer();
}

int TestHost::run(Application& application) {
  try {
    application.update();
    return onRun ? onRun(application) : 0;
  } catch (const ExitRequest& request) {
    exitCode = request.code;
    return request.code;
  }
}

std::shared_ptr<const SoundData> TestHost::loadSound(const std::string& path, const std::string& name) {
  std::ifstream in(path, std::ios::binary);
  char header[12] = {};
  // read fails on a file shorter than 12 bytes and on one that could not be opened.
  if (!in.read(header, sizeof header)) throw Error("sound \"" + name + "\": cannot read " + path);
  // A WAV file begins with "RIFF", four size bytes, then "WAVE".
  if (std::string(header, 4) != "RIFF" || std::string(header + 8, 4) != "WAVE")
    throw Error("sound \"" + name + "\": " + path + " is not a WAV file");
  // No sample data is kept; the header check is all that loading does.
  return std::make_shared<RecordedSound>();
}

void TestHost::playSound(const Sound& sound, double, int, const SoundTransform& transform) {
  sounds.push_back({sound.name(), transform.volume, nowMilliseconds()});
}

void TestHost::preparePicture(const std::shared_ptr<const SVG>& picture, int width, int height) {
  preparedPictures.push_back({picture->name(), width, height});
}

void TestHost::showMessageBox(const std::string& caption, const std::string& text) {
  messageBoxes.emplace_back(caption, text);
}

Stage& TestHost::stage() {
  if (!stage_) stage_ = std::make_shared<Stage>(screenWidth_, screenHeight_);
  return *stage_;
}

// As the real event loop does, the calls that an event scheduled with no
// delay (a frame step's first beep) run right after it, in one turn of
// firing.
void TestHost::deliver(const std::function<void()>& event) {
  if (ended()) return;
  try {
    event();
    fireDueCalls();
  } catch (const ExitRequest& request) {
    exitCode = request.code;
  }
}

void TestHost::fireDueCalls() {
  for (Timer::Turn turn(nowMicros_); turn.hasNext();) {
    // Each fired call is logged with the virtual time in milliseconds.
    firedCallTimes.push_back(nowMilliseconds());
    turn.fireNext();
  }
}

// Each deadline reached is a turn of its own, so a call that a firing call
// schedules with no delay runs in the next turn, at the same time.
void TestHost::advance(int milliseconds) {
  // int64_t keeps milliseconds * 1000 from overflowing an int.
  int64_t target = nowMicros_ + int64_t{milliseconds} * 1000;
  for (auto deadline = Timer::nextDeadline(); deadline && *deadline <= target && !ended();
       deadline = Timer::nextDeadline()) {
    // max keeps the clock from going back when a deadline has already passed.
    nowMicros_ = std::max(nowMicros_, *deadline);
    // The empty event makes deliver only fire the calls now due and catch an exit.
    deliver([] {});
  }
  // The clock ends at the target even when no call was due or the application has ended.
  nowMicros_ = target;
}

void TestHost::frame() {
  deliver([&] { stage().dispatchEnterFrame(); });
}

void TestHost::key(int keyCode) {
  deliver([&] { stage().keyDown(keyCode, false); });
}

void TestHost::keyRepeat(int keyCode) {
  deliver([&] { stage().keyDown(keyCode, true); });
}

void TestHost::loseFocus() {
  deliver([&] { stage().windowFocus(false); });
}

void TestHost::gainFocus() {
  deliver([&] { stage().windowFocus(true); });
}

// click and type do not go through deliver: they still act after an exit and fire no due calls.
void TestHost::click(double x, double y) { stage().pointerDown(x, y); }

void TestHost::type(const std::string& text) { stage().textInput(text); }

}  // namespace fl

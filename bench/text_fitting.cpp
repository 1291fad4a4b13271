// Benchmark of fitting the session's texts to the window, measured in the
// real fonts: what a key press that shows a too-late text costs beside one
// that shows none, in a timed-response trial; what a rest frame whose
// countdown text changed costs beside one that shows the same text; and the
// power screen's first frame. The task runs on the test host (its clock is
// virtual, so only the work is timed), at 800x600 and 1920x1080, with the
// sample's texts and with a lab's long ones (a welcome and phase texts of
// about 380 characters, finger prompts of about 130).
#include <SDL_ttf.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Main.h"
#include "Percentile.h"
#include "TtfFonts.h"
#include "support/TaskHarness.h"

namespace {

constexpr int kTimedTrials = 200;

const std::string kLongText =
    "In this part you will see a picture in the middle of the screen while four beeps sound. Press the key that "
    "belongs to the picture exactly at the fourth beep, not before and not after it. Keep your fingers on the four "
    "keys all the time and look at the middle of the screen. Try to be as exact as you can: each well-timed press "
    "earns credits, and your score shows at the top of the screen.";
const std::string kLongPrompt =
    "Put your index finger on the key that is lit up and press it once, gently, so that we can check that your "
    "hand rests on the right keys.";

double microsecondsOf(const std::function<void()>& act) {
  auto start = std::chrono::steady_clock::now();
  act();
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

// The sample's locale table with the lab's long texts in every language.
std::string labTable(const std::string& sample) {
  std::istringstream lines(sample);
  std::string table;
  for (std::string line; std::getline(lines, line);) {
    std::string key = line.substr(0, line.find('\t'));
    bool phaseText = key == "powerScreen" || key.starts_with("instructions");
    if (phaseText || key.starts_with("push")) {
      const std::string& text = phaseText ? kLongText : kLongPrompt;
      line = key + "\t" + text + "\t" + text + "\t" + text;
    }
    table += line + "\n";
  }
  return table;
}

// A session of one timed block of kTimedTrials trials, then one rapid block
// after a rest, in a window of `width` x `height`.
struct Session {
  Session(fl::TtfFonts& fonts, int width, int height, bool lab) : run(width, height), task(begin(run, fonts, lab)) {}

  // The test host measures text by a fixed width: the real fonts measure it
  // from here on.
  static Main& begin(TaskRun& run, fl::TtfFonts& fonts, bool lab) {
    fl::TextMeasure::setCurrent(&fonts);
    run.folder.write("data/config.cfg", kConfigHeader + "000\tAnon\t18\tF\tR\t29.3\t16.7\tEN\tY");
    std::string trials = "1\t-\t-\t-\t-\n";
    for (int i = 0; i < kTimedTrials; ++i) trials += "1\tfalse\t1\t1\t0.8\n";
    trials += "2\t-\t-\t-\t-\n";
    for (int i = 0; i < 5; ++i) trials += "2\tfalse\t2\t2\t999\n";
    run.folder.write("tfiles/001.tfl", trials);
    if (lab) run.folder.write("locale/locale.txt", labTable(run.folder.read("locale/locale.txt")));
    return run.start();
  }

  void key(int keyCode) {
    run.host.key(keyCode);
    run.host.frame();
  }
  void after(int milliseconds) {
    run.host.advance(milliseconds);
    run.host.frame();
  }

  TaskRun run;
  Main& task;
};

void report(const char* what, std::vector<double> microseconds) {
  std::printf("  %-44s median %8.1f us   p99 %8.1f us   max %8.1f us   (n = %zu)\n", what,
              percentile(microseconds, 0.5), percentile(microseconds, 0.99), percentile(microseconds, 1),
              microseconds.size());
}

void measure(fl::TtfFonts& fonts, int width, int height, bool lab) {
  std::printf("%dx%d, %s texts\n", width, height, lab ? "a lab's long" : "the sample's");
  Session session(fonts, width, height, lab);
  fl::TestHost& host = session.run.host;
  report("power screen, first frame", {microsecondsOf([&] { host.frame(); })});
  session.key(fl::Keyboard::ENTER);
  session.key(fl::Keyboard::ENTER);
  for (int button = 1; button <= 4; ++button) session.key(kButtonKey[button]);
  session.key(fl::Keyboard::SPACE);
  session.after(3000);  // the countdown's end
  session.after(10);    // the first trial's start
  std::vector<double> plainPress;
  std::vector<double> tooLatePress;
  for (int trial = 0; trial < kTimedTrials; ++trial) {
    bool late = trial % 2 == 1;
    host.advance(late ? 1400 : 1200);
    (late ? tooLatePress : plainPress).push_back(microsecondsOf([&] { host.key(kButtonKey[1]); }));
    host.frame();
    session.after(late ? 1610 : 1810);  // the trial's end, 3 s after its start
    session.after(10);
  }
  report("timed trial, press in the window (no text)", plainPress);
  report("timed trial, press too late (text fitted)", tooLatePress);
  if (session.task.currentState != State::Rest) {
    std::printf("  the session did not reach its rest\n");
    return;
  }
  std::vector<double> sameText;
  std::vector<double> newText;
  for (int second = 0; second < 8; ++second) {
    for (int frame = 0; frame < 9; ++frame) {
      host.advance(100);
      sameText.push_back(microsecondsOf([&] { host.frame(); }));
    }
    host.advance(100);
    newText.push_back(microsecondsOf([&] { host.frame(); }));
  }
  report("rest frame, same text", sameText);
  report("rest frame, countdown text changed (fitted)", newText);
}

}  // namespace

int main() {
  if (TTF_Init() != 0) {
    std::fprintf(stderr, "SDL_ttf does not start: %s\n", TTF_GetError());
    return 1;
  }
  {
    fl::TtfFonts fonts;
    for (bool lab : {false, true}) {
      measure(fonts, 800, 600, lab);
      measure(fonts, 1920, 1080, lab);
    }
  }
  TTF_Quit();
}

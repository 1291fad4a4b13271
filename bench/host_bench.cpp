// Benchmark of the SDL host's event loop with a display list like the task's:
// how regular the frames are, how soon a key is dispatched after it arrives,
// how late delayed calls fire, how late the first beep of a trial sounds
// after the trial-start step that asks for it, and how much CPU time each
// kind of screen costs. Three measured phases:
// - "static": nothing on screen changes, so no frame is drawn;
// - "each second": a countdown text changes once a second, and a trial starts
//   with it (its picture changes and its four beeps are scheduled at 0, 400,
//   800 and 1200 ms, as a timed-response trial does);
// - "each frame": the text changes on every frame and the boxes follow the
//   keys, so every frame is drawn; trials start once a second as well.
// A warm-up before them does what "each frame" does, so that one-time costs
// (the renderer's set-up, the first text and picture) are not counted.
//
// How arrival is measured: a second thread with its own X connection injects
// key presses through XTest at random moments (not tied to frames), reading
// the host's clock just before it sends each press to the X server. The key
// listener reads the same clock, as the task does when it takes a reaction
// time. The delay therefore covers everything from the X server on: the
// server, the socket, SDL's event translation and the loop's wake-up and
// dispatch. Only the keyboard and the kernel's input path lie before it.
#include <SDL.h>
#include <time.h>

#include <cstdio>
#include <random>
#include <vector>

#include "KeySender.h"
#include "Percentile.h"
#include "SdlHost.h"
#include "fl/Application.h"
#include "fl/Font.h"
#include "fl/Process.h"
#include "fl/SVG.h"
#include "fl/Shape.h"
#include "fl/Sprite.h"
#include "fl/Stage.h"
#include "fl/System.h"
#include "fl/TextField.h"
#include "fl/Timer.h"
#include "fl/Window.h"
#include "fl/WindowAttributes.h"

namespace {

using Micros = int64_t;

constexpr Micros kWarmUp = 2'000'000;
constexpr Micros kPhaseLength = 10'000'000;
constexpr int kPhases = 3;
constexpr const char* kPhaseNames[kPhases] = {"static", "each second", "each frame"};
enum PhaseKind { kStatic, kEachSecond, kEachFrame };
constexpr Micros kTrialInterval = 1'000'000;
constexpr int kBeepInterval = 400;  // ms

constexpr const char* kPictures[2] = {
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">
  <defs><radialGradient id="g"><stop offset="0" stop-color="#ffd54f"/><stop offset="1" stop-color="#f57c00"/>
  </radialGradient></defs>
  <circle cx="50" cy="50" r="46" fill="url(#g)" stroke="#5d4037" stroke-width="3"/>
  <path d="M30 62 Q50 80 70 62" fill="none" stroke="#5d4037" stroke-width="5" stroke-linecap="round"/>
  <circle cx="36" cy="40" r="6" fill="#5d4037"/><circle cx="64" cy="40" r="6" fill="#5d4037"/>
</svg>)svg",
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">
  <rect x="8" y="8" width="84" height="84" rx="10" fill="#4fc3f7" stroke="#01579b" stroke-width="4"/>
  <path d="M25 50 L45 70 L75 30" fill="none" stroke="#01579b" stroke-width="8" stroke-linecap="round"/>
</svg>)svg"};

constexpr const char* kInstructions =
    "Place your fingers on the keys F, T, Y and J.\n"
    "A picture appears in the middle of the screen.\n"
    "Press the key that belongs to it as fast as you can.\n\n"
    "Press SPACE to begin.";

double milliseconds(Micros micros) { return micros / 1000.0; }

double cpuMilliseconds(clockid_t clock) {
  timespec time{};
  clock_gettime(clock, &time);
  return time.tv_sec * 1e3 + time.tv_nsec / 1e6;
}

struct Phase {
  std::vector<double> frameIntervals;  // ms
  std::vector<double> keyDelays;       // ms
  std::vector<double> callLateness;    // ms
  std::vector<double> firstBeepLateness;  // ms after the trial-start step
  int frames = 0;
  int changes = 0;        // frames whose picture the bench changed
  double seconds = 0;     // measured wall time
  double threadCpu = 0;   // ms of the main thread
  double processCpu = 0;  // ms of the whole process
};

class Bench {
 public:
  explicit Bench(fl::Host& host) : host_(host), sender_([&host] { return host.nowMicros(); }) {}

  void run() {
    auto font = std::make_shared<fl::Font>();
    font->name = "Liberation Sans";
    font->fontPath = FONT_FILE;
    fl::Font::registerInstance(font);
    fl::WindowAttributes attributes;
    attributes.title = "Host benchmark";
    attributes.fullscreen = true;
    attributes.frameRate = 100;
    attributes.context.emplace().background = 0xFFFFFF;
    attributes.context->vsync = false;
    fl::Application application;
    application.createWindow(attributes);
    buildDisplayList(application.window()->stage());
    application.exec();
  }

  void report() {
    const std::vector<Micros>& sent = sender_.stop();
    pairKeys(sent);
    SDL_Window* window = SDL_GetWindowFromID(1);  // the host's only window
    SDL_RendererInfo info{};
    if (window && SDL_GetRenderer(window)) SDL_GetRendererInfo(SDL_GetRenderer(window), &info);
    std::printf("Renderer: %s, stage %dx%d, 100 frames/s, %lld s per phase\n", info.name ? info.name : "?",
                stageWidth_, stageHeight_, static_cast<long long>(kPhaseLength / 1'000'000));
    std::printf("%-34s %16s %16s %16s\n", "", kPhaseNames[0], kPhaseNames[1], kPhaseNames[2]);
    printRow("frames", [](const Phase& p) { return std::to_string(p.frames); });
    printRow("frames with a change", [](const Phase& p) { return std::to_string(p.changes); });
    printRow("process CPU (% of one core)", [](const Phase& p) { return format(p.processCpu / p.seconds / 10); });
    printRow("main thread CPU (% of one core)", [](const Phase& p) { return format(p.threadCpu / p.seconds / 10); });
    printStatistics("frame interval (ms)", &Phase::frameIntervals);
    printStatistics("key arrival to dispatch (ms)", &Phase::keyDelays);
    printStatistics("delayed call lateness (ms)", &Phase::callLateness);
    printStatistics("first beep after the trial start (ms)", &Phase::firstBeepLateness);
    if (mismatches_) std::printf("WARNING: %d keys were lost or came out of order\n", mismatches_);
  }

 private:
  struct Dispatch {
    Micros time;
    int keyCode;
    int phase;
  };

  void buildDisplayList(fl::Stage& stage) {
    stageWidth_ = stage.stageWidth();
    stageHeight_ = stage.stageHeight();
    root_ = std::make_shared<fl::Sprite>();
    stage.addChild(root_);
    fl::TextFormat message("Liberation Sans", 30, 0x000000, true);
    message.align = fl::TextFormatAlign::CENTER;
    auto instructions = std::make_shared<fl::TextField>();
    instructions->setDefaultTextFormat(message);
    instructions->setText(kInstructions);
    instructions->setWidth(stageWidth_);
    instructions->setHeight(0.98 * stageHeight_);
    root_->addChild(instructions);
    for (int i = 0; i < 4; ++i) {
      boxes_[i] = std::make_shared<fl::Sprite>();
      paintBox(i, 0x808080);
      root_->addChild(boxes_[i]);
    }
    for (int i = 0; i < 2; ++i) {
      pictures_[i] = std::make_shared<fl::Shape>();
      fl::SVG::parse(kPictures[i], "bench picture")
          ->render(pictures_[i]->graphics(), (stageWidth_ - 400) / 2.0, (stageHeight_ - 400) / 2.0, 400, 400);
    }
    root_->addChild(pictures_[0]);
    timing_ = std::make_shared<fl::TextField>();
    timing_->setDefaultTextFormat(message);
    timing_->setWidth(stageWidth_);
    timing_->setHeight(0.1 * stageHeight_);
    timing_->setY(stageHeight_ / 2.0 - 300);
    root_->addChild(timing_);
    root_->addEventListener(fl::Event::ENTER_FRAME, [this](fl::Event&) { onFrame(); });
    stage.addEventListener(fl::KeyboardEvent::KEY_DOWN,
                           [this](fl::Event& event) { onKey(static_cast<fl::KeyboardEvent&>(event)); });
  }

  void paintBox(int i, uint32_t color) {
    fl::Graphics& graphics = boxes_[i]->graphics();
    graphics.clear();
    graphics.beginFill(color);
    graphics.drawRect(stageWidth_ / 2.0 + (i - 2) * 120 + 10, stageHeight_ / 2.0 + 250, 100, 100);
  }

  void onFrame() {
    Micros now = host_.nowMicros();
    if (!sending_) startSending();
    if (phase_ < 0) {
      if (now < kWarmUp) {
        showTime(now);
        return;
      }
      startPhase(0, now);
    }
    if (now - phaseStart_ >= kPhaseLength) {
      endPhase(now);
      if (phase_ + 1 == kPhases) fl::System::exit(0);
      startPhase(phase_ + 1, now);
    }
    Phase& phase = phases_[phase_];
    if (phase.frames > 0) phase.frameIntervals.push_back(milliseconds(now - lastFrame_));
    lastFrame_ = now;
    ++phase.frames;
    if (phase_ == kEachFrame) {
      showTime(now);
      ++phase.changes;
    }
    if (phase_ != kStatic && now - lastTrial_ >= kTrialInterval) startTrial(now, phase);
  }

  void showTime(Micros now) { timing_->setText("t = " + format(milliseconds(now)) + " ms"); }

  // What the trial-start step of a timed-response trial does: a new picture,
  // a new text, and the beeps scheduled, the first with no delay.
  void startTrial(Micros now, Phase& phase) {
    lastTrial_ = now;
    root_->removeChild(pictures_[trials_ % 2]);
    root_->addChild(pictures_[++trials_ % 2]);
    if (phase_ == kEachSecond) {
      timing_->setText("trial " + std::to_string(trials_));
      ++phase.changes;
    }
    int phaseIndex = phase_;
    fl::Timer::delay([this, now, phaseIndex] { phases_[phaseIndex].firstBeepLateness.push_back(
                                                   milliseconds(host_.nowMicros() - now)); },
                     0);
    for (int beep = 1; beep <= 3; ++beep) scheduleMeasuredCall(beep * kBeepInterval, [] {});
  }

  void startSending() {
    sending_ = true;
    sender_.start();
    scheduleCallChain();
  }

  void startPhase(int index, Micros now) {
    phase_ = index;
    phaseStart_ = now;
    threadCpuStart_ = cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
    processCpuStart_ = cpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
  }

  void endPhase(Micros now) {
    phases_[phase_].seconds = (now - phaseStart_) / 1e6;
    phases_[phase_].threadCpu = cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID) - threadCpuStart_;
    phases_[phase_].processCpu = cpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - processCpuStart_;
  }

  void onKey(const fl::KeyboardEvent& event) {
    dispatches_.push_back({host_.nowMicros(), event.keyCode, phase_});
    if (phase_ < 0 || phase_ == kEachFrame) {
      int box = static_cast<int>(dispatches_.size() % 4);
      paintBox(box, boxLit_[box] ? 0x808080 : 0x000000);
      boxLit_[box] = !boxLit_[box];
    }
  }

  // A delayed call whose lateness against its deadline is recorded.
  template <class Then>
  void scheduleMeasuredCall(int delay, Then then) {
    Micros deadline = host_.nowMicros() + Micros{delay} * 1000;
    fl::Timer::delay(
        [this, deadline, then] {
          if (phase_ >= 0) phases_[phase_].callLateness.push_back(milliseconds(host_.nowMicros() - deadline));
          then();
        },
        delay);
  }

  // A chain of delayed calls 3 to 47 ms apart, one pending at a time.
  void scheduleCallChain() {
    scheduleMeasuredCall(callDelay_(random_), [this] { scheduleCallChain(); });
  }

  // The n-th press sent is the n-th dispatched, with the n-th letter's code.
  void pairKeys(const std::vector<Micros>& sent) {
    for (size_t i = 0; i < dispatches_.size(); ++i) {
      const Dispatch& dispatch = dispatches_[i];
      if (i >= sent.size() || dispatch.keyCode != 65 + static_cast<int>(i % 26))
        ++mismatches_;
      else if (dispatch.phase >= 0)
        phases_[dispatch.phase].keyDelays.push_back(milliseconds(dispatch.time - sent[i]));
    }
  }

  static std::string format(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
  }

  template <class Cell>
  void printRow(const char* label, Cell cell) const {
    std::printf("%-34s %16s %16s %16s\n", label, cell(phases_[0]).c_str(), cell(phases_[1]).c_str(),
                cell(phases_[2]).c_str());
  }

  void printStatistics(const char* label, std::vector<double> Phase::*values) const {
    std::printf("%s\n", label);
    printRow("  median", [&](const Phase& p) { return format(percentile(p.*values, 0.5)); });
    printRow("  p99", [&](const Phase& p) { return format(percentile(p.*values, 0.99)); });
    printRow("  max", [&](const Phase& p) { return format(percentile(p.*values, 1.0)); });
    printRow("  samples", [&](const Phase& p) { return std::to_string((p.*values).size()); });
  }

  fl::Host& host_;
  KeySender sender_;
  int stageWidth_ = 0;
  int stageHeight_ = 0;
  std::shared_ptr<fl::Sprite> root_;
  std::shared_ptr<fl::Sprite> boxes_[4];
  bool boxLit_[4] = {};
  std::shared_ptr<fl::Shape> pictures_[2];
  std::shared_ptr<fl::TextField> timing_;
  Phase phases_[kPhases];
  bool sending_ = false;
  int phase_ = -1;  // -1 while warming up
  Micros phaseStart_ = 0;
  Micros lastFrame_ = 0;
  Micros lastTrial_ = 0;
  int trials_ = 0;
  double threadCpuStart_ = 0;
  double processCpuStart_ = 0;
  std::vector<Dispatch> dispatches_;
  std::mt19937 random_{11};
  std::uniform_int_distribution<int> callDelay_{3, 47};
  int mismatches_ = 0;
};

}  // namespace

int main() {
  fl::SdlHost host;
  Bench bench(host);
  int status = fl::runProcess(host, {}, [&bench] { bench.run(); });
  if (status == 0) bench.report();
  return status;
}

// Benchmark of a trial's picture: the time from the trial's start (taken, as
// the task takes it, once the picture is on the display list) until the frame
// that shows it has been drawn and presented, for each picture's first trial
// and for its later ones. The sample experiment's twelve stimulus pictures
// are shown in the middle of a full-screen window, 5 cm wide on a 29.3 cm
// display, as the task shows them, in a shuffled order, each four times.
// Two runs: pictures drawn at their first showing, and pictures drawn into
// the renderer's cache when they are loaded (what the task asks for once it
// knows the stimulus size).
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Percentile.h"
#include "StageRenderer.h"
#include "TtfFonts.h"
#include "fl/SVG.h"
#include "fl/Shape.h"
#include "fl/Sprite.h"
#include "fl/Stage.h"

namespace {

constexpr int kShowings = 4;
constexpr double kDisplayWidthCM = 29.3;
const char* const kStimuli[] = {"1", "2", "3", "4", "11", "12", "13", "14", "1001", "1002", "1003", "1004"};

double nowMilliseconds() {
  using Clock = std::chrono::steady_clock;
  static const Clock::time_point start = Clock::now();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Latencies {
  std::vector<double> first;
  std::vector<double> later;
};

class PictureBench {
 public:
  PictureBench(SDL_Renderer* renderer, int width, int height) : renderer_(renderer), width_(width), height_(height) {
    side_ = static_cast<int>(5 * width / kDisplayWidthCM);
  }

  // One run with a fresh renderer cache and freshly parsed pictures.
  Latencies run(bool prepareWhenLoaded) {
    fl::TtfFonts fonts;  // no text is shown
    fl::StageRenderer stageRenderer(renderer_, 0xFFFFFF, fonts);
    fl::Stage stage(width_, height_);
    auto task = std::make_shared<fl::Sprite>();
    stage.addChild(task);
    addResponseBoxes(*task);
    std::vector<std::shared_ptr<fl::SVG>> pictures;
    for (const char* code : kStimuli) {
      std::string path = std::string(SAMPLE_EXPERIMENT) + "/img/" + code + ".svg";
      pictures.push_back(fl::SVG::parse(readFile(path), path));
      if (prepareWhenLoaded) stageRenderer.prepare(pictures.back(), side_, side_);  // as the SDL host does
    }
    stageRenderer.draw(stage);  // the screen before the block

    std::vector<size_t> order;
    for (int showing = 0; showing < kShowings; ++showing)
      for (size_t i = 0; i < pictures.size(); ++i) order.push_back(i);
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    std::vector<bool> shownBefore(pictures.size(), false);
    Latencies latencies;
    std::shared_ptr<fl::Shape> shown;
    for (size_t picture : order) {
      if (shown) task->removeChild(shown);
      stageRenderer.draw(stage);  // the interval between trials, without a picture
      shown = std::make_shared<fl::Shape>();
      pictures[picture]->render(shown->graphics(), (width_ - side_) / 2, (height_ - side_) / 2, side_, side_);
      task->addChild(shown);
      double start = nowMilliseconds();
      stageRenderer.draw(stage);
      (shownBefore[picture] ? latencies.later : latencies.first).push_back(nowMilliseconds() - start);
      shownBefore[picture] = true;
    }
    return latencies;
  }

 private:
  void addResponseBoxes(fl::Sprite& task) const {
    for (int button = 1; button <= 4; ++button) {
      auto box = std::make_shared<fl::Sprite>();
      double centimetre = width_ / kDisplayWidthCM;
      box->graphics().beginFill(0xBBBBBB);
      box->graphics().drawRect(width_ / 2.0 + (3 * button - 8) * centimetre, height_ / 2.0 + 3 * centimetre,
                               centimetre, centimetre);
      task.addChild(box);
    }
  }

  SDL_Renderer* renderer_;
  int width_;
  int height_;
  int side_;
};

void printRow(const char* label, const std::vector<double>& values) {
  std::printf("  %-28s median %7.3f  p90 %7.3f  max %7.3f  samples %zu\n", label, percentile(values, 0.5),
              percentile(values, 0.9), percentile(values, 1.0), values.size());
}

}  // namespace

int main() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "no display: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Rect display{};
  SDL_GetDisplayBounds(0, &display);
  SDL_Window* window = SDL_CreateWindow("Picture benchmark", 0, 0, display.w, display.h,
                                        SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_OPENGL);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "no renderer: %s\n", SDL_GetError());
    return 1;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer, &width, &height);
  PictureBench bench(renderer, width, height);
  std::printf("Renderer: %s, stage %dx%d; from a trial's start to its picture drawn and presented (ms)\n", info.name,
              width, height);
  for (bool prepared : {false, true}) {
    Latencies latencies = bench.run(prepared);
    std::printf("%s\n", prepared ? "pictures drawn into the renderer's cache when loaded"
                                 : "pictures as loaded, drawn at their first trial");
    printRow("a picture's first trial", latencies.first);
    printRow("its later trials", latencies.later);
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

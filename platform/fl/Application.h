#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fl/DisplayObject.h"

namespace fl {

class AssetLibrary;

// A list of callbacks called in the order they were added.
template <class... Args>
class Signal {
 public:
  void add(std::function<void(Args...)> callback) { callbacks_.push_back(std::move(callback)); }
  void dispatch(Args... args) const {
    for (const auto& callback : callbacks_) callback(args...);
  }

 private:
  std::vector<std::function<void(Args...)>> callbacks_;
};

// Records whose fields can be read and set by name; an unset field is one that
// exists without a value.
struct RenderContextAttributes {
  std::optional<bool> stencil;
  std::optional<bool> depth;
  std::optional<int> colorDepth;
  std::optional<int> background;
  std::optional<bool> vsync;
  std::optional<int> antialiasing;
  std::optional<std::string> type;
  std::optional<bool> hardware;

  bool hasField(const std::string& name) const;
  // Throws when `value` does not suit the field.
  void setField(const std::string& name, const nlohmann::json& value);
};

struct WindowAttributes {
  std::optional<bool> resizable;
  std::optional<bool> allowHighDPI;
  std::optional<int> width;
  std::optional<bool> fullscreen;
  std::optional<bool> maximized;
  std::optional<int> x;
  std::optional<int> y;
  std::optional<int> height;
  std::optional<std::string> element;
  std::optional<std::string> title;
  std::optional<bool> alwaysOnTop;
  std::optional<bool> borderless;
  std::optional<bool> minimized;
  std::optional<int> frameRate;
  std::optional<bool> hidden;
  nlohmann::json parameters;
  std::optional<RenderContextAttributes> context;

  bool hasField(const std::string& name) const;
  void setField(const std::string& name, const nlohmann::json& value);
};

class Window {
 public:
  explicit Window(WindowAttributes attributes);
  const WindowAttributes& attributes() const { return attributes_; }
  Stage& stage() { return *stage_; }
  const std::shared_ptr<Stage>& stagePointer() const { return stage_; }

 private:
  WindowAttributes attributes_;
  std::shared_ptr<Stage> stage_;
};

// Loads asset libraries once the event loop runs, reporting progress.
class AssetPreloader {
 public:
  Signal<int, int> onProgress;
  Signal<> onComplete;

  void addLibrary(std::shared_ptr<AssetLibrary> library);
  void addLibraryName(const std::string& name);
  // Asks for the queued libraries to be loaded at the next update.
  void load();
  // Loads what load() asked for: libraries added by name are read from their
  // manifests (Assets::libraryPaths) and registered under their names.
  void update();

 private:
  std::vector<std::shared_ptr<AssetLibrary>> libraries_;
  std::vector<std::string> libraryNames_;
  bool requested_ = false;
  bool done_ = false;
};

// The display side of preloading: shows progress and, once started, tells
// that the application may begin.
class Preloader {
 public:
  Signal<> onComplete;

  // Shows how far loading has come; loading takes milliseconds, so there is
  // nothing to show.
  void update(int loaded, int total);
  void start();
};

class Application {
 public:
  Application() = default;
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Meta data in the order the entries were first set.
  void setMeta(const std::string& key, const std::string& value);
  const std::vector<std::pair<std::string, std::string>>& meta() const { return meta_; }

  void createWindow(const WindowAttributes& attributes);
  Window* window() const { return window_.get(); }
  AssetPreloader& preloader() { return preloader_; }

  // Runs the event loop until the application ends; returns the exit code.
  int exec();
  // One turn of the application's own work in the event loop (preloading).
  void update();

 private:
  std::vector<std::pair<std::string, std::string>> meta_;
  std::unique_ptr<Window> window_;
  AssetPreloader preloader_;
};

}  // namespace fl

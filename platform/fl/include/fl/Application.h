#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fl/AssetPreloader.h"

namespace fl {

class Window;
struct WindowAttributes;

// The desktop application: its meta data, its window and the preloading of
// its assets, run by the host's event loop.
class Application {
 public:
  Application();
  ~Application();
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
  // The termination signal (SIGTERM, SIGINT or SIGHUP) that ended the event
  // loop, as a close of the window does, if one did: exec then returned 128
  // + its number. Hosts set it.
  std::optional<int> endingSignal() const { return endingSignal_; }
  void setEndingSignal(int signal) { endingSignal_ = signal; }
  // One turn of the application's own work in the event loop (preloading).
  void update();

 private:
  std::vector<std::pair<std::string, std::string>> meta_;
  std::unique_ptr<Window> window_;
  AssetPreloader preloader_;
  std::optional<int> endingSignal_;
};

}  // namespace fl

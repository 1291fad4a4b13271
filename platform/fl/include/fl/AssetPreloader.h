#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fl/Signal.h"

namespace fl {

class AssetLibrary;

// Loads asset libraries once the event loop runs, reporting progress.
class AssetPreloader {
 public:
  Signal<int, int> onProgress;
  Signal<> onComplete;

  // A library given as an object is loaded already: nothing is left to do.
  void addLibrary(const std::shared_ptr<AssetLibrary>&) {}
  void addLibraryName(const std::string& name);
  // Asks for the queued libraries to be loaded at the next update.
  void load();
  // Loads what load() asked for: libraries added by name are read from their
  // manifests (Assets::libraryPaths) and registered under their names.
  void update();

 private:
  std::vector<std::string> libraryNames_;
  bool requested_ = false;
  bool done_ = false;
};

}  // namespace fl

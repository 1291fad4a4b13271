/*
 * Loads the named asset libraries once, on the first update after load was called, reporting
 * progress across all of them. It registers each library with Assets as it finishes, then signals
 * completion.
 */
#include "fl/AssetPreloader.h"

#include "fl/Assets.h"
#include "fl/Error.h"

namespace fl {

void AssetPreloader::addLibraryName(const std::string& name) { libraryNames_.push_back(name); }

void AssetPreloader::load() { requested_ = true; }

void AssetPreloader::update() {
  if (!requested_ || done_) return;
  // Set before any loading, so a throw below still leaves the preloader done and later updates do
  // nothing.
  done_ = true;
  std::vector<std::pair<std::string, std::shared_ptr<AssetLibrary>>> named;
  // Every manifest is read first so that the total is known before any progress is dispatched.
  int total = 0;
  for (const auto& name : libraryNames_) {
    auto path = Assets::libraryPaths.find(name);
    if (path == Assets::libraryPaths.end()) throw Error("asset library \"" + name + "\" has no manifest path");
    named.emplace_back(name, AssetLibrary::fromManifest(path->second, Assets::defaultRootPath));
    total += named.back().second->size();
  }
  int loadedBefore = 0;
  for (const auto& [name, library] : named) {
    // Progress counts across libraries: with libraries of 3 and 5 assets, the second library's
    // first asset dispatches 4 of 8.
    library->load([&](int loaded, int) { onProgress.dispatch(loadedBefore + loaded, total); });
    loadedBefore += library->size();
    Assets::registerLibrary(name, library);
  }
  onComplete.dispatch();
}

}  // namespace fl

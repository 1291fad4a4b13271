#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace fl {
class AssetLibrary;
}

// Where the assets are: the asset root, the fonts, and the manifest of the
// asset library "default".
class ManifestResources {
 public:
  static std::optional<std::string> rootPath;
  static std::optional<std::vector<std::shared_ptr<fl::AssetLibrary>>> preloadLibraries;
  static std::optional<std::vector<std::string>> preloadLibraryNames;

  // Sets the asset root ("./" unless `config` has a "rootPath"), registers the
  // fonts and points the library "default" at its manifest.
  static void init(const nlohmann::json* config);
  // After init: throws fl::Error when the library "default" is neither
  // loaded nor has its manifest file under the asset root, naming the folder
  // and the file; such a folder holds no experiment.
  static void requireExperiment();
};

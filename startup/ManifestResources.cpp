/*
 * Sets the asset root from an optional JSON configuration, registers the fonts, points the library
 * "default" at its manifest, and later checks that the root holds an experiment. init fills the
 * three static fields that requireExperiment reads unchecked, so init must run first. A library
 * that getLibrary returns goes into preloadLibraries; otherwise only its name goes into
 * preloadLibraryNames.
 */
#include "ManifestResources.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "FontAssets.h"
#include "fl/Assets.h"
#include "fl/Error.h"
#include "fl/Font.h"

namespace {

// The manifest of the library "default", under the asset root.
const std::string kManifest = "manifest/default.json";

}  // namespace

std::optional<std::string> ManifestResources::rootPath;
std::optional<std::vector<std::shared_ptr<fl::AssetLibrary>>> ManifestResources::preloadLibraries;
std::optional<std::vector<std::string>> ManifestResources::preloadLibraryNames;

void ManifestResources::init(const nlohmann::json* config) {
  preloadLibraries.emplace();
  preloadLibraryNames.emplace();
  rootPath.reset();
  if (config && config->is_object() && config->contains("rootPath")) {
    const auto& value = (*config)["rootPath"];
    // A non-string value such as 5 becomes its JSON text "5"; null leaves the root unset.
    if (!value.is_null()) rootPath = value.is_string() ? value.get<std::string>() : value.dump();
  }
  if (!rootPath) rootPath = "./";
  fl::Assets::defaultRootPath = *rootPath;
  fl::Font::registerFont<OpenflAssetsHelveticaTtf>();
  fl::Font::registerFont<OpenflAssetsImgHelveticaTtf>();
  fl::Font::registerFont<OpenflImgHelveticaTtf>();
  // No separator is added: the root "./" gives "./manifest/default.json".
  fl::Assets::libraryPaths["default"] = *rootPath + kManifest;
  if (auto library = fl::Assets::getLibrary("default"))
    preloadLibraries->push_back(library);
  else
    preloadLibraryNames->push_back("default");
}

void ManifestResources::requireExperiment() {
  if (!preloadLibraries->empty() || std::filesystem::exists(*rootPath + kManifest)) return;
  std::filesystem::path folder = std::filesystem::absolute(*rootPath).lexically_normal();
  // Normalising "./" leaves a trailing separator and an empty filename, so the parent names the
  // folder itself.
  if (!folder.has_filename()) folder = folder.parent_path();
  throw fl::Error("the folder " + folder.string() + " holds no experiment: it has no " + kManifest +
                  "; start QELT Task in an experiment folder (scripts/run lays out the sample experiment in a "
                  "folder that is new or empty)");
}

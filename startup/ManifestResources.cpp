#include "ManifestResources.h"

#include <nlohmann/json.hpp>

#include "FontAssets.h"
#include "fl/Assets.h"
#include "fl/Font.h"

std::optional<std::string> ManifestResources::rootPath;
std::optional<std::vector<std::shared_ptr<fl::AssetLibrary>>> ManifestResources::preloadLibraries;
std::optional<std::vector<std::string>> ManifestResources::preloadLibraryNames;

void ManifestResources::init(const nlohmann::json* config) {
  preloadLibraries.emplace();
  preloadLibraryNames.emplace();
  rootPath.reset();
  if (config && config->is_object() && config->contains("rootPath")) {
    const auto& value = (*config)["rootPath"];
    if (!value.is_null()) rootPath = value.is_string() ? value.get<std::string>() : value.dump();
  }
  if (!rootPath) rootPath = "./";
  fl::Assets::defaultRootPath = *rootPath;
  fl::Font::registerFont<OpenflAssetsHelveticaTtf>();
  fl::Font::registerFont<OpenflAssetsImgHelveticaTtf>();
  fl::Font::registerFont<OpenflImgHelveticaTtf>();
  fl::Assets::libraryPaths["default"] = *rootPath + "manifest/default.json";
  if (auto library = fl::Assets::getLibrary("default"))
    preloadLibraries->push_back(library);
  else
    preloadLibraryNames->push_back("default");
}

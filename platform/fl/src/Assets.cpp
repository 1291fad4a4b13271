/*
 * Reads JSON asset manifests (an "assets" array of id, path, type and an optional className) into
 * libraries and loads each entry's file from the root path. Loaded libraries live in a
 * process-wide registry by name. An asset id is "library:id", or a bare id for the library named
 * "default"; a lookup throws Error when the library or the asset is missing.
 */
#include "fl/Assets.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "fl/Error.h"
#include "fl/Font.h"
#include "fl/Host.h"

namespace fl {

std::string Assets::defaultRootPath;
std::map<std::string, std::string> Assets::libraryPaths;

namespace {

// Reads in binary; throws Error naming `what` and the path when the file cannot be opened or
// reading fails.
std::string readWholeFile(const std::string& path, const std::string& what) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Error(what + ": cannot read " + path);
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) throw Error(what + ": cannot read " + path);
  return content.str();
}

}  // namespace

std::shared_ptr<AssetLibrary> AssetLibrary::fromManifest(const std::string& manifestPath, const std::string& rootPath) {
  std::string text = readWholeFile(manifestPath, "asset manifest");
  auto library = std::make_shared<AssetLibrary>();
  library->manifestPath_ = manifestPath;
  library->rootPath_ = rootPath;
  // JSON parse errors and missing or mistyped fields become an Error naming the manifest; the
  // Error for an unknown type is not a JSON exception and passes through unchanged.
  try {
    auto manifest = nlohmann::json::parse(text);
    for (const auto& asset : manifest.at("assets")) {
      Entry entry{asset.at("id").get<std::string>(), asset.at("path").get<std::string>(),
                  asset.at("type").get<std::string>(), asset.value("className", "")};
      if (entry.type != "text" && entry.type != "sound" && entry.type != "font")
        throw Error("asset \"" + entry.id + "\" has the unknown type \"" + entry.type + "\"");
      library->entries_.push_back(std::move(entry));
    }
  } catch (const nlohmann::json::exception& error) {
    throw Error("asset manifest " + manifestPath + " is malformed: " + error.what());
  }
  return library;
}

// Loads entries in manifest order, calling progress with the count so far and size(), e.g. (1,3),
// (2,3), (3,3); a failing entry throws and the rest are not loaded.
void AssetLibrary::load(const std::function<void(int, int)>& progress) {
  int loaded = 0;
  for (const auto& entry : entries_) {
    loadEntry(entry);
    if (progress) progress(++loaded, size());
  }
}

void AssetLibrary::loadEntry(const Entry& entry) {
  // No separator is inserted, so rootPath_ has to end in one unless the entry paths begin with
  // one.
  std::string path = rootPath_ + entry.path;
  std::string what = "asset \"" + entry.id + "\"";
  if (entry.type == "text") {
    // A later entry with the same id replaces an earlier one.
    texts_[entry.id] = readWholeFile(path, what);
  } else if (entry.type == "sound") {
    sounds_[entry.id] = std::make_shared<Sound>(entry.id, Host::current().loadSound(path, entry.id));
  } else {
    // The content is discarded; the read only proves the font file exists and can be read.
    readWholeFile(path, what);  // text cannot be drawn without its font file
    // A named font class must already be registered with FontClasses.
    if (!entry.className.empty() && !FontClasses::create(entry.className))
      throw Error(what + ": no font class named " + entry.className);
  }
}

// Always throws, so the lookups below never dereference end().
void AssetLibrary::missing(const std::string& kind, const std::string& id) const {
  throw Error("there is no " + kind + " asset \"" + id + "\" in the asset library (" + manifestPath_ + ")");
}

const std::string& AssetLibrary::getText(const std::string& id) const {
  auto found = texts_.find(id);
  if (found == texts_.end()) missing("text", id);
  return found->second;
}

std::shared_ptr<Sound> AssetLibrary::getSound(const std::string& id) const {
  auto found = sounds_.find(id);
  if (found == sounds_.end()) missing("sound", id);
  return found->second;
}

// A function-local static, so the registry exists on first use whatever the order of static
// initialization.
std::map<std::string, std::shared_ptr<AssetLibrary>>& Assets::libraries() {
  static std::map<std::string, std::shared_ptr<AssetLibrary>> loaded;
  return loaded;
}

std::shared_ptr<AssetLibrary> Assets::getLibrary(const std::string& name) {
  auto found = libraries().find(name);
  return found == libraries().end() ? nullptr : found->second;
}

void Assets::registerLibrary(const std::string& name, std::shared_ptr<AssetLibrary> library) {
  libraries()[name] = std::move(library);
}

// Clears the loaded libraries, the manifest paths and the root path together.
void Assets::reset() {
  libraries().clear();
  libraryPaths.clear();
  defaultRootPath.clear();
}

// Splits at the first colon: "ui:logo" gives library "ui" and asset "logo", "logo" gives "default"
// and "logo", and "a:b:c" gives "a" and "b:c".
const AssetLibrary& Assets::libraryOf(const std::string& id, std::string& assetId) {
  auto colon = id.find(':');
  std::string name = colon == std::string::npos ? "default" : id.substr(0, colon);
  assetId = colon == std::string::npos ? id : id.substr(colon + 1);
  auto library = getLibrary(name);
  if (!library) throw Error("asset \"" + id + "\": the asset library \"" + name + "\" is not loaded");
  return *library;
}

// Returns a copy of the text.
std::string Assets::getText(const std::string& id) {
  std::string assetId;
  return libraryOf(id, assetId).getText(assetId);
}

std::shared_ptr<Sound> Assets::getSound(const std::string& id) {
  std::string assetId;
  return libraryOf(id, assetId).getSound(assetId);
}

}  // namespace fl

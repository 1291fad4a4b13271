#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "fl/Sound.h"

namespace fl {

// A set of assets named by id, listed in a JSON manifest:
//   {"assets": [{"id": "img/1.svg", "path": "img/1.svg", "type": "text"},
//               {"id": "audio/beep.wav", "path": "audio/beep.wav", "type": "sound"},
//               {"id": "assets/helvetica.ttf", "path": "assets/helvetica.ttf",
//                "type": "font", "className": "__ASSET__assets_helvetica_ttf"}]}
// Paths are relative to the asset root. Loading reads every text, decodes every
// sound and creates every font class; a missing or unreadable file is an error
// that names the asset and its path.
class AssetLibrary {
 public:
  // Reads the manifest; throws when it is missing or malformed.
  static std::shared_ptr<AssetLibrary> fromManifest(const std::string& manifestPath, const std::string& rootPath);

  int size() const { return static_cast<int>(entries_.size()); }
  // Loads every asset, reporting (loaded, total) after each one.
  void load(const std::function<void(int, int)>& progress);

  const std::string& getText(const std::string& id) const;
  std::shared_ptr<Sound> getSound(const std::string& id) const;

 private:
  struct Entry {
    std::string id;
    std::string path;
    std::string type;
    std::string className;
  };
  void loadEntry(const Entry& entry);
  [[noreturn]] void missing(const std::string& kind, const std::string& id) const;

  std::string manifestPath_;
  std::string rootPath_;
  std::vector<Entry> entries_;
  std::map<std::string, std::string> texts_;
  std::map<std::string, std::shared_ptr<Sound>> sounds_;
};

// The registry of asset libraries; ids without a "library:" prefix belong to
// the library "default".
class Assets {
 public:
  static std::string defaultRootPath;
  static std::map<std::string, std::string> libraryPaths;

  // Null when no library of that name has been loaded.
  static std::shared_ptr<AssetLibrary> getLibrary(const std::string& name);
  static void registerLibrary(const std::string& name, std::shared_ptr<AssetLibrary> library);
  // Forgets every library, path and root (for a fresh start in tests).
  static void reset();

  static std::string getText(const std::string& id);
  static std::shared_ptr<Sound> getSound(const std::string& id);

 private:
  static const AssetLibrary& libraryOf(const std::string& id, std::string& assetId);
  static std::map<std::string, std::shared_ptr<AssetLibrary>>& libraries();
};

}  // namespace fl

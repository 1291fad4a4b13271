/*
 * Keeps a process-wide list of registered fonts and a registry of font-class factories by name;
 * resolve turns a font name into a file path.
 */
#include "fl/Font.h"

#include <filesystem>

#include "fl/Assets.h"

namespace fl {

namespace {

std::vector<std::shared_ptr<Font>>& fonts() {
  static std::vector<std::shared_ptr<Font>> registered;
  return registered;
}

}  // namespace

void Font::registerInstance(std::shared_ptr<Font> font) { fonts().push_back(std::move(font)); }

const std::vector<std::shared_ptr<Font>>& Font::registeredFonts() { return fonts(); }

void Font::clearRegisteredFonts() { fonts().clear(); }

// Tries a file of that name under the asset root, then the first registered font with that name,
// then the first registered font of all; unset when no font is registered.
std::optional<std::string> Font::resolve(const std::optional<std::string>& fontName) {
  if (fontName) {
    std::string underRoot = Assets::defaultRootPath + *fontName;
    std::error_code ignored;
    // An error while checking counts as no file.
    if (std::filesystem::is_regular_file(underRoot, ignored)) return underRoot;
    for (const auto& font : fonts())
      if (font->name == *fontName) return font->fontPath;
  }
  if (fonts().empty()) return std::nullopt;
  return fonts().front()->fontPath;
}

std::map<std::string, FontClasses::Factory>& FontClasses::registry() {
  static std::map<std::string, Factory> classes;
  return classes;
}

void FontClasses::add(const std::string& className, Factory factory) { registry()[className] = std::move(factory); }

std::shared_ptr<FontData> FontClasses::create(const std::string& className) {
  auto found = registry().find(className);
  // An unknown name gives null; each call runs the factory anew.
  return found == registry().end() ? nullptr : found->second();
}

}  // namespace fl

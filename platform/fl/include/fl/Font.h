#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fl {

// A font file with the name that text formats may use for it.
class FontData {
 public:
  virtual ~FontData() = default;
  std::string name;
  std::string fontPath;
};

// A font that can be registered with the text engine.
class Font : public FontData {
 public:
  // Creates a font of class T and makes it available under its name.
  template <class T>
  static void registerFont() {
    registerInstance(std::make_shared<T>());
  }
  static void registerInstance(std::shared_ptr<Font> font);
  static const std::vector<std::shared_ptr<Font>>& registeredFonts();
  static void clearRegisteredFonts();

  // The font file for a text format's font name: a file of that name under the
  // asset root, else the file of a registered font of that name, else the
  // first registered font's file; nothing when no font is registered.
  static std::optional<std::string> resolve(const std::optional<std::string>& fontName);
};

// Font classes by the names an asset manifest uses for them.
class FontClasses {
 public:
  using Factory = std::function<std::shared_ptr<FontData>()>;
  static void add(const std::string& className, Factory factory);
  // Null when no class of that name exists.
  static std::shared_ptr<FontData> create(const std::string& className);

 private:
  static std::map<std::string, Factory>& registry();
};

}  // namespace fl

/*
 * Defines six font asset classes that each point the same font name at one of three relative file
 * paths under the asset root. It also registers a factory for each one with fl::FontClasses under
 * its className.
 */
#include "FontAssets.h"

#include <memory>

#include "ManifestResources.h"

namespace {

const char* const kFontName = "Helvetica World";

// The font file under the asset root as it stands when the font is made.
void describe(fl::FontData& font, const char* file) {
  // With no root set, the path stays relative, as in "assets/helvetica.ttf".
  font.fontPath = ManifestResources::rootPath.value_or("") + file;
  font.name = kFontName;
}

template <class T>
void addClass() {
  // The factory makes a new object on each call, so each object takes the root path as it stands
  // at that time.
  fl::FontClasses::add(T::className, [] { return std::make_shared<T>(); });
}

}  // namespace

AssetsHelveticaTtf::AssetsHelveticaTtf() { describe(*this, "assets/helvetica.ttf"); }
AssetsImgHelveticaTtf::AssetsImgHelveticaTtf() { describe(*this, "assets/img/helvetica.ttf"); }
ImgHelveticaTtf::ImgHelveticaTtf() { describe(*this, "img/helvetica.ttf"); }
OpenflAssetsHelveticaTtf::OpenflAssetsHelveticaTtf() { describe(*this, "assets/helvetica.ttf"); }
OpenflAssetsImgHelveticaTtf::OpenflAssetsImgHelveticaTtf() { describe(*this, "assets/img/helvetica.ttf"); }
OpenflImgHelveticaTtf::OpenflImgHelveticaTtf() { describe(*this, "img/helvetica.ttf"); }

void registerFontAssetClasses() {
  addClass<AssetsHelveticaTtf>();
  addClass<AssetsImgHelveticaTtf>();
  addClass<ImgHelveticaTtf>();
  addClass<OpenflAssetsHelveticaTtf>();
  addClass<OpenflAssetsImgHelveticaTtf>();
  addClass<OpenflImgHelveticaTtf>();
}

#pragma once

#include "fl/Font.h"

// The font files of the asset root, all named "Helvetica World". The asset
// layer knows each class by the name in its className; the first three are
// made only through those names, by an asset library whose manifest lists
// them, and the last three are registered with the text engine at start-up.

class AssetsHelveticaTtf : public fl::FontData {
 public:
  static constexpr const char* className = "__ASSET__assets_helvetica_ttf";
  AssetsHelveticaTtf();
};

class AssetsImgHelveticaTtf : public fl::FontData {
 public:
  static constexpr const char* className = "__ASSET__assets_img_helvetica_ttf";
  AssetsImgHelveticaTtf();
};

class ImgHelveticaTtf : public fl::FontData {
 public:
  static constexpr const char* className = "__ASSET__img_helvetica_ttf";
  ImgHelveticaTtf();
};

class OpenflAssetsHelveticaTtf : public fl::Font {
 public:
  static constexpr const char* className = "__ASSET__OPENFL__assets_helvetica_ttf";
  OpenflAssetsHelveticaTtf();
};

class OpenflAssetsImgHelveticaTtf : public fl::Font {
 public:
  static constexpr const char* className = "__ASSET__OPENFL__assets_img_helvetica_ttf";
  OpenflAssetsImgHelveticaTtf();
};

class OpenflImgHelveticaTtf : public fl::Font {
 public:
  static constexpr const char* className = "__ASSET__OPENFL__img_helvetica_ttf";
  OpenflImgHelveticaTtf();
};

// Makes the six classes known to the asset layer by their class names.
void registerFontAssetClasses();

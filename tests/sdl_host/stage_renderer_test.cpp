// The stage renderer drawing into a surface through SDL's software renderer,
// checked pixel by pixel; no window or display is needed.
#include <gtest/gtest.h>

#include "StageRenderer.h"
#include "fl/Font.h"
#include "fl/SVG.h"
#include "fl/Shape.h"
#include "fl/Sprite.h"
#include "fl/Stage.h"
#include "fl/TextField.h"

namespace {

// The textures made through SDL_CreateTexture, which the tests are linked to
// wrap: the stage renderer makes one for each picture that it rasterizes
// (text comes through SDL_CreateTextureFromSurface).
int texturesMade = 0;

}  // namespace

extern "C" SDL_Texture* __real_SDL_CreateTexture(SDL_Renderer* renderer, Uint32 format, int access, int width,
                                                 int height);
extern "C" SDL_Texture* __wrap_SDL_CreateTexture(SDL_Renderer* renderer, Uint32 format, int access, int width,
                                                 int height) {
  ++texturesMade;
  return __real_SDL_CreateTexture(renderer, format, access, width, height);
}

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 100;
constexpr uint32_t kWhite = 0xFFFFFF;

struct Bounds {
  int left;
  int right;
  int top;
  int bottom;
};

struct StageRendererTest : ::testing::Test {
  StageRendererTest() {
    TTF_Init();
    auto font = std::make_shared<fl::Font>();
    font->name = "Liberation Sans";
    font->fontPath = FONT_DIRECTORY "/LiberationSans-Regular.ttf";
    fl::Font::registerInstance(font);
  }
  ~StageRendererTest() override {
    renderer.reset();
    fonts.reset();
    SDL_DestroyRenderer(sdlRenderer);
    SDL_FreeSurface(surface);
    fl::Font::clearRegisteredFonts();
    TTF_Quit();
  }

  // The colour on screen at (x, y), as 0xRRGGBB.
  uint32_t pixel(int x, int y) const {
    return static_cast<const uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x] & 0xFFFFFF;
  }
  // The extent of the dark pixels (text, caret), edges included.
  Bounds ink() const {
    int left = kWidth, right = -1, top = kHeight, bottom = -1;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if ((pixel(x, y) & 0xFF) < 128) {
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    return {left, right, top, bottom};
  }
  int inkCount() const {
    int count = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) count += (pixel(x, y) & 0xFF) < 128;
    return count;
  }
  std::shared_ptr<fl::TextField> addField(const std::string& text, fl::TextFormat format) {
    auto field = std::make_shared<fl::TextField>();
    field->setDefaultTextFormat(format);
    field->setText(text);
    field->setWidth(kWidth);
    field->setHeight(kHeight);
    stage.addChild(field);
    return field;
  }

  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdlRenderer = SDL_CreateSoftwareRenderer(surface);
  std::optional<fl::TtfFonts> fonts{std::in_place};
  std::optional<fl::StageRenderer> renderer{std::in_place, sdlRenderer, kWhite, *fonts};
  fl::Stage stage{kWidth, kHeight};
};

fl::TextFormat textFormat(fl::TextFormatAlign align, bool bold = false) {
  fl::TextFormat format("Liberation Sans", 20, 0x000000, bold);
  format.align = align;
  return format;
}

TEST_F(StageRendererTest, PaintsLaterChildrenOverEarlierOnesAtTheirParentsOffset) {
  auto red = std::make_shared<fl::Shape>();
  red->graphics().beginFill(0xFF0000);
  red->graphics().drawRect(10, 10, 40, 40);
  auto container = std::make_shared<fl::Sprite>();
  container->setX(20);
  auto blue = std::make_shared<fl::Shape>();
  blue->graphics().beginFill(0x0000FF);
  blue->graphics().drawRect(10, 10, 40, 40);
  container->addChild(blue);
  stage.addChild(red);
  stage.addChild(container);

  renderer->draw(stage);

  EXPECT_EQ(pixel(15, 20), 0xFF0000u);
  EXPECT_EQ(pixel(35, 20), 0x0000FFu);  // both rectangles: blue is on top
  EXPECT_EQ(pixel(65, 20), 0x0000FFu);
  EXPECT_EQ(pixel(75, 20), kWhite);
}

TEST_F(StageRendererTest, BlendsFillsByAlphaAndSkipsTransparentOnes) {
  auto shape = std::make_shared<fl::Shape>();
  shape->graphics().beginFill(0x000000, 0.5);
  shape->graphics().drawRect(0, 0, 50, 50);
  shape->graphics().beginFill(0x000000, 0);
  shape->graphics().drawRect(100, 0, 50, 50);
  stage.addChild(shape);

  renderer->draw(stage);

  EXPECT_NEAR(static_cast<int>(pixel(25, 25) & 0xFF), 128, 2);
  EXPECT_EQ(pixel(125, 25), kWhite);
}

// A half-transparent red picture over white comes out light red: the
// picture's premultiplied pixels are blended as straight alpha.
TEST_F(StageRendererTest, StretchesPicturesToTheirRectangleWithTheirTransparency) {
  auto picture = fl::SVG::parse(R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">
      <rect width="10" height="10" fill="#ff0000" fill-opacity="0.5"/></svg>)",
                                "half red");
  auto shape = std::make_shared<fl::Shape>();
  picture->render(shape->graphics(), 20, 10, 100, 30);
  stage.addChild(shape);

  renderer->draw(stage);

  uint32_t inside = pixel(110, 35);
  EXPECT_NEAR(static_cast<int>(inside >> 16), 255, 3);  // 191 if blended premultiplied
  EXPECT_NEAR(static_cast<int>(inside >> 8 & 0xFF), 128, 3);
  EXPECT_EQ(pixel(125, 35), kWhite);
  EXPECT_EQ(pixel(110, 45), kWhite);
}

// A picture prepared at the size it is shown at is rasterized before its
// first frame; the frames that show it only copy it. Shown at another size
// too, it is rasterized once more, once.
TEST_F(StageRendererTest, APreparedPictureIsShownFromTheCache) {
  auto picture = fl::SVG::parse(R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="3">
      <rect width="4" height="3" fill="#ff0000"/></svg>)",
                                "red");
  const int before = texturesMade;
  renderer->prepare(picture, 40, 30);
  EXPECT_EQ(texturesMade - before, 1) << "prepare rasterized the picture";
  EXPECT_EQ(renderer->cachedPictureCount(), 1u);

  auto shape = std::make_shared<fl::Shape>();
  picture->render(shape->graphics(), 100, 50, 40, 30);
  stage.addChild(shape);
  renderer->draw(stage);
  renderer->draw(stage);
  EXPECT_EQ(texturesMade - before, 1) << "the frames rasterized nothing more";
  EXPECT_EQ(renderer->cachedPictureCount(), 1u);
  EXPECT_EQ(pixel(120, 65), 0xFF0000u);

  picture->render(shape->graphics(), 10, 10, 20, 15);
  renderer->draw(stage);
  renderer->draw(stage);
  EXPECT_EQ(texturesMade - before, 2) << "the second size, once";
  EXPECT_EQ(renderer->cachedPictureCount(), 2u);
  EXPECT_EQ(pixel(20, 20), 0xFF0000u);
}

TEST_F(StageRendererTest, AlignsEachLineWithinTheGutter) {
  auto field = addField("Hi", textFormat(fl::TextFormatAlign::LEFT));
  renderer->draw(stage);
  Bounds left = ink();
  EXPECT_GE(left.left, 2);
  EXPECT_LT(left.left, 6);

  field->setTextFormat(textFormat(fl::TextFormatAlign::RIGHT));
  renderer->draw(stage);
  Bounds right = ink();
  EXPECT_LE(right.right, kWidth - 3);
  EXPECT_GT(right.right, kWidth - 8);

  field->setTextFormat(textFormat(fl::TextFormatAlign::CENTER));
  renderer->draw(stage);
  Bounds centred = ink();
  EXPECT_NEAR((centred.left + centred.right) / 2.0, kWidth / 2.0, 3);
}

TEST_F(StageRendererTest, BreaksLinesAtLineFeeds) {
  addField("I", textFormat(fl::TextFormatAlign::LEFT));
  renderer->draw(stage);
  Bounds oneLine = ink();
  stage.removeChild(stage.getChildAt(0));
  addField("I\nI", textFormat(fl::TextFormatAlign::LEFT));
  renderer->draw(stage);
  Bounds twoLines = ink();

  EXPECT_EQ(twoLines.left, oneLine.left);
  EXPECT_EQ(twoLines.top, oneLine.top);
  EXPECT_GT(twoLines.bottom - oneLine.bottom, 15);  // the second line lies a line height lower
}

TEST_F(StageRendererTest, ClipsTextToTheField) {
  auto field = addField("WWWWWWWWWWWWWWWW", textFormat(fl::TextFormatAlign::LEFT));
  field->setWidth(60);
  field->setHeight(12);
  renderer->draw(stage);
  Bounds clipped = ink();
  EXPECT_LT(clipped.right, 60);
  EXPECT_LT(clipped.bottom, 12);
}

TEST_F(StageRendererTest, DrawsBoldTextWithTheBoldFace) {
  auto field = addField("Bold", textFormat(fl::TextFormatAlign::LEFT));
  renderer->draw(stage);
  int regular = inkCount();
  field->setTextFormat(textFormat(fl::TextFormatAlign::LEFT, true));
  renderer->draw(stage);
  EXPECT_GT(inkCount(), regular * 5 / 4);
}

TEST_F(StageRendererTest, ShowsTheCaretOnlyInTheFocusedInputField) {
  auto field = addField("", textFormat(fl::TextFormatAlign::LEFT));
  field->setType(fl::TextFieldType::INPUT);
  renderer->draw(stage);
  EXPECT_EQ(inkCount(), 0);

  stage.setFocus(field.get());
  renderer->draw(stage);
  Bounds caret = ink();
  EXPECT_EQ(caret.left, 2);
  EXPECT_EQ(caret.right, 2);
  EXPECT_EQ(caret.top, 2);
  EXPECT_GT(caret.bottom - caret.top, 15);  // a line-high bar

  field->insertText("ab");
  renderer->draw(stage);
  EXPECT_GT(ink().right, 15);  // the caret moved past the typed text
}

// A line wider than its input field scrolls so that the caret stays in
// view: typed at the end, the end shows, whole; back at the start, the start.
TEST_F(StageRendererTest, TheCaretOfALongLineIsDrawnInsideTheField) {
  auto field = addField("", textFormat(fl::TextFormatAlign::LEFT));
  field->setType(fl::TextFieldType::INPUT);
  field->insertText(std::string(40, 'W'));
  stage.setFocus(field.get());
  renderer->draw(stage);
  int withCaret = inkCount();
  stage.setFocus(nullptr);
  renderer->draw(stage);
  EXPECT_GT(withCaret - inkCount(), 15) << "a line-high caret is drawn";
  EXPECT_LT(ink().right, kWidth - 1) << "the last W shows whole, not cut by the field's edge";

  field->moveCaretHome();
  stage.setFocus(field.get());
  renderer->draw(stage);
  EXPECT_EQ(ink().left, 2) << "the caret, at the start of the line again";
  stage.setFocus(nullptr);
  renderer->draw(stage);
  EXPECT_LT(ink().left, 6) << "the first W shows";
}

// Whether a frame is drawn at all is the event loop's decision (see
// event_loop_test.cpp); what it draws is the text as it is now.
TEST_F(StageRendererTest, RendersAChangedTextAgain) {
  auto field = addField("", textFormat(fl::TextFormatAlign::LEFT));
  renderer->draw(stage);
  EXPECT_EQ(inkCount(), 0);

  field->setText("new");
  renderer->draw(stage);
  EXPECT_GT(inkCount(), 0);  // the text was rendered again, not taken from the cache
}

// A line thousands of pixels wide (a long locale text or a typed value) is
// rendered only where it shows, so no texture outgrows the renderer's limit.
TEST_F(StageRendererTest, RendersOnlyThePartOfALongLineThatLiesInTheField) {
  const std::string kLong(3000, 'W');
  fl::TextRenderer text(sdlRenderer, *fonts);
  for (auto align : {fl::TextFormatAlign::LEFT, fl::TextFormatAlign::CENTER, fl::TextFormatAlign::RIGHT}) {
    auto field = addField(kLong, textFormat(align));
    fl::TextImage image = text.render(*field);
    ASSERT_FALSE(image.runs.empty());
    for (const auto& run : image.runs) {
      EXPECT_LE(run.place.w, kWidth + 40) << "no more than the field and the two characters its edges cut";
      EXPECT_GT(run.place.x + run.place.w, 0);
      EXPECT_LT(run.place.x, kWidth);
    }
    stage.removeChild(field);
  }
}

TEST_F(StageRendererTest, ALongLineShowsLikeItsVisibleStart) {
  auto shortField = addField(std::string(12, 'W'), textFormat(fl::TextFormatAlign::LEFT));
  renderer->draw(stage);
  int shortInk = inkCount();
  Bounds shortBounds = ink();
  stage.removeChild(shortField);
  addField(std::string(3000, 'W'), textFormat(fl::TextFormatAlign::LEFT));
  renderer->draw(stage);
  EXPECT_EQ(inkCount(), shortInk) << "twelve W already reach past the field's edge";
  EXPECT_EQ(ink().right, shortBounds.right);
}

TEST_F(StageRendererTest, TextEndsAtANulCharacterAndZeroWidthTextDrawsNothing) {
  auto field = addField("ab", textFormat(fl::TextFormatAlign::LEFT));
  renderer->draw(stage);
  int ab = inkCount();
  field->setText(std::string("ab\0cd", 5));
  renderer->draw(stage);
  EXPECT_EQ(inkCount(), ab);
  for (const std::string& nothing : {std::string("\0ab", 3), std::string("\xE2\x80\x8B")}) {  // NUL first; U+200B
    field->setText(nothing);
    EXPECT_NO_THROW(renderer->draw(stage));
    EXPECT_EQ(inkCount(), 0);
  }
}

}  // namespace

// The texts of the session's screens, fitted to the window: each shown whole
// inside it and clear of the pictures, the boxes, the chart and the debug
// label. A text that fits is shown as ever; one that wrapping cannot show so
// is drawn smaller, step by step, down to 60 % of its size, and past that
// cut at the window's edge, which stderr names once. Texts are fitted when
// they change, never in a frame that shows the same text again.
#include <algorithm>
#include <cmath>
#include <iostream>

#include "Conversions.h"
#include "Main.h"
#include "Messages.h"
#include "fl/Error.h"
#include "fl/Stage.h"
#include "fl/TextLayout.h"
#include "fl/TextMeasure.h"
#include "fl/WrapText.h"

namespace {

// The smallest size of a text, in percent of its format's.
constexpr double kSmallestPercent = 60;

bool overlap(const fl::Rectangle& a, const fl::Rectangle& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool within(const fl::Rectangle& inner, const fl::Rectangle& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

}  // namespace

void Main::showMessage(const ScreenText& message) {
  if (message.text == askedMessage && messageField->text() == shownMessage) return;
  fitText(*messageField, message, true);
  askedMessage = message.text;
  shownMessage = messageField->text();
}

void Main::showTimingText(const std::string& text) {
  if (timingMessageField->text() == text) return;
  fitText(*timingMessageField, {text, localeTextsReading(locale, text)}, false);
}

void Main::showFingerPrompt(LocaleText prompt) {
  std::string text = toText(locale.*prompt);
  if (fingerMessageField->text() == text) return;
  fitText(*fingerMessageField, {text, {prompt}}, false);
}

// Tries the message format's size, then each whole pixel less; what is on
// show around the text stays as it is meanwhile.
void Main::fitText(fl::TextField& field, const ScreenText& shown, bool flowsBesideThings) {
  fl::TextFormat format = *messageFormat;
  double usual = format.size.value_or(0);
  double smallest = std::ceil(usual * kSmallestPercent / 100);
  std::vector<fl::Rectangle> beside = flowsBesideThings ? drawnBesideTexts() : std::vector<fl::Rectangle>();
  std::vector<fl::Rectangle> keptClear = keptClearOfTexts();
  for (double size = usual;; --size) {
    format.size = size;
    field.setDefaultTextFormat(format);
    field.setText(flowsBesideThings ? flowedText(field, shown.text, beside) : shown.text);
    if (showsWhole(field, layOutWhole(field), keptClear)) return;
    if (size - 1 < smallest) break;
  }
  reportCutText(shown);
}

// The field's lines, the field first grown to hold them all, so that only
// the window cuts a text.
fl::TextLayout Main::layOutWhole(fl::TextField& field) {
  fl::TextLayout layout(field, fl::TextMeasure::current());
  double linesHeight = layout.textHeight() + 2 * fl::TextLayout::kGutter;
  if (field.height() >= linesHeight) return layout;
  field.setHeight(linesHeight);
  return fl::TextLayout(field, fl::TextMeasure::current());
}

// `text` broken into the lines of `field`, whose lines are centred: each
// line as wide as the field within its gutters, and in the rows of what
// stands `beside` the text as wide as leaves it clear, on both sides alike.
std::string Main::flowedText(const fl::TextField& field, const std::string& text,
                             const std::vector<fl::Rectangle>& beside) {
  fl::TextMeasure& measure = fl::TextMeasure::current();
  const fl::TextFormat& format = field.defaultTextFormat();
  double lineHeight = measure.lineHeight(format);
  double middle = field.x() + field.width() / 2;
  auto roomAt = [&](double top) {
    double room = field.width() - 2 * fl::TextLayout::kGutter;
    for (const fl::Rectangle& thing : beside) {
      if (thing.y >= top + lineHeight || thing.y + thing.height <= top) continue;
      if (thing.x + thing.width <= middle) room = std::min(room, 2 * (middle - thing.x - thing.width));
      if (thing.x >= middle) room = std::min(room, 2 * (thing.x - middle));
    }
    return room;
  };
  double firstTop = field.y() + fl::TextLayout::kGutter;
  return fl::wrapText(text, [&](size_t index, size_t from, size_t to) {
    return measure.width(text.substr(from, to - from), format) <= roomAt(firstTop + index * lineHeight);
  });
}

// Every line inside the field and the window, none left out below the
// field, and none over `keptClear`; an empty line neither, as the text goes
// on past it.
bool Main::showsWhole(const fl::TextField& field, const fl::TextLayout& layout,
                      const std::vector<fl::Rectangle>& keptClear) const {
  const fl::Stage& stage = theStage();
  const fl::Rectangle window{0, 0, static_cast<double>(stage.stageWidth()), static_cast<double>(stage.stageHeight())};
  const fl::Rectangle inField{0, 0, field.width(), field.height()};
  const std::string& text = field.text();
  if (layout.lines().empty() || layout.lines().back().end != std::min(text.find('\0'), text.size())) return false;
  for (const auto& line : layout.lines()) {
    fl::Rectangle drawn{line.left, line.top, line.width, line.height};
    if (!within(drawn, inField)) return false;
    drawn.x += field.x();
    drawn.y += field.y();
    if (!within(drawn, window)) return false;
    for (const fl::Rectangle& thing : keptClear)
      if (overlap(drawn, thing)) return false;
  }
  return true;
}

// What stands beside the message at the window's left: the power picture and
// the debug label.
std::vector<fl::Rectangle> Main::drawnBesideTexts() const {
  std::vector<fl::Rectangle> beside;
  for (const std::shared_ptr<fl::DisplayObject>& thing : {std::shared_ptr<fl::DisplayObject>(power),
                                                          std::shared_ptr<fl::DisplayObject>(debugLabel)})
    if (thing && contains(thing))
      if (auto bounds = thing->boundsInParent()) beside.push_back(*bounds);
  return beside;
}

// Everything on show but texts (pictures, boxes, highlights, the chart's bars
// and axis), and the texts that are no message: the chart's labels and the
// debug label.
std::vector<fl::Rectangle> Main::keptClearOfTexts() const {
  auto isChartLabel = [&](const std::shared_ptr<fl::TextField>& field) {
    for (size_t i = 0; i < tickText.length(); ++i)
      if (tickText.get(i) == field) return true;
    return false;
  };
  std::vector<fl::Rectangle> keptClear;
  for (const std::shared_ptr<fl::DisplayObject>& child : children()) {
    auto field = std::dynamic_pointer_cast<fl::TextField>(child);
    if (field && field != debugLabel && !isChartLabel(field)) continue;
    if (auto bounds = child->boundsInParent()) keptClear.push_back(*bounds);
  }
  return keptClear;
}

// Once for each text, by the locale keys that it is made of.
void Main::reportCutText(const ScreenText& shown) {
  std::vector<std::string> keys;
  for (LocaleText key : shown.keys) keys.push_back(localeKey(key));
  bool several = keys.size() > 1;
  std::string language = toText(config.language);
  std::string named = keys.empty() ? "the text " + fl::quoteValue(shown.text)
                      : several    ? "the " + language + " texts of the keys " + listed(keys) + ", shown together,"
                                   : "the " + language + " text of the key " + keys.front();
  if (!reportedCutTexts.insert(named).second) return;
  const fl::Stage& stage = theStage();
  std::cerr << kLocaleTablePath << ": " << named << (several ? " do" : " does") << " not fit a window of "
            << stage.stageWidth() << "x" << stage.stageHeight() << " pixels even at " << kSmallestPercent << " % of "
            << (several ? "their size, so they are" : "its size, so it is")
            << " shown cut at the window's edge; shorten " << (several ? "them" : "it") << "\n";
}

// The stimulus pictures and the sounds, loaded once from the asset library.
#include <iterator>

#include "Conversions.h"
#include "Main.h"
#include "fl/Assets.h"
#include "fl/Shape.h"

namespace {

std::shared_ptr<fl::SVG> picture(const std::string& id) { return fl::SVG::parse(fl::Assets::getText(id), id); }

std::shared_ptr<fl::Sound> sound(const std::string& id) { return fl::Assets::getSound(id); }

}  // namespace

// The pictures and sounds that are field defaults, in reverse declaration
// order: the sounds first, then the pictures.
void Main::loadAssetDefaults() {
  coinTone = sound("audio/coin.wav");
  taskChangeTone = sound("audio/taskchange.wav");
  personalBestTone = sound("audio/newPB.wav");
  beep4 = sound("audio/beep4.wav");
  beep3 = sound("audio/beep3.wav");
  beep2 = sound("audio/beep2.wav");
  beep1 = sound("audio/beep1.wav");
  beep = sound("audio/beep.wav");
  keyboard = picture("img/fingers.svg");
  powerImg = picture("img/power.svg");
  stim1004 = picture("img/1004.svg");
  stim1003 = picture("img/1003.svg");
  stim1002 = picture("img/1002.svg");
  stim1001 = picture("img/1001.svg");
  stim14 = picture("img/14.svg");
  stim13 = picture("img/13.svg");
  stim12 = picture("img/12.svg");
  stim11 = picture("img/11.svg");
  stim4 = picture("img/4.svg");
  stim3 = picture("img/3.svg");
  stim2 = picture("img/2.svg");
  stim1 = picture("img/1.svg");
}

// The buzzer, then the eight streak tones.
void Main::loadTones() {
  tone.set(0, sound("audio/buzzer.wav"));
  for (int i = 1; i <= 8; ++i) tone.set(i, sound("audio/orch" + toText(i) + ".wav"));
}

std::vector<std::pair<std::string, std::shared_ptr<fl::SVG>>> Main::stimulusPictures() const {
  // In the order of kPictureCodes.
  const std::shared_ptr<fl::SVG> pictures[] = {stim1,  stim2,  stim3,    stim4,    stim11,   stim12,
                                               stim13, stim14, stim1001, stim1002, stim1003, stim1004};
  static_assert(std::size(pictures) == kPictureCodes.size());
  std::vector<std::pair<std::string, std::shared_ptr<fl::SVG>>> byCode;
  for (size_t i = 0; i < kPictureCodes.size(); ++i) byCode.emplace_back(kPictureCodes[i], pictures[i]);
  return byCode;
}

// Each stimulus picture is drawn once at the stimulus size when the layout is
// known, so that no trial's picture waits for its first drawing after the
// trial's start time is taken.
void Main::prepareStimulusPictures() {
  for (const auto& [code, svg] : stimulusPictures()) svg->prepare(stimWidth, stimHeight);
}

// A new shape holding the picture of the current row's stimulus code, chosen
// by its exact text; empty for any other text. The arguments are not used.
std::shared_ptr<fl::Shape> Main::showSVG(int32_t, const std::shared_ptr<fl::Shape>&) {
  auto shape = std::make_shared<fl::Shape>();
  Value code = tFile.stimulus.get(trialFileLine);
  for (const auto& [text, svg] : stimulusPictures()) {
    if (!isText(code, text)) continue;
    svg->render(shape->graphics(), stimX, stimY, stimWidth, stimHeight);
    break;
  }
  return shape;
}

// Every sound plays from its start, once, at the volume of the moment.
void Main::playSound(const fl::Sound& sound) { sound.play(0, 0, volumeTransform); }

void Main::playBeep() { playSound(*beep); }
void Main::playBeep1() { playSound(*beep1); }
void Main::playBeep2() { playSound(*beep2); }
void Main::playBeep3() { playSound(*beep3); }
void Main::playBeep4() { playSound(*beep4); }

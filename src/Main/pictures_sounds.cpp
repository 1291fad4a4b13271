// The stimulus pictures and the sounds, loaded once from the asset library.
#include <string_view>

#include "Conversions.h"
#include "Main.h"
#include "fl/Assets.h"
#include "fl/Shape.h"

namespace {

std::shared_ptr<fl::SVG> picture(const std::string& id) { return fl::SVG::parse(fl::Assets::getText(id), id); }

std::shared_ptr<fl::Sound> sound(const std::string& id) { return fl::Assets::getSound(id); }

// Each stimulus code, as the exact text of a trial row's stimulus cell, and
// the field of the picture that it names.
struct StimulusPicture {
  std::string_view code;
  std::shared_ptr<fl::SVG> Main::*picture;
};
constexpr StimulusPicture kStimulusPictures[] = {
    {"1", &Main::stim1},       {"2", &Main::stim2},       {"3", &Main::stim3},       {"4", &Main::stim4},
    {"11", &Main::stim11},     {"12", &Main::stim12},     {"13", &Main::stim13},     {"14", &Main::stim14},
    {"1001", &Main::stim1001}, {"1002", &Main::stim1002}, {"1003", &Main::stim1003}, {"1004", &Main::stim1004}};

// The picture that `code` names; null for any other value.
const StimulusPicture* stimulusPicture(const Value& code) {
  const auto* text = std::get_if<std::string>(&code);
  if (!text) return nullptr;
  for (const StimulusPicture& entry : kStimulusPictures)
    if (*text == entry.code) return &entry;
  return nullptr;
}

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

// Each stimulus picture is drawn once at the stimulus size when the layout is
// known, so that no trial's picture waits for its first drawing after the
// trial's start time is taken.
void Main::prepareStimulusPictures() {
  for (const StimulusPicture& entry : kStimulusPictures) (this->*entry.picture)->prepare(stimWidth, stimHeight);
}

// A new shape holding the picture of the current row's stimulus code, chosen
// by its exact text; empty for any other text. The arguments are not used.
std::shared_ptr<fl::Shape> Main::showSVG(int32_t, const std::shared_ptr<fl::Shape>&) {
  auto shape = std::make_shared<fl::Shape>();
  if (const StimulusPicture* entry = stimulusPicture(tFile.stimulus.get(trialFileLine)))
    (this->*entry->picture)->render(shape->graphics(), stimX, stimY, stimWidth, stimHeight);
  return shape;
}

bool namesPicture(const TrialFile& table, int row) { return stimulusPicture(table.stimulus.get(row)) != nullptr; }

// Every sound plays from its start, once, at the volume of the moment.
void Main::playSound(const fl::Sound& sound) { sound.play(0, 0, volumeTransform); }

void Main::playBeep() { playSound(*beep); }
void Main::playBeep1() { playSound(*beep1); }
void Main::playBeep2() { playSound(*beep2); }
void Main::playBeep3() { playSound(*beep3); }
void Main::playBeep4() { playSound(*beep4); }

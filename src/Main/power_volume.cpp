// The power screen and the volume test, the first two screens of a session.
// Enter on the volume test starts the session: it takes the first free
// session number, reads that session's trial file and creates its data file.
#include <filesystem>

#include "Conversions.h"
#include "Main.h"
#include "Messages.h"
#include "fl/Error.h"
#include "fl/FileSystem.h"
#include "fl/Keyboard.h"
#include "fl/Stage.h"
#include "fl/System.h"

namespace {

// The fifteen column names of the session data file, each followed by a TAB;
// the header line goes on with the date-time of the session start.
const std::string kDataFileHeader =
    "Subject\tSession\tBlock\tStamp\tTrial\tDesOnset\tRecOnset\tStimulus\tTargetButton\tResponseNum\t"
    "ResponseButton\tRT\tCorrect\tTally\tCredit\t";

constexpr int kSubjectLineMargin = 10;

std::shared_ptr<fl::TextField> textField(const fl::TextFormat& format, const std::string& text) {
  auto field = std::make_shared<fl::TextField>();
  field->setDefaultTextFormat(format);
  field->setWordWrap(true);
  field->setText(text);
  return field;
}

}  // namespace

// Shows the power picture, the session and subject lines and the welcome
// text, and prepares the credit display; once per visit, as the picture stays
// on screen until Enter.
void Main::powerScreenFrame() {
  if (contains(power)) return;
  const fl::Stage& stage = theStage();
  int W = stage.stageWidth();
  int H = stage.stageHeight();
  addChild(power);
  sessionMessageFormat = std::make_shared<fl::TextFormat>(boldArial(60, 0x000000, fl::TextFormatAlign::CENTER));
  sessionMessageField = textField(*sessionMessageFormat, toText(locale.sessionMessage) + " " + dataFilesStr);
  sessionMessageField->setWidth(W);
  // As high as its lines where they need more than 0.1 H (the 60-pixel line
  // in a 600-pixel window), so that none is cut at the bottom.
  sessionMessageField->setHeight(0.1 * H);
  layOutWhole(*sessionMessageField);
  sessionMessageField->setX((W - messageField->width()) * 0.5);
  sessionMessageField->setY(0);
  addChild(sessionMessageField);
  subjectFieldMessageFormat = std::make_shared<fl::TextFormat>(boldArial(30, 0x000000, fl::TextFormatAlign::LEFT));
  creditFieldMessageFormat = std::make_shared<fl::TextFormat>(boldArial(30, 0x000000, fl::TextFormatAlign::CENTER));
  subjectMessageField = textField(*subjectFieldMessageFormat, "");
  // As wide as the stage from its left margin to a right one, so that a long
  // participant ID shows whole; lines that it wraps into go up, inside the
  // window.
  subjectMessageField->setWidth(W - 2 * kSubjectLineMargin);
  subjectMessageField->setHeight(0.1 * H);
  subjectMessageField->setX(kSubjectLineMargin);
  subjectMessageField->setY(H - 50);
  subjectMessageField->setAnchor(fl::TextFieldAnchor::BOTTOM);
  subjectMessageField->setText(toText(locale.subjectID) + " " + toText(config.ID));
  addChild(subjectMessageField);
  // Added and placed by the finger check; as wide as everything on the stage now.
  creditScoreField = textField(*creditFieldMessageFormat, "0 " + toText(locale.creditPlural));
  creditScoreField->setWidth(stage.width());
  showMessage({toText(locale.powerScreen), {&Localization::powerScreen}});
}

void Main::powerScreenKey(int keyCode) {
  if (keyCode == fl::Keyboard::ENTER) {
    if (!contains(power)) return;  // the first frame has not shown the screen yet
    removeChild(power);
    messageField->setText("");
    volumeTransform = fl::SoundTransform(volume);
    playSound(*beep);
    currentState = State::VolumeTest;
  } else if (keyCode == fl::Keyboard::ESCAPE) {
    fl::System::exit(0);
  }
}

void Main::volumeTestFrame() {
  if (!volumeFlag)
    showMessage({composeMessage(toText(locale.setVolumeInitial), {}), {&Localization::setVolumeInitial}});
  else
    showMessage({composeMessage(toText(locale.setVolumeFinal), {{"%currentVolume%", toText(roundFloat(volume * 100))}}),
                 {&Localization::setVolumeFinal}});
}

void Main::volumeTestKey(int keyCode) {
  if (keyCode == fl::Keyboard::UP || keyCode == fl::Keyboard::DOWN) {
    stepVolume(keyCode == fl::Keyboard::UP);
  } else if (keyCode == fl::Keyboard::ENTER) {
    startSession();
  } else if (keyCode == fl::Keyboard::ESCAPE) {
    fl::System::exit(0);
  }
}

// Up and Down move the volume by 0.05 within 0.05 .. 1 and always beep at the
// volume that results, so the participant hears each step and each bound.
void Main::stepVolume(bool up) {
  volumeFlag = true;
  if (up) {
    if (volume < 1.0) volume += 0.05;
  } else {
    volume = volume > 0.05 ? volume - 0.05 : 0.05;
  }
  volumeTransform = fl::SoundTransform(volume);
  playSound(*beep);
}

// The set-up that the session needs (the key map, then its trial file) is
// checked before the data file is created, so that a session that could not
// run uses up no session number; nor does a data file that cannot be made
// whole: one that fails at any step of writing its header, even after it was
// renamed into place, is removed, so the next start offers the same session.
// (Start-up has sent a configuration that could not run a session to the
// configuration screen.)
void Main::startSession() {
  checkFingerCheckSetup();
  takeOff(sessionMessageField);
  takeOff(subjectMessageField);
  while (fl::FileSystem::exists(sessionDataPath())) {
    ++session;
    sessionStr = threeDigits(session);
  }
  parseTFile(sessionStr);
  checkTrialTable(sessionStr);
  takeCreditIncrement();
  try {
    fl::FileSystem::writeFile(sessionDataPath(), kDataFileHeader + currentDateTime() + "\n");
  } catch (const fl::Error&) {
    std::error_code ignored;  // the header's own failure is the one to report
    std::filesystem::remove(sessionDataPath(), ignored);
    throw;
  }
  currentState = State::Instructions;
}

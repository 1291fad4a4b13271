// The sample experiment's texts on every screen of a session, in each of its
// languages and in the windows that labs use, laid out as the real window
// lays them out: the test host measures them with the SDL host's fonts
// (SDL_ttf over the sample's font files) instead of its own fixed widths.
// Each text shows whole inside the window, broken only between words, and
// covers no picture, response box, chart or debug label; a text that fits is
// shown as ever, and a lab's longer text smaller where it must be.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Main.h"
#include "TtfFonts.h"
#include "fl/Keyboard.h"
#include "fl/TextLayout.h"
#include "support/TaskHarness.h"

namespace {

struct Window {
  int width;
  int height;
};
const Window kWindows[] = {{800, 600}, {1024, 768}, {1280, 1024}};
const char* const kLanguages[] = {"EN", "NL", "FR"};

// Five trial rows of phase `phase` with the stimuli `first` to `first` + 3,
// then `first` again, and `onset`.
std::string trialRows(const std::string& phase, const std::string& assessment, int first, const std::string& onset) {
  std::string rows;
  for (int k : {0, 1, 2, 3, 0})
    rows += phase + "\t" + assessment + "\t" + std::to_string(first + k) + "\t" + std::to_string(1 + k) + "\t" +
            onset + "\n";
  return rows;
}
// Six blocks of five trials, one for each phase text: rapid-response hands,
// timed hands, rapid symbols, a learning block, then timed symbols with a
// credit of 5 (its separator's phase "-", where the learning block's early
// end goes on) and without credit. Timed pictures come at 1 s.
const std::string kTrials = "1\t-\t-\t-\t-\n" + trialRows("1", "false", 1001, "999") +
                            "2\t-\t-\t-\t-\n" + trialRows("2", "false", 1001, "1") +
                            "3\t-\t-\t-\t-\n" + trialRows("3", "false", 1, "999") +
                            "4\t-\t-\t-\t-\n" + trialRows("4", "true", 1, "999") +
                            "-\t5\t-\t-\t-\n" + trialRows("5", "false", 1, "1") +
                            "6\t0\t-\t-\t-\n" + trialRows("6", "false", 1, "1");
// The separator row of each block above.
constexpr int kRapidHands = 1;
constexpr int kTimedHands = 7;
constexpr int kRapidSymbols = 13;
constexpr int kLearning = 19;
constexpr int kTimedSymbolsWithCredit = 25;
constexpr int kTimedSymbolsWithoutCredit = 31;

// How a lab changes the sample experiment: its own locale texts, each given
// by key, language and the sample's text (as the table writes it, "|" for a
// line break), and whether it runs in debug mode (debug.txt).
struct Lab {
  std::function<std::string(const std::string& key, const std::string& language, const std::string& text)> text;
  bool debug = false;
};

// The locale table of `folder` with each text as `lab` writes it.
void writeLabTexts(const ExperimentFolder& folder, const Lab& lab) {
  std::istringstream table(folder.read("locale/locale.txt"));
  std::string header;
  std::getline(table, header);
  std::vector<std::string> languages;
  for (size_t tab = header.find('\t'); tab != std::string::npos; tab = header.find('\t', tab + 1))
    languages.push_back(header.substr(tab + 1, header.find('\t', tab + 1) - tab - 1));
  std::string rewritten = header + "\n";
  for (std::string row; std::getline(table, row);) {
    std::string key = row.substr(0, row.find('\t'));
    rewritten += key;
    size_t tab = row.find('\t');
    for (const std::string& language : languages) {
      size_t end = row.find('\t', tab + 1);
      rewritten += "\t" + lab.text(key, language, row.substr(tab + 1, end - tab - 1));
      tab = end;
    }
    rewritten += "\n";
  }
  folder.write("locale/locale.txt", rewritten);
}

// SDL_ttf running while the fonts are open.
struct TtfRunning {
  TtfRunning() {
    if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf does not start: ") + TTF_GetError());
  }
  ~TtfRunning() { TTF_Quit(); }
};

// The sample experiment's session 001 of participant `id` in `language`
// with `hand`, on the power screen's first frame in a window of the given
// size, its text measured in the real fonts.
struct SampleSession {
  SampleSession(Window window, const std::string& language, const std::string& hand, const std::string& id = "000",
                const Lab& lab = {})
      : run(window.width, window.height), task(begin(run, fonts, language, hand, id, lab)) {
    run.host.frame();
  }

  static Main& begin(TaskRun& run, fl::TtfFonts& fonts, const std::string& language, const std::string& hand,
                     const std::string& id, const Lab& lab) {
    run.folder.write("data/config.cfg",
                     kConfigHeader + id + "\tAnon\t18\tF\t" + hand + "\t29.3\t16.7\t" + language + "\tY");
    run.folder.write("tfiles/001.tfl", kTrials);
    run.folder.write("data/bt.dat", "95.5\n80.25\n71.125\n");
    if (lab.text) writeLabTexts(run.folder, lab);
    if (lab.debug) run.folder.write("debug.txt", "");
    fl::TextMeasure::setCurrent(&fonts);
    return run.start();
  }

  void key(int keyCode) {
    run.host.key(keyCode);
    run.host.frame();
  }
  void after(int milliseconds) {
    run.host.advance(milliseconds);
    run.host.frame();
  }
  double seconds() const { return run.host.nowMilliseconds() / 1000.0; }

  // Enter on the power screen and the volume test: the first finger-check
  // frame of block 1.
  void startSession() {
    key(fl::Keyboard::ENTER);
    key(fl::Keyboard::ENTER);
  }
  // The finger check with `fingers` of its four fingers accepted, in the
  // hand's order.
  void fingerCheck(int fingers) {
    startSession();
    for (int k = 0; k < fingers; ++k) key(kButtonKey[task.config.hand == "R" ? 1 + k : 4 - k]);
  }
  // The phase screen of the block that opens at row `separator`, after the
  // first block's finger check (whose boxes and credit stay on show).
  void phaseScreen(int separator) {
    fingerCheck(4);
    task.trialFileLine = separator;
    task.currentState = State::PhaseScreen;
    run.host.frame();
  }
  // The first trial of the timed block with credit, `milliseconds` after its
  // start; its picture shows from 1000.
  void timedTrial(int milliseconds) {
    phaseScreen(kTimedSymbolsWithCredit);
    task.creditIncrement = int32_t{5};
    key(fl::Keyboard::SPACE);
    after(3000);  // the countdown's end
    run.host.frame();
    after(milliseconds);
  }
  // The rest after block `block` (the last when 0), the learning block, which
  // took 20.5 s, with `PBTime` as the best time so far.
  void rest(int block, double PBTime, bool blockTimeKept = false) {
    fingerCheck(4);
    task.block = block == 0 ? task.totalBlocks : block;
    task.trialFileLine = kTimedSymbolsWithCredit;
    task.blockDuration = 20.5;
    task.blockTimeKept = blockTimeKept;
    task.PBTime = PBTime;
    task.restStartTime = seconds();
    task.currentState = State::Rest;
    run.host.frame();
  }

  TtfRunning ttf;
  fl::TtfFonts fonts;
  TaskRun run;
  Main& task;
};

using L = Localization;
using ShownText = std::function<std::string(const Localization&)>;

// The text of the locale table's key.
ShownText text(std::optional<std::string> Localization::*key) {
  return [key](const Localization& locale) { return *(locale.*key); };
}

// A screen of the session, how a session comes to show it, and a text that
// tells it (up to its first placeholder).
struct Screen {
  const char* name;
  std::function<void(SampleSession&)> show;
  ShownText shows;
  const char* hand = "R";
};

// The first trial of the timed block with credit, with `keyCode` pressed
// `milliseconds` after its start.
std::function<void(SampleSession&)> pressInTimedTrial(int milliseconds, int keyCode) {
  return [=](SampleSession& s) {
    s.timedTrial(milliseconds);
    s.key(keyCode);
  };
}
std::function<void(SampleSession&)> fingersAccepted(int fingers) {
  return [=](SampleSession& s) { s.fingerCheck(fingers); };
}
std::function<void(SampleSession&)> phaseScreenOfBlock(int separator) {
  return [=](SampleSession& s) { s.phaseScreen(separator); };
}

const Screen kScreens[] = {
    {"power screen", [](SampleSession&) {}, text(&L::powerScreen)},
    {"volume test", [](SampleSession& s) { s.key(fl::Keyboard::ENTER); }, text(&L::setVolumeInitial)},
    {"volume set",
     [](SampleSession& s) {
       s.key(fl::Keyboard::ENTER);
       s.key(fl::Keyboard::UP);
     },
     text(&L::setVolumeFinal)},
    {"finger check, first finger", fingersAccepted(0), text(&L::pushIndexRight)},
    {"finger check, second finger", fingersAccepted(1), text(&L::pushMiddleRight)},
    {"finger check, third finger", fingersAccepted(2), text(&L::pushRingRight)},
    {"finger check, fourth finger", fingersAccepted(3), text(&L::pushLittleRight)},
    {"finger check of the left hand, first finger", fingersAccepted(0), text(&L::pushIndexLeft), "L"},
    {"finger check of the left hand, fourth finger", fingersAccepted(3), text(&L::pushLittleLeft), "L"},
    {"phase: rapid-response hands", phaseScreenOfBlock(kRapidHands), text(&L::instructionsRapidResponseHands)},
    {"phase: timed hands", phaseScreenOfBlock(kTimedHands), text(&L::instructionsForcedResponseHands)},
    {"phase: rapid-response symbols", phaseScreenOfBlock(kRapidSymbols), text(&L::instructionsRapidResponseSymbols)},
    {"phase: timed symbols with credit", phaseScreenOfBlock(kTimedSymbolsWithCredit), text(&L::instructionsWithCredit)},
    {"phase: timed symbols without credit", phaseScreenOfBlock(kTimedSymbolsWithoutCredit),
     text(&L::instructionsWithNoCredit)},
    {"phase: learning block", phaseScreenOfBlock(kLearning), text(&L::instructionsLearningBlock)},
    {"countdown",
     [](SampleSession& s) {
       s.phaseScreen(kRapidSymbols);
       s.key(fl::Keyboard::SPACE);
     },
     text(&L::getReady)},
    {"too early", pressInTimedTrial(500, kButtonKey[1]), text(&L::tooEarly)},
    {"credit gained", pressInTimedTrial(1200, kButtonKey[1]),
     [](const L& locale) { return "+5 " + *locale.creditPlural; }},
    {"too late", pressInTimedTrial(1600, kButtonKey[1]), text(&L::tooLate)},
    {"too late in the trial after a pause",
     [](SampleSession& s) {
       s.timedTrial(1600);
       s.key(fl::Keyboard::CAPS_LOCK);
       s.key(fl::Keyboard::CAPS_LOCK);
       s.after(1400);  // the trial's end
       s.run.host.frame();
       s.after(1600);
       s.key(kButtonKey[1]);
     },
     text(&L::tooLate)},
    {"pause over a picture", pressInTimedTrial(1600, fl::Keyboard::CAPS_LOCK), text(&L::pausedMessage)},
    {"rest between blocks", [](SampleSession& s) { s.rest(4, 999); }, text(&L::takeABreak)},
    {"rest between blocks with the times", [](SampleSession& s) { s.rest(4, 18.25); }, text(&L::showTimes)},
    {"rest with a new record", [](SampleSession& s) { s.rest(4, 999, true); }, text(&L::newRecordTime)},
    {"rest after the last block", [](SampleSession& s) { s.rest(0, 18.25); }, text(&L::pressAnyKeyToContinue)},
    {"progress chart",
     [](SampleSession& s) {
       s.rest(0, 18.25);
       s.key(fl::Keyboard::SPACE);
     },
     text(&L::progressScreen)},
    {"closing screen",
     [](SampleSession& s) {
       s.rest(0, 18.25);
       s.key(fl::Keyboard::SPACE);
       s.key(fl::Keyboard::SPACE);
     },
     text(&L::dayComplete)},
};

bool overlap(const fl::Rectangle& a, const fl::Rectangle& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool insideWindow(const fl::Rectangle& drawn, Window window) {
  return drawn.x >= 0 && drawn.x + drawn.width <= window.width && drawn.y >= 0 &&
         drawn.y + drawn.height <= window.height;
}

std::vector<std::string> ownLines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t begin = 0;; ) {
    size_t end = text.find('\n', begin);
    lines.push_back(text.substr(begin, end - begin));
    if (end == std::string::npos) return lines;
    begin = end + 1;
  }
}

// `text` with its line feeds as spaces.
std::string inOneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

// Whether `shown` is `text` with some of its spaces made line breaks, and
// nothing else changed.
bool brokenOnlyAtSpaces(const std::string& shown, const std::string& text) {
  if (shown.size() != text.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (shown[i] != text[i] && !(text[i] == ' ' && shown[i] == '\n')) return false;
  return true;
}

// Whether a text field on show holds `text` up to its first placeholder,
// however its lines break.
bool showsText(const Main& task, const std::string& text) {
  std::string start = inOneLine(text.substr(0, text.find('%')));
  for (const auto& child : task.children())
    if (auto field = std::dynamic_pointer_cast<fl::TextField>(child))
      if (inOneLine(field->text()).find(start) != std::string::npos) return true;
  return false;
}

// What the task's texts keep clear of, where it is drawn: everything but the
// messages' own fields (the pictures, the boxes, the chart with its labels,
// the debug label).
std::vector<fl::Rectangle> keptClear(const Main& task, const std::shared_ptr<fl::DisplayObject>& except) {
  std::vector<fl::Rectangle> things;
  for (const auto& child : task.children()) {
    bool message = false;
    for (const auto& field : {task.messageField, task.timingMessageField, task.fingerMessageField,
                              task.sessionMessageField, task.subjectMessageField, task.creditScoreField})
      message = message || child == field;
    if (child == except || message) continue;
    if (auto bounds = child->boundsInParent()) things.push_back(*bounds);
  }
  return things;
}

// Every line of every text on show lies inside its field and the window,
// none is left out below its field, a line breaks only where the text has a
// space or a line feed, and no line that draws anything overlaps a picture,
// a response box, the chart or the debug label.
void expectTextsShownWhole(const Main& task, Window window) {
  for (const auto& child : task.children()) {
    auto field = std::dynamic_pointer_cast<fl::TextField>(child);
    if (!field || field->text().empty()) continue;
    const std::string& text = field->text();
    SCOPED_TRACE(text);
    fl::TextLayout layout(*field, fl::TextMeasure::current());
    ASSERT_FALSE(layout.lines().empty());
    EXPECT_EQ(layout.lines().back().end, text.size()) << "lines below the field are left out";
    for (const auto& line : layout.lines()) {
      std::string shown = text.substr(line.begin, line.end - line.begin);
      EXPECT_TRUE(line.begin == 0 || text[line.begin - 1] == ' ' || text[line.begin - 1] == '\n')
          << "a word is cut before: " << shown;
      EXPECT_GE(line.left, 0) << "cut at the field's left: " << shown;
      EXPECT_LE(line.left + line.width, field->width()) << "cut at the field's right: " << shown;
      EXPECT_LE(line.top + line.height, field->height()) << "cut at the field's bottom: " << shown;
      fl::Rectangle drawn{field->x() + line.left, field->y() + line.top, line.width, line.height};
      EXPECT_TRUE(insideWindow(drawn, window)) << shown << " at " << drawn.x << ", " << drawn.y;
      if (line.width == 0) continue;
      for (const fl::Rectangle& thing : keptClear(task, child))
        EXPECT_FALSE(overlap(drawn, thing)) << "\"" << shown << "\" overlaps what is drawn at " << thing.x << ", "
                                            << thing.y << " (" << thing.width << " x " << thing.height << ")";
    }
  }
}

// Whether the own lines of `text`, laid out in `field` in `format` as if its
// top were at `y`, all lie inside the window and clear of what texts keep
// clear of.
bool clearAsEver(const Main& task, const std::shared_ptr<fl::TextField>& field, const std::string& text,
                 const fl::TextFormat& format, double y, Window window) {
  fl::TextMeasure& measure = fl::TextMeasure::current();
  double top = y + fl::TextLayout::kGutter;
  for (const std::string& line : ownLines(text)) {
    double width = measure.width(line, format);
    double left = format.align == fl::TextFormatAlign::CENTER ? (field->width() - width) / 2 : fl::TextLayout::kGutter;
    fl::Rectangle drawn{field->x() + left, top, width, measure.lineHeight(format)};
    if (!insideWindow(drawn, window)) return false;
    for (const fl::Rectangle& thing : keptClear(task, field))
      if (width > 0 && overlap(drawn, thing)) return false;
    top += drawn.height;
  }
  return true;
}

// A text whose own lines fit its field within the gutters is shown as it was
// before texts wrapped: on those lines, from the field's usual place (which
// may have grown below them, so as not to cut a line's bottom), and in its
// usual size where it lies there inside the window and clear of everything.
void expectFittingTextsAsEver(const Main& task, Window window) {
  const struct {
    std::shared_ptr<fl::TextField> field;
    std::shared_ptr<fl::TextFormat> format;
    double y;
    double height;
  } places[] = {
      {task.messageField, task.messageFormat, 0.01 * window.height, 0.98 * window.height},
      {task.timingMessageField, task.messageFormat, task.stimY - 100.0, 0.1 * window.height},
      {task.fingerMessageField, task.messageFormat, task.boxY - 50.0, 0.1 * window.height},
      {task.sessionMessageField, task.sessionMessageFormat, 0, 0.1 * window.height},
      {task.subjectMessageField, task.subjectFieldMessageFormat, window.height - 50.0, 0.1 * window.height},
  };
  for (const auto& place : places) {
    if (!isShown(task, place.field)) continue;
    const fl::TextField& field = *place.field;
    bool fits = true;
    for (const std::string& line : ownLines(field.text()))
      fits = fits && fl::TextMeasure::current().width(line, *place.format) <= field.width() - 4;
    if (!fits) continue;
    SCOPED_TRACE(field.text());
    EXPECT_EQ(fl::TextLayout(field, fl::TextMeasure::current()).lines().size(), ownLines(field.text()).size());
    EXPECT_NEAR(field.y(), place.y, 1e-9);
    EXPECT_GE(field.height(), place.height - 1e-9);
    if (clearAsEver(task, place.field, field.text(), *place.format, place.y, window)) {
      EXPECT_EQ(field.defaultTextFormat(), *place.format) << "drawn smaller than it fits";
    }
  }
  // The welcome text, centred: as the table gives it where its own lines,
  // each in its rows, clear the power picture; otherwise broken at spaces.
  if (!isShown(task, task.power)) return;
  const std::string& welcome = *task.locale.powerScreen;
  const std::string& shown = task.messageField->text();
  if (clearAsEver(task, task.messageField, welcome, *task.messageFormat, 0.01 * window.height, window))
    EXPECT_EQ(shown, welcome);
  else
    EXPECT_TRUE(brokenOnlyAtSpaces(shown, welcome)) << shown;
}

// No text of the task's messages is drawn smaller than 60 % of its size.
void expectNoSmallerThanSixtyPercent(const Main& task) {
  double smallest = 0.6 * *task.messageFormat->size;
  for (const auto& field : {task.messageField, task.timingMessageField, task.fingerMessageField}) {
    if (!isShown(task, field)) continue;
    for (size_t i = 0; i <= field->text().size(); ++i)
      EXPECT_GE(field->formatAt(i).size.value_or(0), smallest) << field->text();
  }
}

// A lab's own texts as long as labs write them: a welcome and phase
// instructions of about 380 characters, a block heading of four lines or
// more at 800x600 and finger prompts of about 130.
struct LabTexts {
  const char* language;
  const char* welcome;
  const char* instructions;  // added to each instruction text of the phase screen
  const char* heading;       // added to the block heading
  const char* promptEnd;     // in place of a finger prompt's full stop
};
const LabTexts kLabTexts[] = {
    {"EN",
     "||Welcome, and thank you for taking part in this study of how people learn to answer pictures on a screen "
     "quickly and without mistakes. The session takes about forty minutes. You will see hands and symbols, hear "
     "beeps and press four keys with the fingers of one hand. Take a short break whenever the screen offers one, and "
     "try to be both fast and right all the way through.|Press Enter to start.",
     "Keep your fingers on the four keys for the whole block and look at the middle of the screen. Do not guess: "
     "answer as soon as you know the key. If you need to stop for a moment, press Caps Lock, and press it again when "
     "you are ready to go on.|",
     " Keep them there for the whole block, each finger resting lightly on its own key, and look at the middle of the "
     "screen.",
     ", and keep your other fingers resting lightly on their keys until you are asked."},
    {"NL",
     "||Welkom, en bedankt dat je meedoet aan dit onderzoek naar hoe mensen leren om snel en zonder fouten op "
     "afbeeldingen op een scherm te reageren. De sessie duurt ongeveer veertig minuten. Je ziet handen en symbolen, "
     "hoort piepjes en drukt op vier toetsen met de vingers van één hand. Neem een korte pauze wanneer het scherm je "
     "die aanbiedt.|Druk op Enter om te beginnen.",
     "Houd je vingers het hele blok op de vier toetsen en kijk naar het midden van het scherm. Gok niet: antwoord "
     "zodra je de toets weet. Moet je even stoppen, druk dan op Caps Lock, en druk er nog eens op wanneer je klaar "
     "bent om verder te gaan.|",
     " Houd ze daar het hele blok, elke vinger licht op zijn eigen toets, en kijk naar het midden van het scherm.",
     ", en laat je andere vingers licht op hun toetsen rusten tot je erom gevraagd wordt."},
    {"FR",
     "||Bienvenue, et merci de participer à cette étude sur la façon dont on apprend à répondre vite et sans erreur "
     "à des images sur un écran. La séance dure environ quarante minutes. Vous verrez des mains et des symboles, "
     "entendrez des bips et appuierez sur quatre touches avec les doigts d'une main. Faites une courte pause quand "
     "l'écran vous le propose.|Appuyez sur Entrée pour commencer.",
     "Gardez les doigts sur les quatre touches pendant tout le bloc et regardez le milieu de l'écran. Ne devinez "
     "pas : répondez dès que vous connaissez la touche. Pour vous arrêter un instant, appuyez sur Verr. Maj, puis de "
     "nouveau quand vous êtes prêt.|",
     " Gardez-les là pendant tout le bloc, chaque doigt posé légèrement sur sa touche, et regardez le milieu de "
     "l'écran.",
     ", et laissez les autres doigts posés légèrement sur leurs touches jusqu'à ce qu'on vous le demande."},
};

bool startsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

// The sample experiment with the long lab texts above.
Lab longLabTexts() {
  return {[](const std::string& key, const std::string& language, const std::string& text) {
    for (const LabTexts& lab : kLabTexts) {
      if (language != lab.language) continue;
      if (key == "powerScreen") return std::string(lab.welcome);
      if (startsWith(key, "instructions") && !startsWith(key, "instructionsWith")) return text + lab.instructions;
      if (startsWith(key, "startBlock")) return text + lab.heading;
      if (startsWith(key, "push")) return text.substr(0, text.size() - 1) + lab.promptEnd;
    }
    return text;
  }};
}

// The screens that show the long lab texts.
const Screen kLabTextScreens[] = {
    {"power screen", [](SampleSession&) {}, text(&L::powerScreen)},
    {"finger check, first finger", fingersAccepted(0), text(&L::pushIndexRight)},
    {"finger check, fourth finger", fingersAccepted(3), text(&L::pushLittleRight)},
    {"finger check of the left hand, first finger", fingersAccepted(0), text(&L::pushIndexLeft), "L"},
    {"phase: rapid-response hands", phaseScreenOfBlock(kRapidHands), text(&L::instructionsRapidResponseHands)},
    {"phase: timed hands", phaseScreenOfBlock(kTimedHands), text(&L::instructionsForcedResponseHands)},
    {"phase: rapid-response symbols", phaseScreenOfBlock(kRapidSymbols), text(&L::instructionsRapidResponseSymbols)},
    {"phase: timed symbols with credit", phaseScreenOfBlock(kTimedSymbolsWithCredit),
     text(&L::instructionsForcedResponseSymbols)},
    {"phase: timed symbols without credit", phaseScreenOfBlock(kTimedSymbolsWithoutCredit),
     text(&L::instructionsWithNoCredit)},
    {"phase: learning block", phaseScreenOfBlock(kLearning), text(&L::instructionsLearningBlock)},
};

// `text` with a line break ("|") at its middle space.
std::string brokenAtMiddleSpace(const std::string& text) {
  size_t middle = text.find(' ', text.size() / 2);
  if (middle == std::string::npos) middle = text.rfind(' ');
  return middle == std::string::npos ? text : text.substr(0, middle) + "|" + text.substr(middle + 1);
}

// The measure of the real fonts, counting what it is asked.
struct CountingMeasure : fl::TextMeasure {
  explicit CountingMeasure(fl::TextMeasure& fonts) : fonts(fonts) {}
  double width(const std::string& text, const fl::TextFormat& format) override {
    ++asked;
    return fonts.width(text, format);
  }
  double lineHeight(const fl::TextFormat& format) override {
    ++asked;
    return fonts.lineHeight(format);
  }
  fl::TextMeasure& fonts;
  int asked = 0;
};

}  // namespace

TEST(WrappedTexts, EveryTextOfASessionShowsWholeInTheWindowAndCoversNothing) {
  for (const Screen& screen : kScreens)
    for (const char* language : kLanguages)
      for (Window window : kWindows) {
        SCOPED_TRACE(std::string(screen.name) + " in " + language + " at " + std::to_string(window.width) + "x" +
                     std::to_string(window.height));
        SampleSession session(window, language, screen.hand);
        screen.show(session);
        ASSERT_TRUE(showsText(session.task, screen.shows(session.task.locale)));
        expectTextsShownWhole(session.task, window);
        expectFittingTextsAsEver(session.task, window);
      }
}

// A text that lies above something that must stay clear (the response boxes,
// the picture, the window's bottom) keeps its last line where it would be
// unwrapped: the lines that wrapping adds go up. Here the sample's text, and
// then that text twice over, or a participant ID of 55 characters, which
// fits a line of its own.
TEST(WrappedTexts, ATextAboveWhatMustStayClearGrowsUpWhenItWraps) {
  const struct {
    const char* name;
    std::shared_ptr<fl::TextField> Main::*field;
    std::optional<std::string> Localization::*text;  // doubled; none for the ID
    std::function<void(SampleSession&)> show;
  } cases[] = {
      {"finger prompt", &Main::fingerMessageField, &L::pushIndexRight, [](SampleSession& s) { s.fingerCheck(0); }},
      {"pause text", &Main::timingMessageField, &L::pausedMessage,
       [](SampleSession& s) {
         s.timedTrial(1600);
         s.key(fl::Keyboard::CAPS_LOCK);
       }},
      {"participant line", &Main::subjectMessageField, nullptr, [](SampleSession&) {}},
  };
  const Window window{1024, 768};
  struct Shown {
    size_t lines;
    double lastLineBottom;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // One session at a time: a task run holds the framework's global state.
    auto shown = [&](bool longer) {
      SampleSession session(window, "EN", "R", !longer || c.text ? "000" : std::string(55, '7'));
      if (longer && c.text) {
        std::string& text = *(session.task.locale.*c.text);
        text += " " + text;
      }
      c.show(session);
      expectTextsShownWhole(session.task, window);
      const fl::TextField& field = *(session.task.*c.field);
      fl::TextLayout layout(field, fl::TextMeasure::current());
      const auto& last = layout.lines().back();
      return Shown{layout.lines().size(), field.y() + last.top + last.height};
    };
    Shown usual = shown(false);
    Shown wrapped = shown(true);
    EXPECT_EQ(usual.lines, 1u);
    EXPECT_GE(wrapped.lines, 2u);
    EXPECT_DOUBLE_EQ(wrapped.lastLineBottom, usual.lastLineBottom);
  }
}

// The first run's configuration screen: its usual opening keeps its one line
// above the input fields where the window is wide enough for it, and
// otherwise wraps, clear of them.
TEST(WrappedTexts, TheFirstRunsOpeningFitsTheWindowClearOfTheInputFields) {
  const std::string kUsualOpening = "No trial files found - enter configuration information and press ESC to exit";
  for (Window window : {Window{800, 600}, Window{1024, 768}, Window{1280, 1024}, Window{1920, 1080}}) {
    SCOPED_TRACE(std::to_string(window.width) + "x" + std::to_string(window.height));
    TtfRunning ttf;
    fl::TtfFonts fonts;
    TaskRun run(window.width, window.height);
    Main& task = run.start();
    fl::TextMeasure::setCurrent(&fonts);
    run.host.frame();
    ASSERT_EQ(task.currentState, State::ConfigScreen);
    const fl::TextField& field = *task.messageField;
    const std::string& text = field.text();
    const std::string opening = text.substr(0, text.find("\nUserID\n"));
    if (fonts.width(kUsualOpening, field.defaultTextFormat()) <= field.width() - 4)
      EXPECT_EQ(opening, kUsualOpening) << "as ever where it fits";
    else
      EXPECT_EQ(inOneLine(opening), kUsualOpening) << "broken at spaces only";
    fl::TextLayout layout(field, fonts);
    for (const auto& line : layout.lines()) {
      if (line.begin >= opening.size()) break;
      std::string shown = text.substr(line.begin, line.end - line.begin);
      fl::Rectangle drawn{field.x() + line.left, field.y() + line.top, line.width, line.height};
      EXPECT_GE(drawn.x, 0) << shown;
      EXPECT_LE(drawn.x + drawn.width, window.width) << shown;
      for (const auto& input : {task.inputFieldIdCode, task.inputFieldUserNickname, task.inputFieldAge,
                                task.inputFieldSex, task.inputFieldHand, task.inputFieldDisplayHeight,
                                task.inputFieldDisplayWidth, task.inputFieldLanguage})
        EXPECT_FALSE(overlap(drawn, *input->boundsInParent())) << "an input field covers: " << shown;
    }
  }
}

// Labs write welcome and phase texts of about 380 characters and finger
// prompts of about 130. At 800x600 the welcome beside the power picture, the
// block heading above the keyboard picture and the finger prompt below it
// show whole all the same, drawn smaller where they must be, never below
// 60 % of their size; what fits shows as ever. In debug mode the label shows
// whole and the texts keep clear of it.
TEST(WrappedTexts, LongLabTextsShowWholeClearOfEverythingAndNoSmallerThanSixtyPercent) {
  for (bool debug : {false, true})
    for (const Screen& screen : kLabTextScreens)
      for (const char* language : kLanguages)
        for (Window window : {Window{800, 600}, Window{1024, 768}}) {
          SCOPED_TRACE(std::string(screen.name) + " in " + language + " at " + std::to_string(window.width) + "x" +
                       std::to_string(window.height) + (debug ? " in debug mode" : ""));
          Lab lab = longLabTexts();
          lab.debug = debug;
          SampleSession session(window, language, screen.hand, "000", lab);
          screen.show(session);
          ASSERT_TRUE(showsText(session.task, screen.shows(session.task.locale)));
          ASSERT_EQ(session.task.debugFlag, debug);
          expectTextsShownWhole(session.task, window);
          expectNoSmallerThanSixtyPercent(session.task);
          expectFittingTextsAsEver(session.task, window);
        }
}

// Texts with line breaks of their own ("|"), here the timing texts and the
// finger prompts each broken at its middle space: where they fit they keep
// their usual place and size, and a finger prompt, whose own second line
// would reach the response boxes, keeps its place as it is drawn smaller.
TEST(WrappedTexts, TextsWithLineBreaksOfTheirOwnKeepTheirPlace) {
  Lab lab{[](const std::string& key, const std::string&, const std::string& text) {
    bool timing = key == "paused" || key == "tooEarly" || key == "tooLate";
    return timing || startsWith(key, "push") ? brokenAtMiddleSpace(text) : text;
  }};
  const Screen screens[] = {
      {"finger check, first finger", fingersAccepted(0), text(&L::pushIndexRight)},
      {"finger check, fourth finger", fingersAccepted(3), text(&L::pushLittleRight)},
      {"finger check of the left hand, second finger", fingersAccepted(1), text(&L::pushMiddleLeft), "L"},
      {"too early", pressInTimedTrial(500, kButtonKey[1]), text(&L::tooEarly)},
      {"too late", pressInTimedTrial(1600, kButtonKey[1]), text(&L::tooLate)},
      {"pause over a picture", pressInTimedTrial(1600, fl::Keyboard::CAPS_LOCK), text(&L::pausedMessage)},
  };
  for (const Screen& screen : screens)
    for (const char* language : kLanguages)
      for (Window window : kWindows) {
        SCOPED_TRACE(std::string(screen.name) + " in " + language + " at " + std::to_string(window.width) + "x" +
                     std::to_string(window.height));
        SampleSession session(window, language, screen.hand, "000", lab);
        screen.show(session);
        std::string shows = screen.shows(session.task.locale);
        ASSERT_NE(shows.find('\n'), std::string::npos);
        ASSERT_TRUE(showsText(session.task, shows));
        expectTextsShownWhole(session.task, window);
        expectFittingTextsAsEver(session.task, window);
      }
}

// A text that even 60 % of its size cannot show whole in the window, here a
// rest's text of some 3000 characters at 800x600, is drawn at 60 % from its
// usual place and cut at the window's bottom edge; stderr names its keys
// once, although the rest shows its text anew as its seconds count down.
TEST(WrappedTexts, ATextThatCannotFitAtSixtyPercentIsCutAtTheWindowsEdgeAndNamedOnce) {
  Lab lab{[](const std::string& key, const std::string&, const std::string& text) {
    std::string longer = text;
    if (key == "takeABreak")
      for (int k = 0; k < 40; ++k) longer += " Stand up, stretch your arms and look away from the screen.";
    return longer;
  }};
  const Window window{800, 600};
  SampleSession session(window, "EN", "R", "000", lab);
  testing::internal::CaptureStderr();
  session.rest(4, 999);
  for (int second = 0; second < 3; ++second) session.after(1000);
  std::string named = testing::internal::GetCapturedStderr();
  const fl::TextField& field = *session.task.messageField;
  ASSERT_TRUE(showsText(session.task, *session.task.locale.takeABreak));
  EXPECT_NE(field.text().find(" 7 s."), std::string::npos) << "three seconds into the rest";
  EXPECT_EQ(field.defaultTextFormat().size, 0.6 * *session.task.messageFormat->size);
  EXPECT_NEAR(field.y(), 0.01 * window.height, 1e-9);
  fl::TextLayout layout(field, fl::TextMeasure::current());
  const auto& last = layout.lines().back();
  EXPECT_EQ(last.end, field.text().size());
  EXPECT_GT(field.y() + last.top + last.height, window.height) << "cut at the window's edge";
  EXPECT_GE(field.y() + field.height(), window.height) << "and not before it";
  size_t first = named.find("takeABreak");
  ASSERT_NE(first, std::string::npos) << named;
  EXPECT_EQ(named.find("takeABreak", first + 1), std::string::npos) << named;
  EXPECT_NE(named.find("locale/locale.txt"), std::string::npos) << named;
  EXPECT_NE(named.find("800x600"), std::string::npos) << named;
}

// Texts are laid out when they change, not in every frame: frames that show
// the same screen again measure no text, also where the long lab texts are
// drawn smaller, and a rest's text only as its seconds change.
TEST(WrappedTexts, FramesThatShowTheSameTextsMeasureNone) {
  std::vector<Screen> screens(std::begin(kLabTextScreens), std::end(kLabTextScreens));
  screens.push_back({"rest between blocks", [](SampleSession& s) { s.rest(4, 999); }, text(&L::takeABreak)});
  for (const Screen& screen : screens) {
    SCOPED_TRACE(screen.name);
    SampleSession session(Window{800, 600}, "EN", screen.hand, "000", longLabTexts());
    screen.show(session);
    CountingMeasure counting(session.fonts);
    fl::TextMeasure::setCurrent(&counting);
    for (int frame = 0; frame < 20; ++frame) session.after(10);
    fl::TextMeasure::setCurrent(&session.fonts);
    EXPECT_EQ(counting.asked, 0);
  }
}

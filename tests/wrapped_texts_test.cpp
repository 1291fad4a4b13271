// The sample experiment's texts on every screen of a session, in each of its
// languages and in the windows that labs use, laid out as the real window
// lays them out: the test host measures them with the SDL host's fonts
// (SDL_ttf over the sample's font files) instead of its own fixed widths.
// Each text shows whole inside the window, broken only between words, and
// covers no picture, response box or chart; a text that fits is shown as
// ever.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <algorithm>
#include <functional>
#include <optional>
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
  SampleSession(Window window, const std::string& language, const std::string& hand, const std::string& id = "000")
      : run(window.width, window.height), task(begin(run, language, hand, id)) {
    fl::TextMeasure::setCurrent(&fonts);
    run.host.frame();
  }

  static Main& begin(TaskRun& run, const std::string& language, const std::string& hand, const std::string& id) {
    run.folder.write("data/config.cfg",
                     kConfigHeader + id + "\tAnon\t18\tF\t" + hand + "\t29.3\t16.7\t" + language + "\tY");
    run.folder.write("tfiles/001.tfl", kTrials);
    run.folder.write("data/bt.dat", "95.5\n80.25\n71.125\n");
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

// Whether a text field on show holds `text` up to its first placeholder,
// however its lines break.
bool showsText(const Main& task, const std::string& text) {
  std::string start = inOneLine(text.substr(0, text.find('%')));
  for (const auto& child : task.children())
    if (auto field = std::dynamic_pointer_cast<fl::TextField>(child))
      if (inOneLine(field->text()).find(start) != std::string::npos) return true;
  return false;
}

// Every line of every text on show lies inside its field and the window,
// none is left out below its field, a line breaks only where the text has a
// space or a line feed, and no line that draws anything overlaps a picture,
// a response box or the chart (anything else of the task's).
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
      EXPECT_GE(drawn.x, 0) << shown;
      EXPECT_LE(drawn.x + drawn.width, window.width) << shown;
      EXPECT_GE(drawn.y, 0) << shown;
      EXPECT_LE(drawn.y + drawn.height, window.height) << shown;
      if (line.width == 0) continue;
      for (const auto& other : task.children()) {
        auto bounds = other->boundsInParent();
        if (std::dynamic_pointer_cast<fl::TextField>(other) || !bounds) continue;
        EXPECT_FALSE(overlap(drawn, *bounds))
            << "\"" << shown << "\" overlaps what is drawn at " << bounds->x << ", " << bounds->y << " ("
            << bounds->width << " x " << bounds->height << ")";
      }
    }
  }
}

// A text whose own lines fit its field within the gutters is shown as it was
// before texts wrapped: on those lines, from the field's usual place (which
// may have grown below them, so as not to cut a line's bottom).
void expectFittingTextsAsEver(const Main& task, Window window) {
  const struct {
    std::shared_ptr<fl::TextField> field;
    double y;
    double height;
  } places[] = {
      {task.messageField, 0.01 * window.height, 0.98 * window.height},
      {task.timingMessageField, task.stimY - 100.0, 0.1 * window.height},
      {task.fingerMessageField, task.boxY - 50.0, 0.1 * window.height},
      {task.sessionMessageField, 0, 0.1 * window.height},
      {task.subjectMessageField, window.height - 50.0, 0.1 * window.height},
  };
  for (const auto& place : places) {
    if (!isShown(task, place.field)) continue;
    const fl::TextField& field = *place.field;
    bool fits = true;
    for (const std::string& line : ownLines(field.text()))
      fits = fits && fl::TextMeasure::current().width(line, field.defaultTextFormat()) <= field.width() - 4;
    if (!fits) continue;
    SCOPED_TRACE(field.text());
    EXPECT_EQ(fl::TextLayout(field, fl::TextMeasure::current()).lines().size(), ownLines(field.text()).size());
    EXPECT_NEAR(field.y(), place.y, 1e-9);
    EXPECT_GE(field.height(), place.height - 1e-9);
  }
  // The welcome text, centred, whose own lines clear the power picture.
  auto picture = task.power->boundsInParent();
  if (!isShown(task, task.power) || !picture) return;
  bool clear = true;
  for (const std::string& line : ownLines(*task.locale.powerScreen)) {
    double width = fl::TextMeasure::current().width(line, task.messageField->defaultTextFormat());
    clear = clear && window.width / 2.0 - width / 2 >= picture->x + picture->width;
  }
  if (clear) {
    EXPECT_EQ(task.messageField->text(), *task.locale.powerScreen);
  }
}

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

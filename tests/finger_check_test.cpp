// The finger check at the start of every block and the phase instructions.
#include <gtest/gtest.h>

#include <algorithm>

#include "Conversions.h"
#include "Main.h"
#include "fl/Error.h"
#include "fl/Keyboard.h"
#include "fl/Sprite.h"
#include "support/TaskHarness.h"

namespace {

// Texts with double quotes and placeholders, to tell composed texts from
// texts shown as the table gives them.
const std::string kLocale =
    "key\tEN\n"
    "startBlockRightHand\tRight \"block\" %currentBlock% of %totalBlocks% (%currentBlock%)\n"
    "startBlockLeftHand\tLeft \"block\" %currentBlock% of %totalBlocks%\n"
    "pushIndexRight\t\"R\" index\n"
    "pushMiddleRight\t\"R\" middle\n"
    "pushRingRight\t\"R\" ring\n"
    "pushLittleRight\t\"R\" little\n"
    "pushIndexLeft\t\"L\" index\n"
    "pushMiddleLeft\t\"L\" middle\n"
    "pushRingLeft\t\"L\" ring\n"
    "pushLittleLeft\t\"L\" little\n"
    "instructionsLearningBlock\tLearn \"this\". \n"
    "instructionsRapidResponseHands\tRapid \"hands\". \n"
    "instructionsForcedResponseHands\tForced \"hands\". \n"
    "instructionsRapidResponseSymbols\tRapid \"symbols\". \n"
    "instructionsForcedResponseSymbols\tForced \"symbols\". \n"
    "instructionsWithCredit\tEarn \"%creditIncrement%\" each. \n"
    "instructionsWithNoCredit\tNo \"credit\". \n"
    "pressAnyKeyToBegin\tPress \"any\" key.\n";

// Two blocks; the first carries a credit increment. The second has five
// trial rows, as a later block needs.
const std::string kTwoBlocks =
    "1\t2\t-\t-\t-\n"
    "1\tfalse\t1\t1\t999\n"
    "1\tfalse\t2\t2\t999\n"
    "2\t-\t-\t-\t-\n"
    "2\tfalse\t3\t3\t999\n"
    "2\tfalse\t4\t4\t999\n"
    "2\tfalse\t3\t3\t999\n"
    "2\tfalse\t4\t4\t999\n"
    "2\tfalse\t3\t3\t999\n";


// A session started with `hand` and `trials`, through the power screen and
// the volume test, on its first finger-check frame.
struct FingerCheckRun {
  // Declared before task, so it is built first: members are initialized in declaration order, and
  // the initializer of task calls begin on run.
  TaskRun run;
  Main& task;

  // Defaults to the right hand and the two-block file. The two ENTER presses, one second apart,
  // pass the power screen and the volume test. The closing frame draws the finger check, so every
  // test starts on its first frame with no key of the check yet pressed.
  explicit FingerCheckRun(const std::string& hand = "R", const std::string& trials = kTwoBlocks)
      : task(begin(run, hand, trials)) {
    run.host.frame();
    run.host.key(fl::Keyboard::ENTER);
    run.host.advance(1000);
    run.host.key(fl::Keyboard::ENTER);
    run.host.frame();
  }
  // Static because it runs in the member initializer list, before the constructor body. It writes
  // the trial file, the participant row (hand as its fifth tab-separated field) and the locale
  // table before run.start(), so the session reads the case's values at start-up.
  static Main& begin(TaskRun& run, const std::string& hand, const std::string& trials) {
    run.folder.saveConfiguration(trials);
    run.folder.write("data/config.cfg", kConfigHeader + "000\tAnon\t18\tF\t" + hand + "\t29.3\t16.7\tEN\tY");
    run.folder.write("locale/locale.txt", withEveryLocaleKey(kLocale));
    return run.start();
  }

  // The host clock in seconds, the unit startTime is kept in: 2500 ms reads as 2.5.
  double seconds() const { return run.host.nowMilliseconds() / 1000.0; }
  // Sends one key event per entry, through kButtonKey, in the vector's order; it presses whatever
  // order it is given, a wrong one included.
  void pressInFingerOrder(const std::vector<int>& buttons) {
    for (int button : buttons) run.host.key(kButtonKey[button]);
  }
  bool shows(const std::shared_ptr<fl::DisplayObject>& object) const { return isShown(task, object); }
};

// Index first, little last: the right hand runs over buttons 1 to 4 and the left hand, mirrored,
// from 4 down to 1.
const std::vector<int> kRightOrder = {1, 2, 3, 4};
const std::vector<int> kLeftOrder = {4, 3, 2, 1};

}  // namespace

TEST(FingerCheck, FirstFrameShowsBoxesKeyboardHeadingAndFirstPrompt) {
  FingerCheckRun check;
  Main& task = check.task;
  ASSERT_EQ(task.currentState, State::Instructions);
  for (int button = 1; button <= 4; ++button) EXPECT_TRUE(check.shows(task.box.get(button))) << button;
  EXPECT_TRUE(check.shows(task.fingers));
  const auto& commands = task.fingers->graphics().commands();
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].kind, fl::Graphics::Command::Kind::Picture);
  // The keyboard picture is 500 by 180, centred at x 960 and at four tenths of 1080, which is 432:
  // its corner is at 960 - 250 = 710 and 432 - 90 = 342.
  EXPECT_DOUBLE_EQ(commands[0].rect.x, 960 - 250);
  EXPECT_DOUBLE_EQ(commands[0].rect.y, 1080.0 / 10 * 4 - 90);
  EXPECT_DOUBLE_EQ(commands[0].rect.width, 500);
  EXPECT_DOUBLE_EQ(commands[0].rect.height, 180);
  ASSERT_TRUE(check.shows(task.fingerMessageField));
  EXPECT_EQ(task.fingerMessageField->defaultTextFormat(), *task.messageFormat);
  // The prompt spans the full 1920 width and is 108 high, its top 50 above the boxes.
  EXPECT_EQ(task.fingerMessageField->width(), 1920);
  EXPECT_EQ(task.fingerMessageField->height(), 108);
  EXPECT_EQ(task.fingerMessageField->x(), 0);
  EXPECT_EQ(task.fingerMessageField->y(), task.boxY - 50);
  // The heading fills both %currentBlock% with 1 and %totalBlocks% with 2 and drops the table's
  // double quotes; the finger prompt keeps them.
  EXPECT_EQ(task.messageField->text(), "Right block 1 of 2 (1)") << "composed";
  EXPECT_EQ(task.fingerMessageField->text(), "\"R\" index") << "shown as the table gives it";
}

TEST(FingerCheck, EachHandAcceptsItsButtonsOnlyInFingerOrder) {
  const struct {
    std::string hand;
    std::vector<int> order;
    std::string heading;
    std::vector<std::string> prompts;
  } cases[] = {
      {"R", kRightOrder, "Right block 1 of 2 (1)", {"\"R\" middle", "\"R\" ring", "\"R\" little"}},
      {"L", kLeftOrder, "Left block 1 of 2", {"\"L\" middle", "\"L\" ring", "\"L\" little"}},
  };
  for (const auto& c : cases) {
    // A fresh session per hand, so no accepted key carries over from the other case.
    FingerCheckRun check(c.hand);
    Main& task = check.task;
    EXPECT_EQ(task.messageField->text(), c.heading);
    // The second finger's button before the first one's: the check must ignore it and draw no
    // highlight.
    check.pressInFingerOrder({c.order[1]});
    EXPECT_FALSE(task.boxPressed.get(c.order[1])) << c.hand << ": the second finger's key first does nothing";
    // Each accepted press shows a green highlight over its box, added last so it sits above every
    // other child.
    for (size_t i = 0; i < 4; ++i) {
      int button = c.order[i];
      check.pressInFingerOrder({button});
      std::shared_ptr<fl::Sprite> highlight = task.boxPressed.get(button);
      ASSERT_TRUE(check.shows(highlight)) << c.hand << " button " << button;
      EXPECT_EQ(task.getChildAt(task.numChildren() - 1), highlight) << "on top";
      // Boxes stand three scaleWt apart: button 1 has its left edge at 960 - 5 scaleWt and button
      // 4 at 960 + 4 scaleWt, rounded; boxX holds the edge of the box pressed last.
      int left = toInteger(960 + (3 * button - 8) * task.config.scaleWt);
      EXPECT_EQ(task.boxX, left);
      const auto& fill = highlight->graphics().commands().at(0);
      EXPECT_EQ(fill.color, 0x00FF00u);
      EXPECT_EQ(fill.rect.x, left);
      EXPECT_EQ(fill.rect.y, task.boxY);
      EXPECT_EQ(fill.rect.width, task.boxWidth);
      EXPECT_EQ(fill.rect.height, task.boxHeight);
      // The loop stops before a frame after the fourth press, so the frame that completes the
      // check has not run yet, as the state check after the loop confirms.
      if (i == 3) break;
      // The next finger's prompt appears only in a frame: after the press of finger i, prompt i
      // names finger i + 1.
      check.run.host.frame();
      EXPECT_EQ(task.fingerMessageField->text(), c.prompts[i]);
    }
    EXPECT_EQ(task.currentState, State::Instructions) << "the check completes in the next frame";
  }
}

TEST(FingerCheck, AnAcceptedKeyPressedAgainChangesNothing) {
  FingerCheckRun check;
  Main& task = check.task;
  check.pressInFingerOrder({1});
  auto highlight = task.boxPressed.get(1);
  int children = task.numChildren();
  // Pressing button 1 again must not make a second highlight or another child, nor set its button
  // flag.
  check.pressInFingerOrder({1});
  EXPECT_EQ(task.boxPressed.get(1), highlight);
  EXPECT_EQ(task.numChildren(), children);
  EXPECT_FALSE(task.buttonFlags.get(1));
}

TEST(FingerCheck, CompletionTakesOffTheCheckAndKeepsBoxesAndCredit) {
  FingerCheckRun check;
  Main& task = check.task;
  check.pressInFingerOrder(kRightOrder);
  // Taken before the completing frame: that frame hides the highlights but keeps them in
  // boxPressed, as the check after it shows.
  std::vector<std::shared_ptr<fl::Sprite>> highlights;
  for (int button = 1; button <= 4; ++button) highlights.push_back(task.boxPressed.get(button));
  // Kept so it can be checked after the frame, whatever fingerMessageField then holds.
  auto prompt = task.fingerMessageField;
  check.run.host.frame();
  for (const auto& highlight : highlights) EXPECT_FALSE(check.shows(highlight));
  EXPECT_EQ(task.boxPressed.get(4), highlights[3]) << "the entries stay";
  EXPECT_FALSE(check.shows(prompt));
  EXPECT_FALSE(check.shows(task.fingers));
  for (int button = 0; button < 4; ++button) EXPECT_FALSE(task.buttonFlags.get(button));
  // The boxes and the credit display outlast the check; only the check's own pieces go.
  for (int button = 1; button <= 4; ++button) EXPECT_TRUE(check.shows(task.box.get(button)));
  EXPECT_TRUE(check.shows(task.creditScoreField));
}

TEST(FingerCheck, CreditDisplayIsAddedBelowTheBoxesOnlyWhenTheTrialFileHasCredit) {
  for (const char* separatorCredit : {"2", "-"}) {
    // A one-block file whose separator row carries the case's credit field, then a single trial
    // row.
    FingerCheckRun check("R", std::string("1\t") + separatorCredit + "\t-\t-\t-\n1\tfalse\t1\t1\t999\n");
    Main& task = check.task;
    bool credit = std::string(separatorCredit) != "-";
    EXPECT_EQ(check.shows(task.creditScoreField), credit) << separatorCredit;
    if (credit) {
      // With credit, the display sits one scaleHt, rounded, below the boxes' top.
      EXPECT_EQ(task.creditScoreField->y(), task.boxY + toInteger(task.config.scaleHt));
    }
  }
}

// The trial counted for the separator row that ended the last block is taken
// back; after an early end no trial was counted for one.
TEST(FingerCheck, CompletionCountsTheSeparatorsTrialBackAndClearsTheStreak) {
  // Trial 37 at a separator goes back to 36, and after an early end it stays 37; 0 stays 0, and a
  // counted separator at trial 1 still leaves 1.
  const struct {
    int trial;
    bool separatorCounted;
    int after;
  } cases[] = {{0, false, 0}, {1, true, 1}, {37, true, 36}, {37, false, 37}};
  for (const auto& c : cases) {
    FingerCheckRun check;
    check.task.trial = c.trial;
    check.task.separatorCounted = c.separatorCounted;
    // A streak of 5, so its reset to 0 can be seen.
    check.task.tally = 5;
    check.pressInFingerOrder(kRightOrder);
    check.run.host.frame();
    EXPECT_EQ(check.task.trial, c.after) << c.trial << (c.separatorCounted ? " at a separator" : " after an early end");
    EXPECT_EQ(check.task.tally, 0);
  }
}

TEST(FingerCheck, CompletionLeadsToThePhaseScreenOnANewPhaseElseToTheCountdown) {
  // With trial 0 the right hand always reaches the phase screen, while the left hand reaches it
  // only when the sixth row's phase is 1, and only then with the task-change tone; at trial 5 the
  // right hand needs phase 1 for the screen.
  const struct {
    std::string hand;
    std::string sixthRowPhase;
    int trial;  // before the completion
    State next;
    bool taskChangeTone;
  } cases[] = {
      {"R", "3", 0, State::PhaseScreen, false},  // the first block's phase screen, whatever the phases
      {"R", "0", 0, State::PhaseScreen, false}, {"R", "0", 5, State::InitialWait, false},
      {"R", "1", 5, State::PhaseScreen, false}, {"L", "0", 0, State::InitialWait, false},
      {"L", "-", 0, State::InitialWait, false}, {"L", "1", 0, State::PhaseScreen, true},
  };
  for (const auto& c : cases) {
    // The separator row and the four trial rows after it are phase 3; only the sixth row's first
    // field, its phase, changes between cases.
    std::string trials = "3\t-\t-\t-\t-\n";
    for (int row = 2; row <= 5; ++row) trials += "3\tfalse\t1\t1\t999\n";
    trials += c.sixthRowPhase + "\tfalse\t1\t1\t999\n";
    FingerCheckRun check(c.hand, trials);
    Main& task = check.task;
    task.trial = c.trial;
    check.pressInFingerOrder(c.hand == "R" ? kRightOrder : kLeftOrder);
    // Half a second passes before the completing frame, so a startTime equal to seconds() must
    // have been set in that frame.
    check.run.host.advance(500);
    // Only sounds played by the completing frame are compared.
    size_t soundsBefore = check.run.host.sounds.size();
    check.run.host.frame();
    std::string label = c.hand + " phase " + c.sixthRowPhase + " trial " + std::to_string(c.trial);
    EXPECT_EQ(task.currentState, c.next) << label;
    bool phaseScreen = c.next == State::PhaseScreen;
    // The phase screen carries the separator row's phase 3; the countdown leaves currentPhase at
    // 0.
    EXPECT_EQ(task.currentPhase, phaseScreen ? 3 : 0) << label << ": the separator row's own phase";
    if (!phaseScreen) {
      EXPECT_EQ(task.startTime, check.seconds()) << label;
    }
    std::vector<std::string> played;
    for (size_t i = soundsBefore; i < check.run.host.sounds.size(); ++i)
      played.push_back(check.run.host.sounds[i].name);
    EXPECT_EQ(played, c.taskChangeTone ? std::vector<std::string>{"audio/taskchange.wav"} : std::vector<std::string>{})
        << label;
  }
}

TEST(FingerCheck, TheNextBlocksCheckStartsAfreshWithANewPrompt) {
  FingerCheckRun check;
  Main& task = check.task;
  check.pressInFingerOrder(kRightOrder);
  check.run.host.frame();
  // The first block's prompt, kept to tell it from the one the next check makes.
  auto firstPrompt = task.fingerMessageField;
  task.block = 2;
  task.currentState = State::Instructions;  // as the end of a rest sets it
  // This frame starts the second check: a new prompt object, a keyboard picture drawn once rather
  // than twice over, and a heading with block 2 in both places.
  check.run.host.frame();
  EXPECT_NE(task.fingerMessageField, firstPrompt);
  EXPECT_TRUE(check.shows(task.fingerMessageField));
  EXPECT_TRUE(check.shows(task.fingers));
  EXPECT_EQ(task.fingers->graphics().commands().size(), 1u) << "one keyboard picture";
  EXPECT_EQ(task.messageField->text(), "Right block 2 of 2 (2)");
  EXPECT_EQ(task.fingerMessageField->text(), "\"R\" index");
}

// Start-up sends any hand but R and L to the configuration screen; should one
// reach the finger check all the same, it is an error that names it, not a
// check that cannot end or a crash.
TEST(FingerCheck, AHandItDoesNotKnowIsAnErrorNamingIt) {
  FingerCheckRun check;
  check.task.config.hand = "X";
  try {
    // The frame must throw fl::Error with the hand in quotes; reaching the next line means the
    // check ran with a hand it does not know.
    check.run.host.frame();
    ADD_FAILURE() << "the finger check ran";
  } catch (const fl::Error& error) {
    EXPECT_STREQ(error.what(), "the finger check knows no hand \"X\"; only R and L");
  }
}

TEST(PhaseScreen, TextFollowsTheBlocksFirstTrialAndCredit) {
  // The cases show the rules. A second field of true, TRUE or T makes a learning row; stimulus
  // 1001 or 1002 gives the hands texts, 3 or 999 the symbols texts. Onset 999 is rapid, below it
  // forced, above it no instruction, and a separator last in the file gives the forced symbols
  // text. Credit above 0 adds the Earn part, 0 or a word the No credit part, and "-" or below 0
  // nothing. With the Earn part, the parts before the key prompt lose their quotes.
  const struct {
    std::string name;
    std::string separatorCredit;  // accAssessment of the separator row
    std::string firstTrial;       // the next row, or "" for none
    // Set on the task directly: the Earn text shows this value, so "-" appears as "Earn - each"
    // even when the file's credit is 2.
    Value creditIncrement;
    std::string shown;
    // With rows before it, the separator row ends a later block; the last case uses this for a
    // separator with no row after it.
    std::string blocksBefore = "";  // rows before the tested separator row
  } cases[] = {
      {"rapid hands, never a credit part", "2", "1\tfalse\t1002\t1\t999", "-", "Rapid \"hands\". Press \"any\" key."},
      {"forced hands", "2", "1\tfalse\t1001\t1\t1.2", "-", "Forced \"hands\". Press \"any\" key."},
      {"learning row with credit before the first rest", "2", "1\ttrue\t3\t1\t0.8", "-",
       "Learn this. Earn - each. Press \"any\" key."},
      {"a spreadsheet's TRUE is a learning row", "-", "1\tTRUE\t3\t1\t999", "-", "Learn \"this\". Press \"any\" key."},
      {"T is a learning row", "-", "1\tT\t3\t1\t999", "-", "Learn \"this\". Press \"any\" key."},
      {"credit increment loaded", "5", "1\tfalse\t3\t1\t999", int32_t{5},
       "Rapid symbols. Earn 5 each. Press \"any\" key."},
      {"no credit keeps its quotes", "0", "1\tfalse\t3\t1\t999", "-",
       "Rapid \"symbols\". No \"credit\". Press \"any\" key."},
      {"a word counts as no credit", "true", "1\tfalse\t3\t1\t999", "-",
       "Rapid \"symbols\". No \"credit\". Press \"any\" key."},
      {"no credit part for -", "-", "1\tfalse\t3\t1\t0.8", "-", "Forced \"symbols\". Press \"any\" key."},
      {"negative credit has no credit part", "-1", "1\tfalse\t3\t1\t0.8", "-",
       "Forced \"symbols\". Press \"any\" key."},
      {"stimulus 999 is no hand picture", "2", "1\tfalse\t999\t1\t999", "-",
       "Rapid symbols. Earn - each. Press \"any\" key."},
      {"onset above 999", "-", "1\tfalse\t3\t1\t1000", "-", "Press \"any\" key."},
      {"the separator row is the last row", "2", "", "-", "Forced \"symbols\". Press \"any\" key.",
       "1\t-\t-\t-\t-\n1\tfalse\t3\t1\t999\n"},
  };
  for (const auto& c : cases) {
    std::string trials = c.blocksBefore + "1\t" + c.separatorCredit + "\t-\t-\t-\n";
    if (!c.firstTrial.empty()) trials += c.firstTrial + "\n";
    FingerCheckRun check;
    Main& task = check.task;
    // The case's rows in place of the session's, as parseTFile reads them:
    // some would not pass the checks at the session start.
    check.run.folder.write("tfiles/001.tfl", trials);
    // The trial file is emptied and read again from the case's rows.
    task.tFile = TrialFile();
    task.parseTFile("001");
    // The count of rows before the separator plus one: 1 in most cases, and 3 in the last, whose
    // two rows come first.
    task.trialFileLine = static_cast<int32_t>(std::count(c.blocksBefore.begin(), c.blocksBefore.end(), '\n')) + 1;
    task.creditIncrement = c.creditIncrement;
    check.pressInFingerOrder(kRightOrder);
    check.run.host.frame();
    ASSERT_EQ(task.currentState, State::PhaseScreen) << c.name;
    EXPECT_EQ(task.messageField->text(), c.shown) << c.name;
    // A later frame must not change the text.
    check.run.host.frame();
    EXPECT_EQ(task.messageField->text(), c.shown) << c.name << ": the same in every frame";
  }
}

TEST(PhaseScreen, AnyKeyStartsTheCountdown) {
  FingerCheckRun check;
  Main& task = check.task;
  check.pressInFingerOrder(kRightOrder);
  check.run.host.frame();
  ASSERT_EQ(task.currentState, State::PhaseScreen);
  // Raised by hand so that the key press can be seen to lower it.
  task.phaseFlag = true;
  // 2.5 seconds pass, so a startTime equal to seconds() shows the countdown is timed from the key,
  // not from the screen's start.
  check.run.host.advance(2500);
  check.run.host.key(fl::Keyboard::A);
  EXPECT_EQ(task.currentState, State::InitialWait);
  EXPECT_FALSE(task.phaseFlag);
  EXPECT_EQ(task.startTime, check.seconds());
}

TEST(PhaseScreen, PauseKeyPausesWithoutLeavingAndTheKeyEndingThePauseStartsTheCountdown) {
  FingerCheckRun check;
  Main& task = check.task;
  check.pressInFingerOrder(kRightOrder);
  check.run.host.frame();
  std::string phaseText = task.messageField->text();
  // CAPS_LOCK on the phase screen pauses and remembers the phase screen to resume; a frame while
  // paused keeps its text.
  check.run.host.key(fl::Keyboard::CAPS_LOCK);
  EXPECT_EQ(task.currentState, State::Paused);
  EXPECT_EQ(task.resumeState, State::PhaseScreen);
  check.run.host.frame();
  EXPECT_EQ(task.messageField->text(), phaseText);
  check.run.host.advance(4000);
  // The key that ends the pause goes straight to the countdown, timed from that key, instead of
  // back to the phase screen.
  check.run.host.key(fl::Keyboard::CAPS_LOCK);
  EXPECT_EQ(task.currentState, State::InitialWait);
  EXPECT_EQ(task.startTime, check.seconds());
}

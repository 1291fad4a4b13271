// A termination signal is never lost: one that comes while the program is
// busy in a frame step that then fails, or after the event loop has ended
// with an error but before the error box, ends the program once the error is
// on stderr, with its line and the status 128 + its number, and no box is
// shown. Each case runs as a program of its own (a forked process) with the
// SDL host on SDL's dummy video driver.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL_events.h>

#include "SdlHost.h"
#include "TerminationSignals.h"
#include "fl/Application.h"
#include "fl/Error.h"
#include "fl/Event.h"
#include "fl/Process.h"
#include "fl/Sprite.h"
#include "fl/Stage.h"
#include "fl/System.h"
#include "fl/Window.h"
#include "fl/WindowAttributes.h"

namespace {

std::string endingLine(int signal) { return "ended by signal " + std::to_string(signal) + "\n"; }

struct Outcome {
  int status;  // as waitpid gives it
  std::string errors;
};

// Runs `program` as a process of its own, which ends with the status that it
// returns; tells how it ended and what it wrote on stderr. Signals end it with
// the lines of endingLine.
Outcome runAsProgram(const std::function<int()>& program) {
  int errorPipe[2];
  if (pipe(errorPipe) != 0) ADD_FAILURE() << "no pipe";
  pid_t child = fork();
  if (child == 0) {
    alarm(20);  // a program that hangs ends with SIGALRM
    dup2(errorPipe[1], STDERR_FILENO);
    if (!freopen("/dev/null", "w", stdout)) _exit(EXIT_FAILURE);  // an error's call stack
    fl::setSignalReport(endingLine);
    int status = program();
    std::fflush(nullptr);
    _exit(status);
  }
  close(errorPipe[1]);
  Outcome outcome{0, ""};
  char buffer[256];
  for (ssize_t count; (count = read(errorPipe[0], buffer, sizeof buffer)) > 0;) outcome.errors.append(buffer, count);
  close(errorPipe[0]);
  waitpid(child, &outcome.status, 0);
  return outcome;
}

bool exitedWith(int status, int code) { return WIFEXITED(status) && WEXITSTATUS(status) == code; }

// `text` from the first `start` on; empty when it has none. What the
// renderer notes on stderr at start-up comes before.
std::string from(const std::string& text, const std::string& start) {
  size_t at = text.find(start);
  return at == std::string::npos ? std::string() : text.substr(at);
}

// The SDL host, whose error box only says on stderr that it was shown.
class BoxlessSdlHost : public fl::SdlHost {
 public:
  void showMessageBox(const std::string& caption, const std::string&) override {
    std::fputs(("box " + caption + "\n").c_str(), stderr);
  }
};

// Where the program meets the termination signals that it raises.
enum class Raised {
  InTheFailingFrame,        // its first frame step raises them, then fails
  AfterTheLoop,             // that step fails; they come once the loop has ended with the error
  InAFrameThatEndsTheLoop,  // that step raises them, and the loop ends with the first
  AsTheProgramExits,        // that step raises them, then ends the program (System::exit)
  AfterTheWindowCloses,     // that step queues the window's close, then raises them
};

// The program on the SDL host, whose first frame step meets `signals`, in
// their order, where `raised` says. Start-up's part is played as the
// program's does: the line that the loop's ending signal gives. Returns the
// process entry's status.
int runProgram(Raised raised, const std::vector<int>& signals) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  BoxlessSdlHost host;
  return fl::runProcess(host, {}, [&] {
    fl::Application application;
    fl::WindowAttributes attributes;
    attributes.width = 100;
    attributes.height = 100;
    attributes.context.emplace().hardware = false;
    application.createWindow(attributes);
    auto raiseAll = [&] {
      for (int signal : signals) raise(signal);
    };
    auto busy = std::make_shared<fl::Sprite>();
    application.window()->stage().addChild(busy);
    busy->addEventListener(fl::Event::ENTER_FRAME, [&](fl::Event&) {
      if (raised == Raised::AfterTheWindowCloses) {
        SDL_Event close{};
        close.type = SDL_QUIT;
        SDL_PushEvent(&close);
      }
      if (raised != Raised::AfterTheLoop) raiseAll();
      if (raised == Raised::AsTheProgramExits) fl::System::exit(0);
      if (raised == Raised::InTheFailingFrame || raised == Raised::AfterTheLoop) throw fl::Error("a long draw failed");
    });
    int code = 0;
    try {
      code = application.exec();
    } catch (const fl::Error&) {
      if (raised == Raised::AfterTheLoop) raiseAll();
      throw;
    }
    if (auto ending = application.endingSignal()) std::fputs(fl::signalReport(*ending).c_str(), stderr);
    fl::System::exit(code);
  });
}

}  // namespace

TEST(PendingSignal, ASignalBeforeTheErrorBoxEndsTheProgramOnceTheErrorIsReported) {
  const struct {
    const char* when;
    Raised raised;
    int signal;
  } cases[] = {
      {"during the frame step that fails", Raised::InTheFailingFrame, SIGTERM},
      {"after the loop ended with the error", Raised::AfterTheLoop, SIGINT},
      {"after the loop ended with the error", Raised::AfterTheLoop, SIGHUP},
  };
  for (const auto& c : cases) {
    Outcome outcome = runAsProgram([&] { return runProgram(c.raised, {c.signal}); });
    EXPECT_TRUE(exitedWith(outcome.status, 128 + c.signal)) << c.when << ": status " << outcome.status;
    EXPECT_EQ(from(outcome.errors, "Error: "), "Error: a long draw failed\n" + endingLine(c.signal))
        << c.when << ": " << outcome.errors;
  }
}

// The loop that a signal ends tells it once, as before.
TEST(PendingSignal, ASignalThatEndsTheLoopIsToldOnce) {
  Outcome outcome = runAsProgram([] { return runProgram(Raised::InAFrameThatEndsTheLoop, {SIGTERM}); });
  EXPECT_TRUE(exitedWith(outcome.status, 128 + SIGTERM)) << outcome.status;
  EXPECT_EQ(from(outcome.errors, "ended by"), endingLine(SIGTERM)) << outcome.errors;
}

// A signal kept since the loop ended, and not yet acted on when the box's
// own handling begins, ends the program there as one during the box does.
TEST(PendingSignal, ASignalKeptBeforeTheBoxEndsTheProgramAsTheBoxBegins) {
  Outcome outcome = runAsProgram([] {
    { fl::TerminationSignals loopSignals; }
    raise(SIGTERM);
    fl::MessageBoxSignals boxSignals;
    return 0;
  });
  EXPECT_TRUE(exitedWith(outcome.status, 128 + SIGTERM)) << outcome.status;
  EXPECT_EQ(outcome.errors, endingLine(SIGTERM));
}

// Of two signals that come while the program is busy, Ctrl+C and then a
// kill, the first is the one that ends the program, wherever the two meet it.
TEST(PendingSignal, OfTwoSignalsTheFirstEndsTheProgram) {
  const struct {
    const char* when;
    Raised raised;
    bool failed;  // the error comes before the signal's line
  } cases[] = {
      {"during the frame step that fails", Raised::InTheFailingFrame, true},
      {"after the loop ended with the error", Raised::AfterTheLoop, true},
      {"during a frame step, ending the loop", Raised::InAFrameThatEndsTheLoop, false},
  };
  for (const auto& c : cases) {
    Outcome outcome = runAsProgram([&] { return runProgram(c.raised, {SIGINT, SIGTERM}); });
    EXPECT_TRUE(exitedWith(outcome.status, 128 + SIGINT)) << c.when << ": status " << outcome.status;
    std::string error = c.failed ? "Error: a long draw failed\n" : "";
    EXPECT_EQ(from(outcome.errors, c.failed ? "Error: " : "ended by"), error + endingLine(SIGINT))
        << c.when << ": " << outcome.errors;
  }
}

// A signal that comes as the loop ends by itself (the program exits, or its
// window's close was waiting) is not lost with the loop: it ends the program
// with its line and status.
TEST(PendingSignal, ASignalAsTheLoopEndsByItselfEndsTheProgram) {
  const struct {
    const char* when;
    Raised raised;
    int signal;
  } cases[] = {
      {"as the program exits", Raised::AsTheProgramExits, SIGTERM},
      {"after the window's close", Raised::AfterTheWindowCloses, SIGINT},
  };
  for (const auto& c : cases) {
    Outcome outcome = runAsProgram([&] { return runProgram(c.raised, {c.signal}); });
    EXPECT_TRUE(exitedWith(outcome.status, 128 + c.signal)) << c.when << ": status " << outcome.status;
    EXPECT_EQ(from(outcome.errors, "ended by"), endingLine(c.signal)) << c.when << ": " << outcome.errors;
  }
}

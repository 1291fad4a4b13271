// A termination signal that the host has pending when the program ends, one
// that did not end the event loop, is never lost: once the error (if any) is
// on stderr, the program ends with the line that names what the signal
// interrupted and the status 128 + its number, without the error box.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <utility>

#include "ApplicationMain.h"
#include "DocumentClass.h"
#include "fl/Application.h"
#include "fl/Error.h"
#include "fl/Process.h"
#include "support/RecordedFileCalls.h"
#include "support/TaskHarness.h"

namespace {

// Frames every 10 ms for `milliseconds`.
void frames(fl::TestHost& host, int milliseconds) {
  for (int elapsed = 0; elapsed < milliseconds; elapsed += 10) {
    host.advance(10);
    host.frame();
  }
}

// From the power screen through the finger check into the first trial, where
// a wrong press writes its data line and leaves the trial waiting.
void pressWrongInTheFirstTrial(fl::TestHost& host) {
  Main& task = *ApplicationMain::document();
  auto wait = [&] { frames(host, 10); };
  auto press = [&](int keyCode) {
    host.key(keyCode);
    wait();
  };
  wait();
  press(fl::Keyboard::ENTER);
  press(fl::Keyboard::ENTER);
  for (int button = 1; button <= 4; ++button) press(kButtonKey[button]);
  press(fl::Keyboard::SPACE);
  for (int frame = 0; frame < 1000 && task.currentState != State::StimulusWait; ++frame) wait();
  ASSERT_EQ(task.currentState, State::StimulusWait);
  press(kButtonKey[2]);
}

// The program on the host of `run`, as the process entry runs it: its exit
// status and what it wrote on stderr (the call stack on stdout is dropped).
std::pair<int, std::string> runProgram(TaskRun& run) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  int status = fl::runProcess(run.host, {}, ApplicationMain::main);
  std::string errors = testing::internal::GetCapturedStderr();
  testing::internal::GetCapturedStdout();
  return {status, errors};
}

}  // namespace

TEST(EndingSignal, APendingOneEndsTheProgramWithTheLineOfWhatItInterruptedInsteadOfTheBox) {
  const struct {
    const char* when;
    int enterPresses;  // from the power screen on
    bool fails;        // the loop ends with an error, not with a closed window
    int signal;
    std::string errors;  // what stderr ends with
  } cases[] = {
      {"an error on the volume test", 1, true, SIGTERM,
       "Error: a failure\nEnded by SIGTERM: no session had started, so no data file was made\n"},
      {"an error once the session started", 2, true, SIGINT,
       "Error: a failure\n"
       "Ended by SIGINT: session 002 was interrupted; data/002.dat holds its lines recorded until then\n"},
      {"a closed window on the power screen", 0, false, SIGHUP,
       "Ended by SIGHUP: no session had started, so no data file was made\n"},
  };
  for (const auto& c : cases) {
    TaskRun run;
    run.folder.saveConfigurationAfterFirstSession();
    run.host.onRun = [&](fl::Application&) {
      for (int press = 0; press < c.enterPresses; ++press) {
        run.host.frame();
        run.host.key(fl::Keyboard::ENTER);
      }
      run.host.pendingSignal = c.signal;
      if (c.fails) throw fl::Error("a failure");
      return 0;
    };
    auto [status, errors] = runProgram(run);
    EXPECT_EQ(status, 128 + c.signal) << c.when;
    EXPECT_THAT(errors, testing::EndsWith(c.errors)) << c.when;
    EXPECT_EQ(errors.find("Ended by"), errors.rfind("Ended by")) << c.when << ": one line";
    EXPECT_THAT(run.host.messageBoxes, testing::IsEmpty()) << c.when;
  }
}

// However the event loop ends once a session has started, the session's data
// file and data/bt.dat are forced to disk after its last line: a signal that
// ends the loop, one that is pending when an error ended it, a closed window.
// Before the session starts there is nothing of it to force.
TEST(EndingSignal, TheSessionsFilesAreForcedToDiskAfterItsLastLine) {
  enum class End { Signal, PendingSignalAtAnError, ClosedWindow };
  const struct {
    const char* when;
    bool inATrial;  // else on the power screen
    End end;
    int status;
  } cases[] = {
      {"a signal during a trial", true, End::Signal, 128 + SIGTERM},
      {"a signal pending at an error during a trial", true, End::PendingSignalAtAnError, 128 + SIGINT},
      {"a closed window during a trial", true, End::ClosedWindow, 0},
      {"a signal on the power screen", false, End::Signal, 128 + SIGTERM},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.when);
    TaskRun run;
    run.folder.saveConfigurationAfterFirstSession();
    RecordedFileCalls calls;
    run.host.onRun = [&](fl::Application& app) {
      if (c.inATrial) pressWrongInTheFirstTrial(run.host);
      if (c.end == End::PendingSignalAtAnError) {
        run.host.pendingSignal = SIGINT;
        throw fl::Error("a failure");
      }
      if (c.end == End::ClosedWindow) return 0;
      app.setEndingSignal(SIGTERM);
      return 128 + SIGTERM;
    };
    auto [status, errors] = runProgram(run);
    EXPECT_EQ(status, c.status) << errors;
    auto lastLine = std::find(calls.calls.rbegin(), calls.calls.rend(), "write data/002.dat");
    std::vector<std::string> after(calls.calls.rbegin(), lastLine);
    if (c.inATrial) {
      ASSERT_NE(lastLine, calls.calls.rend()) << "no data line was written";
      EXPECT_THAT(after, testing::UnorderedElementsAre("sync data/002.dat", "sync data/bt.dat"));
    } else {
      EXPECT_EQ(calls.count("sync data/002.dat") + calls.count("sync data/bt.dat"), 0);
    }
  }
}

// A session's files that cannot be forced to disk once the event loop has
// ended are reported once, on stderr and in the box, as any error: also where
// forcing them at a rest failed first and ended the loop. After a signal,
// whether it ended the loop or was pending at an error, that line is followed
// by the signal's line and the status 128 + its number, without the box.
TEST(EndingSignal, AFinalForcingToDiskThatFailsIsReportedOnceAndTheSignalStillEndsTheProgram) {
  enum class End { Signal, FailedRest, PendingSignalAtAFailedRest };
  const std::string failure = "Error: cannot force data/002.dat to disk: Input/output error\n";
  const std::string interrupted =
      "Ended by SIGTERM: session 002 was interrupted; data/002.dat holds its lines recorded until then\n";
  const struct {
    const char* when;
    End end;
    int status;
    std::string errors;  // what stderr ends with
    bool box;
  } cases[] = {
      {"a signal during a trial", End::Signal, 128 + SIGTERM, failure + interrupted, false},
      {"a rest that cannot force the files to disk", End::FailedRest, -1, failure, true},
      {"a signal pending at that rest", End::PendingSignalAtAFailedRest, 128 + SIGTERM, failure + interrupted,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.when);
    TaskRun run;
    run.folder.saveConfigurationAfterFirstSession();
    RecordedFileCalls calls;
    run.host.onRun = [&](fl::Application& app) {
      pressWrongInTheFirstTrial(run.host);
      calls.failure = {.call = "sync data/002.dat", .error = EIO};
      if (c.end == End::Signal) {
        app.setEndingSignal(SIGTERM);
        return 128 + SIGTERM;
      }
      if (c.end == End::PendingSignalAtAFailedRest) run.host.pendingSignal = SIGTERM;
      // Once the penalty is over, the right key ends the only trial, and with
      // it the block: its rest forces the files to disk.
      frames(run.host, 2000);
      run.host.key(kButtonKey[1]);
      frames(run.host, 2000);
      return 0;
    };
    auto [status, errors] = runProgram(run);
    EXPECT_EQ(status, c.status);
    EXPECT_THAT(errors, testing::EndsWith(c.errors));
    EXPECT_EQ(errors.find("Error:"), errors.rfind("Error:")) << "one error line: " << errors;
    EXPECT_EQ(ApplicationMain::document()->currentState, c.end == End::Signal ? State::StimulusWait : State::Rest);
    EXPECT_EQ(run.host.messageBoxes.size(), c.box ? 1u : 0u);
  }
}

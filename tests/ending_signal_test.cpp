// A termination signal that the host has pending when the program ends, one
// that did not end the event loop, is never lost: once the error (if any) is
// on stderr, the program ends with the line that names what the signal
// interrupted and the status 128 + its number, without the error box.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>

#include "ApplicationMain.h"
#include "fl/Error.h"
#include "fl/Process.h"
#include "support/TaskHarness.h"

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
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int status = fl::runProcess(run.host, {}, ApplicationMain::main);
    std::string errors = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 128 + c.signal) << c.when;
    EXPECT_THAT(errors, testing::EndsWith(c.errors)) << c.when;
    EXPECT_EQ(errors.find("Ended by"), errors.rfind("Ended by")) << c.when << ": one line";
    EXPECT_THAT(run.host.messageBoxes, testing::IsEmpty()) << c.when;
  }
}

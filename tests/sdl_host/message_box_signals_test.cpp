// A termination signal while the error box is up: it ends the program with
// the line that the program's rule gives and the status 128 + its number, and
// the process that shows the box (forked, as SDL does on X11) ends with it.
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "TerminationSignals.h"
#include "fl/Process.h"

namespace {

// The processes of a program that shows its error box: the program, and the
// box process that it forked while showing the box.
struct BoxRun {
  pid_t program;
  pid_t box;
  int errors;  // the read end of the program's stderr
};

// Forks the program, which forks its box process under MessageBoxSignals;
// both then wait for a signal. The box process tells its pid once it runs,
// so past what the fork set up for it.
BoxRun showBoxInAProgram() {
  int boxPipe[2], errorPipe[2];
  if (pipe(boxPipe) != 0 || pipe(errorPipe) != 0) ADD_FAILURE() << "no pipe";
  pid_t program = fork();
  if (program == 0) {
    dup2(errorPipe[1], STDERR_FILENO);
    fl::setSignalReport([](int signal) { return "ended by signal " + std::to_string(signal) + "\n"; });
    fl::MessageBoxSignals signals;
    if (fork() == 0) {
      pid_t box = getpid();
      [[maybe_unused]] ssize_t written = write(boxPipe[1], &box, sizeof box);
    }
    for (;;) pause();
  }
  close(errorPipe[1]);
  pid_t box = -1;
  if (read(boxPipe[0], &box, sizeof box) != sizeof box) ADD_FAILURE() << "the program did not show its box";
  close(boxPipe[0]);
  close(boxPipe[1]);
  return {program, box, errorPipe[0]};
}

// Waits up to ten seconds for the box process, which became this process's
// child when the program ended; kills it when it is still there.
int boxEnd(pid_t box) {
  int status = 0;
  for (int tries = 0; tries < 1000; ++tries) {
    if (waitpid(box, &status, WNOHANG) == box) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(box, SIGKILL);
  waitpid(box, &status, 0);
  ADD_FAILURE() << "the box process outlived the program";
  return status;
}

std::string readAll(int fd) {
  std::string text;
  char buffer[256];
  for (ssize_t count; (count = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, count);
  close(fd);
  return text;
}

}  // namespace

TEST(MessageBoxSignals, ASignalEndsTheProgramWithItsLineAndTheBoxProcessWithIt) {
  prctl(PR_SET_CHILD_SUBREAPER, 1);  // the orphaned box process comes here
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    BoxRun run = showBoxInAProgram();
    kill(run.program, signal);
    int status = 0;
    waitpid(run.program, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + signal) << "signal " << signal;
    int boxStatus = boxEnd(run.box);
    EXPECT_TRUE(WIFSIGNALED(boxStatus) && WTERMSIG(boxStatus) == SIGKILL) << "signal " << signal;
    EXPECT_EQ(readAll(run.errors), "ended by signal " + std::to_string(signal) + "\n");
  }
  prctl(PR_SET_CHILD_SUBREAPER, 0);
}

// SIGHUP ignored, as under nohup, stays ignored while the box is up; the
// actions from before the box are back once it is closed, and a process
// forked then is not tied to the program.
TEST(MessageBoxSignals, AnIgnoredSignalStaysIgnoredAndTheActionsComeBack) {
  struct sigaction before {};
  signal(SIGHUP, SIG_IGN);
  sigaction(SIGTERM, nullptr, &before);
  {
    fl::MessageBoxSignals signals;
    raise(SIGHUP);
  }
  struct sigaction hangUp {}, terminate {};
  sigaction(SIGHUP, nullptr, &hangUp);
  sigaction(SIGTERM, nullptr, &terminate);
  EXPECT_EQ(hangUp.sa_handler, SIG_IGN);
  EXPECT_EQ(terminate.sa_handler, before.sa_handler);
  signal(SIGHUP, SIG_DFL);
  pid_t child = fork();
  if (child == 0) {
    int deathSignal = -1;
    prctl(PR_GET_PDEATHSIG, &deathSignal);
    _exit(deathSignal);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child is tied to the program";
}

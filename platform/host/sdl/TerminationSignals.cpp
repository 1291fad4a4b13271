#include "TerminationSignals.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "fl/Error.h"
#include "fl/Process.h"

namespace fl {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr unsigned char kStop = 0;  // no signal has the number 0

using SignalActions = std::array<struct sigaction, std::size(kSignals)>;

// Catches each termination signal with `handler`, except one that the
// process ignores; returns the actions replaced. While a handler runs, the
// other termination signals wait.
SignalActions catchSignals(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (int signal : kSignals) sigaddset(&action.sa_mask, signal);
  SignalActions previous;
  for (size_t i = 0; i < std::size(kSignals); ++i) {
    sigaction(kSignals[i], nullptr, &previous[i]);
    if (previous[i].sa_handler != SIG_IGN) sigaction(kSignals[i], &action, nullptr);
  }
  return previous;
}

void restoreSignals(const SignalActions& previous) {
  for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &previous[i], nullptr);
}

// The first termination signal caught (0 for none yet), and whether the loop
// ended with it; a handler may set a lock-free atomic.
std::atomic<int> keptSignal = 0;
std::atomic<bool> keptSignalEndedTheLoop = false;
static_assert(std::atomic<int>::is_always_lock_free);

void keepSignal(int signal) {
  int none = 0;
  keptSignal.compare_exchange_strong(none, signal);
}

// A handler may do only what is safe at any moment, which writing to a pipe
// is: it hands the signal's number to a thread, which queues the event.
int signalPipe[2] = {-1, -1};

void onSignal(int signal) {
  int savedErrno = errno;
  keepSignal(signal);
  unsigned char number = static_cast<unsigned char>(signal);
  [[maybe_unused]] ssize_t written = write(signalPipe[1], &number, 1);
  errno = savedErrno;
}

Uint32 terminationEventType() {
  static const Uint32 type = SDL_RegisterEvents(1);
  return type;
}

// Queues a termination event for each number read, until the stop.
void forwardSignals() {
  for (;;) {
    unsigned char number = kStop;
    ssize_t count = read(signalPipe[0], &number, 1);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0 || number == kStop) return;
    SDL_Event event = terminationEvent(number);
    SDL_PushEvent(&event);
  }
}

void closeSignalPipe() {
  for (int& end : signalPipe) {
    if (end >= 0) close(end);
    end = -1;
  }
}

// The handler never blocks: the end of the pipe that it writes to does not
// wait.
void openSignalPipe() {
  if (pipe2(signalPipe, O_CLOEXEC) == 0 && fcntl(signalPipe[1], F_SETFL, O_NONBLOCK) == 0) return;
  std::string reason = std::strerror(errno);
  closeSignalPipe();
  throw Error("termination signals cannot be caught: " + reason);
}

// The process that shows the error box (0 while none does), and the lines
// for the signals in kSignals' order, prepared before: a handler may not
// allocate.
std::atomic<pid_t> boxOwner = 0;
std::string boxSignalLines[std::size(kSignals)];
SignalActions actionsBeforeBox;

void writeAll(int fd, const std::string& text) {
  for (size_t done = 0; done < text.size();) {
    ssize_t count = write(fd, text.data() + done, text.size() - done);
    if (count < 0 && errno != EINTR) return;
    if (count > 0) done += static_cast<size_t>(count);
  }
}

// SDL's box process inherits this handler; there the signal ends that
// process alone, without a line.
void endDuringBox(int signal) {
  if (getpid() == boxOwner) {
    for (size_t i = 0; i < std::size(kSignals); ++i)
      if (kSignals[i] == signal) writeAll(STDERR_FILENO, boxSignalLines[i]);
  }
  _exit(128 + signal);
}

// Runs in each child forked while the box is shown: the child is killed when
// the program ends, and ends at once if the program has ended already.
void tieToBoxOwner() {
  pid_t owner = boxOwner;
  if (owner == 0) return;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != owner) _exit(EXIT_FAILURE);
}

}  // namespace

SDL_Event terminationEvent(int signal) {
  SDL_Event event{};
  event.type = terminationEventType();
  event.user.code = signal;
  return event;
}

std::optional<int> terminationSignal(const SDL_Event& event) {
  if (event.type != terminationEventType()) return std::nullopt;
  return event.user.code;
}

TerminationSignals::TerminationSignals() {
  keptSignal = 0;
  keptSignalEndedTheLoop = false;
  openSignalPipe();
  forwarder_ = std::thread(forwardSignals);
  catchSignals(onSignal);
}

// The handlers that only keep the signal go first, so that nothing writes to
// the pipe once it is closed.
TerminationSignals::~TerminationSignals() {
  catchSignals(keepSignal);
  [[maybe_unused]] ssize_t written = write(signalPipe[1], &kStop, 1);
  forwarder_.join();
  closeSignalPipe();
}

void TerminationSignals::endedTheLoop() { keptSignalEndedTheLoop = true; }

std::optional<int> pendingTerminationSignal() {
  int signal = keptSignal;
  if (signal == 0 || keptSignalEndedTheLoop) return std::nullopt;
  return signal;
}

MessageBoxSignals::MessageBoxSignals() {
  static std::once_flag tieRegistered;
  std::call_once(tieRegistered, [] { pthread_atfork(nullptr, nullptr, tieToBoxOwner); });
  for (size_t i = 0; i < std::size(kSignals); ++i) boxSignalLines[i] = signalReport(kSignals[i]);
  boxOwner = getpid();
  actionsBeforeBox = catchSignals(endDuringBox);
  if (auto signal = pendingTerminationSignal()) endDuringBox(*signal);
}

MessageBoxSignals::~MessageBoxSignals() {
  restoreSignals(actionsBeforeBox);
  boxOwner = 0;
}

}  // namespace fl

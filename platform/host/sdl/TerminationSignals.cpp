#include "TerminationSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include "fl/Error.h"

namespace fl {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr unsigned char kStop = 0;  // no signal has the number 0

// A handler may do only what is safe at any moment, which writing to a pipe
// is: it hands the signal's number to a thread, which queues the event.
int signalPipe[2] = {-1, -1};
struct sigaction previousActions[std::size(kSignals)];

void onSignal(int signal) {
  int savedErrno = errno;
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
  openSignalPipe();
  forwarder_ = std::thread(forwardSignals);
  struct sigaction action {};
  action.sa_handler = onSignal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < std::size(kSignals); ++i) {
    sigaction(kSignals[i], nullptr, &previousActions[i]);
    if (previousActions[i].sa_handler != SIG_IGN) sigaction(kSignals[i], &action, nullptr);
  }
}

// The handlers go first, so that nothing writes to the pipe once it is
// closed.
TerminationSignals::~TerminationSignals() {
  for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &previousActions[i], nullptr);
  [[maybe_unused]] ssize_t written = write(signalPipe[1], &kStop, 1);
  forwarder_.join();
  closeSignalPipe();
}

}  // namespace fl

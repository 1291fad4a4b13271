// The floor under the host benchmark's figures: how soon a plain SDL program
// that only waits for events gets a key that XTest sends (the same sender
// as the host benchmark), and how late a thread that only sleeps to
// deadlines wakes up. Nothing is drawn; whatever these take, the machine,
// the X server and SDL take, not the host.
#include <SDL.h>
#include <sys/prctl.h>
#include <time.h>

#include <cstdio>
#include <random>
#include <vector>

#include "KeySender.h"
#include "Percentile.h"

namespace {

constexpr int64_t kLength = 10'000'000;  // microseconds

int64_t nowMicros() {
  timespec time{};
  clock_gettime(CLOCK_MONOTONIC, &time);
  return time.tv_sec * 1'000'000LL + time.tv_nsec / 1000;
}

void print(const char* label, const std::vector<double>& values) {
  std::printf("%-34s median %7.3f  p99 %7.3f  max %7.3f  samples %zu\n", label, percentile(values, 0.5),
              percentile(values, 0.99), percentile(values, 1.0), values.size());
}

// Sleeps to deadlines 3 to 47 ms apart and records how late it wakes (ms).
std::vector<double> sleepLateness(const std::stop_token& stop) {
  prctl(PR_SET_TIMERSLACK, 1UL);
  std::mt19937 random(11);
  std::uniform_int_distribution<int> delay(3, 47);
  std::vector<double> lateness;
  while (!stop.stop_requested()) {
    int64_t deadline = nowMicros() + delay(random) * 1000;
    timespec until{static_cast<time_t>(deadline / 1'000'000), static_cast<long>(deadline % 1'000'000 * 1000)};
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
    lateness.push_back((nowMicros() - deadline) / 1000.0);
  }
  return lateness;
}

}  // namespace

int main() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("SDL floor", 0, 0, 1920, 1080, SDL_WINDOW_FULLSCREEN_DESKTOP);
  if (!window) return 1;
  prctl(PR_SET_TIMERSLACK, 1UL);
  std::vector<double> sleeps;
  std::jthread sleeper([&sleeps](std::stop_token stop) { sleeps = sleepLateness(stop); });
  KeySender sender(nowMicros);
  sender.start();
  std::vector<int64_t> dispatched;
  int64_t end = nowMicros() + kLength;
  SDL_Event event;
  while (nowMicros() < end)
    if (SDL_WaitEventTimeout(&event, 100) && event.type == SDL_KEYDOWN && !event.key.repeat)
      dispatched.push_back(nowMicros());
  const std::vector<int64_t>& sent = sender.stop();
  sleeper.request_stop();
  sleeper.join();
  std::vector<double> keys;
  for (size_t i = 0; i < dispatched.size() && i < sent.size(); ++i) keys.push_back((dispatched[i] - sent[i]) / 1000.0);
  std::printf("Plain SDL, no drawing, %lld s\n", static_cast<long long>(kLength / 1'000'000));
  print("key arrival to dispatch (ms)", keys);
  print("sleep to a deadline, lateness (ms)", sleeps);
  SDL_DestroyWindow(window);
  SDL_Quit();
}

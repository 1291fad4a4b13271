#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <stop_token>
#include <thread>
#include <vector>

// Presses letter keys A, B, C, ... from its own thread and X connection,
// 10 to 30 ms apart, and records when each press was sent, by the clock it
// is given (microseconds).
class KeySender {
 public:
  explicit KeySender(std::function<int64_t()> clock) : clock_(std::move(clock)) {}

  void start() {
    thread_ = std::jthread([this](std::stop_token stop) { send(stop); });
  }
  // The send times, once the thread has ended.
  const std::vector<int64_t>& stop() {
    thread_.request_stop();
    thread_.join();
    return sent_;
  }

 private:
  void send(const std::stop_token& stop) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pause(10, 30);
    for (int i = 0; !stop.stop_requested(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
      KeyCode key = XKeysymToKeycode(display, XK_a + i % 26);
      int64_t sent = clock_();
      XTestFakeKeyEvent(display, key, True, CurrentTime);
      XFlush(display);
      sent_.push_back(sent);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      XTestFakeKeyEvent(display, key, False, CurrentTime);
      XFlush(display);
    }
    XCloseDisplay(display);
  }

  std::function<int64_t()> clock_;
  std::jthread thread_;
  std::vector<int64_t> sent_;
};

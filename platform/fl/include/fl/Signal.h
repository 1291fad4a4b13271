#pragma once

#include <functional>
#include <vector>

namespace fl {

// A list of callbacks called in the order they were added.
template <class... Args>
class Signal {
 public:
  void add(std::function<void(Args...)> callback) { callbacks_.push_back(std::move(callback)); }
  void dispatch(Args... args) const {
    for (const auto& callback : callbacks_) callback(args...);
  }

 private:
  std::vector<std::function<void(Args...)>> callbacks_;
};

}  // namespace fl

#pragma once

#include <cstdint>

namespace fl {

// Frame times on a fixed grid: `rate` frames a second from `origin`
// (microseconds of the host's clock). The frame after a late one is the next
// one on the grid, so missed frames are skipped and the grid never drifts.
class FrameGrid {
 public:
  FrameGrid(int64_t origin, int rate) : origin_(origin), rate_(rate) {}

  int64_t origin() const { return origin_; }
  // The first frame time of the grid that lies after `time`.
  int64_t nextAfter(int64_t time) const {
    int64_t index = (time - origin_) * rate_ / 1'000'000 + 1;
    return origin_ + (index * 1'000'000 + rate_ - 1) / rate_;
  }

 private:
  int64_t origin_;
  int64_t rate_;
};

}  // namespace fl

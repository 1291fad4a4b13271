/*
 * Checks that the frame grid, anchored at a start time with frames a second apart divided by the
 * rate, gives the first frame strictly after any time, so late frames skip ahead on the same grid.
 */
#include <gtest/gtest.h>

#include "FrameGrid.h"

TEST(FrameGrid, TheNextFrameLiesOnTheGridAfterTheGivenTime) {
  fl::FrameGrid grid(5'000, 100);  // 10 ms frames from 5 ms
  const struct {
    int64_t time;
    int64_t next;
  } cases[] = {{5'000, 15'000}, {14'999, 15'000}, {15'000, 25'000}, {15'001, 25'000}};
  for (const auto& c : cases) EXPECT_EQ(grid.nextAfter(c.time), c.next) << c.time;
}

TEST(FrameGrid, MissedFramesAreSkippedWithoutDrift) {
  fl::FrameGrid grid(0, 100);
  EXPECT_EQ(grid.nextAfter(37'400), 40'000) << "three frames late: the frames at 20 and 30 ms are skipped";
  int64_t frame = 0;
  // Every seventh step comes 2.5 ms late. Each answer is a grid time, so the lateness never adds
  // up.
  for (int i = 0; i < 100'000; ++i) frame = grid.nextAfter(frame + (i % 7 == 0 ? 2'500 : 0));
  EXPECT_EQ(frame % 10'000, 0) << "after many late frames the grid is where it was";
}

TEST(FrameGrid, FrameTimesOfARateThatDoesNotDivideASecondRoundUp) {
  fl::FrameGrid grid(0, 60);
  EXPECT_EQ(grid.nextAfter(0), 16'667);
  // The second frame is 33,333.3 µs rounded up, not 16,667 twice, so rounding does not drift
  // either.
  EXPECT_EQ(grid.nextAfter(16'667), 33'334);
  EXPECT_EQ(grid.nextAfter(999'999), 1'000'000);
}

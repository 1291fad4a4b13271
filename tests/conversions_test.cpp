#include <gtest/gtest.h>

#include "Conversions.h"

TEST(Conversions, PlaceholderUntilTheRealTestsLand) { EXPECT_EQ(toText(3.0), "3"); }

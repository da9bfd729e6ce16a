#include "core/common/money.h"
#include <gtest/gtest.h>
TEST(Money, Placeholder) { EXPECT_EQ(tallimar::Money::fromInt(1).units(), 10000); }

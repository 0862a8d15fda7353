#include "wmf/wmf.h"

#include <gtest/gtest.h>

TEST(WmfTest, Placeholder) {}

#include "audiotools/audiotools.h"

#include <gtest/gtest.h>

TEST(AudioToolsTest, Placeholder) {}

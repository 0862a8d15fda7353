#pragma once

#include "tessel/CDateTime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

// Shared by the date parser tests.
constexpr int64_t kUnixEpochMicros = 2208988800000000;

struct Fields {
    int32_t year, month, day, hour, minute, second, zone;
};

inline void expectFields(const tessel::P<tessel::CDateTime>& value, const Fields& want, const std::string& text) {
    ASSERT_NE(value.get(), nullptr) << text;
    EXPECT_EQ(value->getYear(), want.year) << text;
    EXPECT_EQ(value->getMonth(), want.month) << text;
    EXPECT_EQ(value->getDay(), want.day) << text;
    EXPECT_EQ(value->getHour(), want.hour) << text;
    EXPECT_EQ(value->getMinute(), want.minute) << text;
    EXPECT_EQ(value->getSecond(), want.second) << text;
    EXPECT_EQ(value->getZone(), want.zone) << text;
}

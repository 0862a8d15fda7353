#pragma once

#include "CoreTestText.h"

#include "tessel/IConstEnum.h"
#include "tessel/IString.h"
#include "tessel/String.h"
#include "tessel/cast.h"
#include "tessel/stringConv.h"

#include <gtest/gtest.h>

#include <string>

// nullptr stands for an absent component, which is a null string; a present one may be empty.
inline void expectComponent(const tessel::String& actual, const char16_t* expected, const char* what) {
    if (!expected) {
        EXPECT_TRUE(actual->isNull()) << what << " should be absent, is '" << textOf(actual) << "'";
        return;
    }
    EXPECT_FALSE(actual->isNull()) << what << " should be present";
    EXPECT_EQ(textOf(actual), textOf(tessel::String(expected))) << what;
}

// The Strings an enumeration yields, joined by "|".
inline tessel::String collectStrings(const tessel::P<tessel::IConstEnum>& items) {
    std::string joined;
    bool first = true;
    while (items->hasMoreElements()) {
        tessel::P<tessel::IBase> item = items->next();
        if (!first)
            joined += "|";
        first = false;
        joined += textOf(tessel::String(tessel::checkedCast<tessel::IString>(item.get())));
    }
    return tessel::fromUTF8(joined.c_str());
}

// The UTF-16 code units of a String's characters.
inline std::u16string codeUnits(const tessel::String& text) {
    std::u16string units;
    tessel::IString::Position pos = tessel::IString::START;
    for (int32_t i = 0; i < text->getLength(); ++i) {
        char32_t c = text->next(pos);
        if (c >= 0x10000) {
            c -= 0x10000;
            units.push_back(char16_t(0xD800 + (c >> 10)));
            units.push_back(char16_t(0xDC00 + (c & 0x3FF)));
        } else {
            units.push_back(char16_t(c));
        }
    }
    return units;
}

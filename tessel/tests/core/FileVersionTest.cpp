#include "CoreTestText.h"

#include "tessel/win32/CFileVersion.h"

#include <gtest/gtest.h>

using namespace tessel;
using tessel::win32::CFileVersion;
using tessel::win32::SFixedFileVersion;

TEST(FileVersionTest, WordsOfTheRecordAreThePartsInOrder) {
    EXPECT_EQ(textOf(make<CFileVersion>(1, 2, 3, 4)->toString()), "1.2.3.4");
    SFixedFileVersion record;
    record.fileVersionMS = (1u << 16) | 2u;
    record.fileVersionLS = (3u << 16) | 4u;
    EXPECT_EQ(textOf(make<CFileVersion>(record)->toString()), "1.2.3.4");
    // Each word is unsigned.
    record.fileVersionMS = 0xFFFF0000u;
    record.fileVersionLS = 0x0000FFFFu;
    P<CFileVersion> high = make<CFileVersion>(record);
    EXPECT_EQ(textOf(high->toString()), "65535.0.0.65535");
    EXPECT_EQ(high->getMajor(), 65535);
}

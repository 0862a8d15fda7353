#include "tessel/CException.h"
#include "tessel/CURI.h"
#include "tessel/CURIError.h"
#include "tessel/IString.h"
#include "tessel/stringConv.h"
#include "tessel/win32/CHResultException.h"
#include "tessel/win32/CWmiWrapper.h"
#include "tessel/win32/win32Errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

using namespace tessel;
using namespace tessel::win32;

namespace {

std::string utf8(const String& text) {
    String bytes = toUTF8(text);
    return std::string(reinterpret_cast<const char*>(bytes->getData()), size_t(bytes->getByteLength()));
}

// What glibc says for a code, independent of our conversion.
std::string systemText(int code) {
    char buffer[256];
    return strerror_r(code, buffer, sizeof buffer);
}

} // namespace

TEST(ErrorMappingTest, MissingFilesAndPathsBecomeFileNotFound) {
    P<IURI> uri = make<CURI>(String(u"file:///no/such/file.txt"));
    for (int code : {ENOENT, ENOTDIR}) {
        SCOPED_TRACE(code);
        try {
            throwWin32Error(code, String(), uri.get());
        } catch (const CFileNotFoundError& error) {
            ASSERT_TRUE(error.getURI());
            EXPECT_TRUE(error.getURI()->equals(*uri));
            EXPECT_NE(utf8(error.getMessage()).find("file.txt"), std::string::npos);
        }
        try {
            throwWin32Error(code, String(u"Gone: %ERRORDESC%"));
        } catch (const CFileNotFoundError& error) {
            EXPECT_FALSE(error.getURI());
            EXPECT_EQ(utf8(error.getMessage()), "Gone: %ERRORDESC%");
        }
        EXPECT_THROW(throwWin32Error(code), CFileNotFoundError);
    }
}

TEST(ErrorMappingTest, OtherCodesCarryTheSystemText) {
    struct Case {
        int code;
        String message;
        std::string expected;
    };
    const Case cases[] = {
        {EACCES, String(), systemText(EACCES)},
        {EBUSY, String(u"Cannot open it (%ERRORDESC%), sorry"), "Cannot open it (" + systemText(EBUSY) + "), sorry"},
        {EBUSY, String(u"No placeholder here"), "No placeholder here"},
        {ENOSPC, String(u"%ERRORDESC%/%ERRORDESC%"), systemText(ENOSPC) + "/" + systemText(ENOSPC)},
        {12345, String(), systemText(12345)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        try {
            throwWin32Error(c.code, c.message);
        } catch (const CFileNotFoundError&) {
            ADD_FAILURE() << "not a missing file";
        } catch (const CError& error) {
            EXPECT_EQ(utf8(error.getMessage()), c.expected);
            EXPECT_EQ(utf8(error.getName()), "Error");
        }
    }
    EXPECT_EQ(utf8(getWin32ErrorText(EACCES)), "Permission denied");
    EXPECT_EQ(utf8(getWin32ErrorText(EACCES)).find('\n'), std::string::npos);
}

TEST(ErrorMappingTest, HResults) {
    struct Case {
        uint32_t result;
        std::string expected;
    };
    const Case cases[] = {
        {0x80004005u, "HRESULT(0x80004005)"},
        {0x80070005u, "HRESULT(0x80070005) - " + systemText(EACCES)},
        {0x80070002u, "HRESULT(0x80070002) - " + systemText(ENOENT)},
        {0x80070020u, "HRESULT(0x80070020) - " + systemText(EBUSY)},
        {0x80070057u, "HRESULT(0x80070057) - " + systemText(EINVAL)},
        {0x80071234u, "HRESULT(0x80071234)"},
        {0x1u, "HRESULT(0x1)"},
    };
    for (const Case& c : cases) {
        CHResultException error(int32_t(c.result));
        EXPECT_EQ(utf8(error.getMessage()), c.expected);
        EXPECT_EQ(utf8(error.getName()), "HRESULT Exception");
    }
}

TEST(ErrorMappingTest, AnsiCharactersAreWindows1252) {
    EXPECT_EQ(ansiCharToUtf16('A'), u'A');
    EXPECT_EQ(ansiCharToUtf16(char(0x80)), u'\u20AC');
    EXPECT_EQ(ansiCharToUtf16(char(0x9F)), u'\u0178');
    EXPECT_EQ(ansiCharToUtf16(char(0xE9)), u'\u00E9');
    EXPECT_EQ(ansiCharToUtf16(char(0x81)), u'\u0081');
}

TEST(ErrorMappingTest, ManagementQueriesNeverConnect) {
    P<CWmiWrapper> wmi = make<CWmiWrapper>(true);
    EXPECT_EQ(wmi->getLastResult(), 6);
    P<IBase> enumerator = make<CWinString>(String(u"stale"));
    EXPECT_EQ(wmi->execQuery(String(u"SELECT * FROM Win32_VideoController"), &enumerator), 6);
    EXPECT_FALSE(enumerator);
    wmi->setLastResult(0);
    EXPECT_EQ(wmi->getLastResult(), 0);
    EXPECT_EQ(wmi->execQuery(String(u"SELECT * FROM Win32_LogicalDisk"), nullptr), 6);
    EXPECT_EQ(wmi->getLastResult(), 6);
}

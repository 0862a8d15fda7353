#include "CommandOutput.h"
#include "CoreTestText.h"

#include "tessel/CException.h"
#include "tessel/IGUIDFactory.h"
#include "tessel/cast.h"
#include "tessel/stringConv.h"
#include "tessel/win32/CGUID.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

using namespace tessel;
using tessel::win32::CGUID;
using tessel::win32::GUID;
using tessel::win32::IWin32GUID;

namespace {

String textFrom(const std::string& text) {
    return fromUTF8(text.c_str(), int32_t(text.size()));
}

std::string hexOfGUID(IGUID* guid) {
    GUID raw;
    checkedCast<IWin32GUID>(guid)->getGUID(raw);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&raw);
    std::string out;
    static const char digits[] = "0123456789abcdef";
    for (size_t i = 0; i < sizeof raw; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

TEST(CGUIDTest, TextIsUpperCaseInBracesAndReadsBack) {
    for (int i = 0; i < 20; ++i) {
        P<CGUID> guid = make<CGUID>();
        const std::string text = textOf(guid->toText());
        ASSERT_EQ(text.size(), 38u) << text;
        EXPECT_EQ(text.front(), '{');
        EXPECT_EQ(text.back(), '}');
        for (size_t at : {9u, 14u, 19u, 24u})
            EXPECT_EQ(text[at], '-') << text;
        EXPECT_TRUE(std::none_of(text.begin(), text.end(), [](unsigned char c) { return std::islower(c); })) << text;
        P<CGUID> again = make<CGUID>(guid->toText());
        EXPECT_TRUE(again->equals(guid.get()));
        EXPECT_TRUE(guid->equals(again.get()));
        EXPECT_FALSE(guid->equals(make<CGUID>().get()));
    }
}

TEST(CGUIDTest, ParseAcceptsBothCasesWithOrWithoutBraces) {
    P<CGUID> reference = make<CGUID>(String(u"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}"));
    for (const char* form : {"0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9", "{0a1b2c3d-4e5f-6071-8293-A4B5C6D7E8F9}",
                             "0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}", "{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9"}) {
        P<IGUID> parsed = reference->parse(textFrom(form));
        ASSERT_TRUE(parsed) << form;
        EXPECT_TRUE(parsed->equals(reference.get())) << form;
        EXPECT_EQ(textOf(parsed->toText()), "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}");
    }
    GUID raw;
    reference->getGUID(raw);
    EXPECT_EQ(raw.Data1, 0x0A1B2C3Du);
    EXPECT_EQ(raw.Data2, 0x4E5F);
    EXPECT_EQ(raw.Data3, 0x6071);
    const uint8_t tail[8] = {0x82, 0x93, 0xA4, 0xB5, 0xC6, 0xD7, 0xE8, 0xF9};
    EXPECT_EQ(std::memcmp(raw.Data4, tail, 8), 0);
}

TEST(CGUIDTest, JunkGivesNoneFromParseAndTheOSErrorFromTheConstructor) {
    P<CGUID> guid = make<CGUID>();
    for (const char* junk : {"", "{}", "junk", "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F}", "{{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}}",
                             "0A1B2C3D4E5F60718293A4B5C6D7E8F9"}) {
        EXPECT_FALSE(guid->parse(textFrom(junk))) << junk;
        try {
            make<CGUID>(textFrom(junk));
            ADD_FAILURE() << "no error for " << junk;
        } catch (const CException& error) {
            EXPECT_EQ(textOf(error.getName()), "OS Error");
            EXPECT_EQ(textOf(error.getMessage()), "Error create GUID");
        }
    }
}

// A GUID value of another kind, without the Windows record.
class ForeignGUID : public CObject, public virtual IGUID {
public:
    String toText() override { return String(u"{00000000-0000-0000-0000-000000000000}"); }
    bool equals(IGUID*) override { return false; }
    P<IGUID> parse(const String&) override { return nullptr; }
    Bytes getBytes() const override { return {}; }
};

TEST(CGUIDTest, EqualsWithAnotherKindRaisesACastError) {
    P<CGUID> guid = make<CGUID>(String(u"00000000-0000-0000-0000-000000000000"));
    EXPECT_THROW(guid->equals(make<ForeignGUID>().get()), CCastError);
}

TEST(CGUIDTest, WindowsRecordMatchesPythonsLittleEndianBytes) {
    for (int i = 0; i < 5; ++i) {
        P<IGUID> guid = getGUIDFactory()->createGUID();
        const std::string text = textOf(guid->toText());
        const std::string python =
            commandOutput("python3 -c 'import sys, uuid; print(uuid.UUID(sys.argv[1]).bytes_le.hex())' '" + text + "'");
        EXPECT_EQ(hexOfGUID(guid.get()), python) << text;
    }
}

TEST(CGUIDTest, UuidgenOutputParses) {
    const std::string generated = commandOutput("uuidgen");
    if (generated.empty())
        GTEST_SKIP() << "uuidgen is not installed";
    P<IGUID> guid = getGUIDFactory()->parseGUID(textFrom(generated));
    std::string upper = generated;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    EXPECT_EQ(textOf(guid->toText()), "{" + upper + "}");
}

} // namespace

#include "CoreTestText.h"

#include "tessel/CException.h"
#include "tessel/CMimeType.h"
#include "tessel/IString.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

using namespace tessel;

namespace {

// The message of the failure, or "(no error)".
std::string failureOf(const char16_t* text) {
    try {
        CMimeType type{String(text)};
    } catch (const CException& e) {
        EXPECT_EQ(typeid(e), typeid(CException));
        EXPECT_TRUE(e.getName()->isNull());
        return textOf(e.getMessage());
    }
    return "(no error)";
}

} // namespace

TEST(MimeTypeTest, TypeTextsSplitAtTheSlashAsWritten) {
    struct Case {
        const char16_t* text;
        const char* type;
        const char* subtype;
    };
    const Case cases[] = {
        {u"image/jpeg", "image", "jpeg"},
        {u"Text/HTML", "Text", "HTML"},
        {u"text/html; charset=utf-8", "text", "html; charset=utf-8"},
        {u" text / plain ", " text ", " plain "},
        {u"/x", "", "x"},
        {u"application/vnd.ms-excel", "application", "vnd.ms-excel"},
    };
    for (const Case& c : cases) {
        CMimeType mime{String(c.text)};
        EXPECT_EQ(textOf(mime.type), c.type) << textOf(c.text);
        EXPECT_EQ(textOf(mime.subtype), c.subtype);
        EXPECT_EQ(textOf(mime.toString()), textOf(c.text));
        EXPECT_FALSE(mime.isEmpty());
    }
}

TEST(MimeTypeTest, TextsWithoutExactlyOneSlashAreIncomplete) {
    for (const char16_t* text : {u"jpeg", u"a/b/c", u"text/", u"", u"/", u"a//b"})
        EXPECT_EQ(failureOf(text), "Incomplete Mimetype: " + textOf(text)) << textOf(text);
    // Empty pieces count; only a slash at the very end adds none.
    CMimeType bare{String(u"//")};
    EXPECT_TRUE(bare.isEmpty());
}

TEST(MimeTypeTest, ExtensionsAreLookedUpInTheTable) {
    struct Case {
        const char16_t* extension;
        const char* mime;
    };
    const Case cases[] = {
        {u".jpg", "image/jpeg"},          {u".JPG", "image/jpeg"},        {u".Mp3", "audio/mpeg"},
        {u".dvr-ms", "video/mpeg"},       {u".vlmaudio", "audio/ogg"},    {u".wbmxl", "application/vnd.wap.wbxml"},
        {u".nsc", "application/x-conference"}, {u".vp8", "video/webm"},   {u".m2ts", "video/bluray-video"},
        {u".flac", "audio/flac"},         {u".so", "application/octet-stream"}, {u".svg", "image/svg+xml"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textOf(CMimeType(String(c.extension)).toString()), c.mime) << textOf(c.extension);

    // Unknown extensions leave nothing to split, so the message ends after the space.
    EXPECT_EQ(failureOf(u".abcd"), "Incomplete Mimetype: ");
    EXPECT_EQ(failureOf(u".wbxml"), "Incomplete Mimetype: ");
    EXPECT_EQ(failureOf(u"."), "Incomplete Mimetype: ");
    // Only a leading dot asks the table.
    EXPECT_EQ(failureOf(u"jpg"), "Incomplete Mimetype: jpg");
}

TEST(MimeTypeTest, TheTableHoldsItsRows) {
    CStringMap table;
    EXPECT_EQ(table.getRowCount(), 201);
    // ".dvr-ms" stands twice; the later row is kept.
    EXPECT_EQ(table.getCount(), 200);
    EXPECT_STREQ(table.lookup(".dvr-ms"), "video/mpeg");
    EXPECT_STREQ(table.lookup(".TXT"), "text/plain");
    EXPECT_STREQ(table.lookup("mp3"), "");
    EXPECT_STREQ(table.lookup(""), "");
    EXPECT_STREQ(table.lookup(nullptr), "");
}

TEST(MimeTypeTest, DefaultAndPairsAndCopies) {
    CMimeType empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_FALSE(empty.type->isNull());
    EXPECT_EQ(textOf(empty.toString()), "/");

    CMimeType pair(String(u"audio"), String(u"x-wav"));
    EXPECT_EQ(textOf(pair.toString()), "audio/x-wav");
    CMimeType copy(pair);
    EXPECT_EQ(copy.type.get(), pair.type.get());
    EXPECT_EQ(copy.subtype.get(), pair.subtype.get());
    EXPECT_TRUE(CMimeType(String(), String()).isEmpty());
}

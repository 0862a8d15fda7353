#include "CoreTestText.h"

#include "tessel/CURI.h"
#include "tessel/CURIError.h"
#include "tessel/IStringLocalizer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace tessel;

namespace {

struct FileErrorCase {
    const char* label;
    std::function<void()> raise;
    std::string name;
    std::string message;
    // The text of the URI the error keeps; nullptr: none.
    const char* uri;
};

TEST(FileErrorTableTest, NamesMessagesAndKeptURIs) {
    P<CURI> spaced = make<CURI>(String(u"file:///tmp/a%20b"));
    P<CURI> other = make<CURI>(String(u"http://h/x%20y.flac"));
    const IURI* s = spaced.get();
    const IURI* o = other.get();
    const std::vector<FileErrorCase> cases = {
        {"denied from uri", [s] { throw CFileAccessDeniedError(*s); }, "FileAccessDeniedError",
         "Access to the file '/tmp/a b' was denied.", "file:///tmp/a%20b"},
        {"denied with message", [s] { throw CFileAccessDeniedError(u"No write access", s); },
         "FileAccessDeniedError", "No write access", "file:///tmp/a%20b"},
        {"denied with null uri", [] { throw CFileAccessDeniedError(u"No write access", nullptr); },
         "FileAccessDeniedError", "No write access", nullptr},
        {"format from uri", [s] { throw CFileFormatNotSupportedError(s); }, "FileFormatNotSupportedError",
         "The format of file '/tmp/a b' is not supported.", "file:///tmp/a%20b"},
        {"format from other scheme", [o] { throw CFileFormatNotSupportedError(o); },
         "FileFormatNotSupportedError", "The format of file 'http://h/x%20y.flac' is not supported.",
         "http://h/x%20y.flac"},
        {"format with null uri", [] { throw CFileFormatNotSupportedError(nullptr); },
         "FileFormatNotSupportedError", "The file format is not supported.", nullptr},
    };
    for (const FileErrorCase& c : cases) {
        SCOPED_TRACE(c.label);
        bool caught = false;
        try {
            c.raise();
        } catch (const CFileError& e) {
            caught = true;
            EXPECT_EQ(textOf(e.getName()), c.name);
            EXPECT_EQ(textOf(e.getMessage()), c.message);
            EXPECT_EQ(std::string(e.what()), c.message);
            P<IURI> kept = e.getURI();
            if (c.uri) {
                ASSERT_TRUE(kept);
                EXPECT_EQ(textOf(kept->toString()), c.uri);
            } else {
                EXPECT_FALSE(kept);
            }
        }
        EXPECT_TRUE(caught);
    }
}

TEST(FileErrorTableTest, TheLocaliserReplacesTheEnglishTexts) {
    P<IStringLocalizer> localizer = getStringLocalizer();
    ASSERT_TRUE(localizer);
    P<CURI> file = make<CURI>(String(u"file:///tmp/a%20b"));
    localizer->setTranslation(u"tessel.CFileAccessDeniedError.Desc", u"Zugriff auf '%FILE%' verweigert.");
    localizer->setTranslation(u"tessel.CFileFormatNotSupportedError.Desc", u"Format von '%FILE%' (%FILE%) fremd.");
    localizer->setTranslation(u"tessel.CFileFormatNotSupportedError.Desc.FileUnknown", u"Format fremd.");
    const std::string denied = textOf(CFileAccessDeniedError(*file).getMessage());
    const std::string format = textOf(CFileFormatNotSupportedError(file.get()).getMessage());
    const std::string unknown = textOf(CFileFormatNotSupportedError(nullptr).getMessage());
    localizer->clearTranslations();
    EXPECT_EQ(denied, "Zugriff auf '/tmp/a b' verweigert.");
    EXPECT_EQ(format, "Format von '/tmp/a b' (/tmp/a b) fremd.");
    EXPECT_EQ(unknown, "Format fremd.");
    EXPECT_EQ(textOf(CFileFormatNotSupportedError(nullptr).getMessage()), "The file format is not supported.");
}

} // namespace

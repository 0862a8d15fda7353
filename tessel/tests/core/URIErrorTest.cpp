#include "CoreTestText.h"

#include "tessel/CURI.h"
#include "tessel/CURIError.h"
#include "tessel/IStringLocalizer.h"
#include "tessel/ISystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace tessel;

namespace {

P<CURI> uri(const char16_t* text) {
    return make<CURI>(String(text));
}

struct ErrorCase {
    const char* label;
    std::function<CURIError()> make;
    std::string name;
    std::string message;
    // The text of the URI the error keeps; nullptr: none.
    const char* uri;
};

TEST(URIErrorTest, NamesMessagesAndURIs) {
    P<CURI> u = uri(u"s://h/x?q");
    const IURI* given = u.get();
    const std::vector<ErrorCase> cases = {
        {"uri error without uri", [] { return CURIError(u"bad %URI%"); }, "Error", "bad <uri unknown>", nullptr},
        {"uri error with uri", [given] { return CURIError(u"bad %URI% and %URI%", given); }, "Error",
         "bad s://h/x?q and s://h/x?q", "s://h/x?q"},
        {"uri error without placeholder", [given] { return CURIError(u"plain", given); }, "Error", "plain",
         "s://h/x?q"},
        {"uri error with null message", [given] { return CURIError(String(), given); }, "Error",
         "Unspecified error", "s://h/x?q"},
        {"uri error with nothing", [] { return CURIError(); }, "Error", "Unspecified error", nullptr},
        {"type not supported", [given] { return CURITypeNotSupportedError(given); }, "Error",
         "This type of URI ('s://h/x?q') is not supported.", "s://h/x?q"},
        {"type not supported without uri", [] { return CURITypeNotSupportedError(); }, "Error",
         "This type URI is not supported.", nullptr},
        {"stream error", [given] { return CStreamError(u"read failed: %URI%", given); }, "Error",
         "read failed: s://h/x?q", "s://h/x?q"},
        {"stream closed", [] { return CStreamClosedError(); }, "Error", "The stream has been closed.", nullptr},
        {"end of stream", [] { return CEndOfStreamError(); }, "Error", "Unexpected end of data stream.", nullptr},
        {"end of stream with uri", [given] { return CEndOfStreamError(given); }, "Error",
         "Unexpected end of data stream (uri: 's://h/x?q').", "s://h/x?q"},
        {"file error", [given] { return CFileError(u"no room for %URI%", given); }, "FileError",
         "no room for s://h/x?q", "s://h/x?q"},
        {"file error defaults", [] { return CFileError(); }, "FileError", "Unspecified error", nullptr},
        {"file not found with message", [] { return CFileNotFoundError(u"gone: %URI%"); }, "FileNotFoundError",
         "gone: <uri unknown>", nullptr},
        {"file not found in general", [] { return CFileNotFoundError(); }, "FileNotFoundError",
         "The file could not be found.", nullptr},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.label);
        CURIError e = c.make();
        EXPECT_EQ(textOf(e.getName()), c.name);
        EXPECT_EQ(textOf(e.getMessage()), c.message);
        EXPECT_EQ(std::string(e.what()), c.message);
        P<IURI> kept = e.getURI();
        if (c.uri) {
            ASSERT_TRUE(kept);
            EXPECT_EQ(textOf(kept->toString()), c.uri);
            // A copy, not the caller's object.
            EXPECT_NE(kept.get(), given);
        } else {
            EXPECT_FALSE(kept);
        }
    }
}

TEST(URIErrorTest, TheKeptURIIsACopyTakenAtConstruction) {
    P<CURI> u = uri(u"s://h/x?q");
    CStreamError e(u"%URI%", u.get());
    u->setQuery(u"changed");
    EXPECT_EQ(textOf(e.getURI()->toString()), "s://h/x?q");
    EXPECT_EQ(textOf(e.getMessage()), "s://h/x?q");
    // Throwing copies the error; the copy shares the kept URI.
    try {
        throw e;
    } catch (const CURIError& caught) {
        EXPECT_EQ(caught.getURI().get(), e.getURI().get());
        EXPECT_EQ(textOf(caught.getMessage()), "s://h/x?q");
    }
}

TEST(URIErrorTest, FileNotFoundNamesTheLocalPath) {
    P<CURI> file = uri(u"file:///home/u/a%20b.txt");
    CFileNotFoundError e(*file);
    EXPECT_EQ(textOf(e.getName()), "FileNotFoundError");
    EXPECT_EQ(textOf(e.getMessage()), "The file '/home/u/a b.txt' was not found.");
    ASSERT_TRUE(e.getURI());
    EXPECT_TRUE(e.getURI()->equals(*file));
    EXPECT_NE(e.getURI().get(), static_cast<IURI*>(file.get()));

    CFileNotFoundError detailed(u"(opening for reading)", *file);
    EXPECT_EQ(textOf(detailed.getMessage()), "The file '/home/u/a b.txt' was not found. (opening for reading)");
    EXPECT_TRUE(detailed.getURI()->equals(*file));

    // A URI that names no local file shows its text.
    CFileNotFoundError other(*uri(u"registry://HKCU/Software/x%20y"));
    EXPECT_EQ(textOf(other.getMessage()), "The file 'registry://HKCU/Software/x%20y' was not found.");
}

TEST(URIErrorTest, FileNotFoundTakesItsTextFromTheLocaliser) {
    P<IStringLocalizer> localizer = getStringLocalizer();
    ASSERT_TRUE(localizer);
    localizer->setTranslation(u"tessel.CFileNotFoundError.Desc", u"Datei '%FILE%' fehlt (%FILE%).");
    localizer->setTranslation(u"tessel.CFileNotFoundError.GeneralDesc", u"Datei fehlt.");
    const std::string fromURI = textOf(CFileNotFoundError(*uri(u"file:///tmp/x")).getMessage());
    const std::string general = textOf(CFileNotFoundError().getMessage());
    localizer->clearTranslations();
    EXPECT_EQ(fromURI, "Datei '/tmp/x' fehlt (/tmp/x).");
    EXPECT_EQ(general, "Datei fehlt.");
    EXPECT_EQ(textOf(CFileNotFoundError().getMessage()), "The file could not be found.");
}

TEST(URIErrorTest, ACloneCarriesNameAndMessageOnly) {
    P<CURI> file = uri(u"file:///tmp/missing");
    P<CException> copy;
    try {
        throw CFileNotFoundError(*file);
    } catch (const CException& e) {
        copy = e.clone();
    }
    ASSERT_TRUE(copy);
    EXPECT_EQ(textOf(copy->getName()), "FileNotFoundError");
    EXPECT_EQ(textOf(copy->getMessage()), "The file '/tmp/missing' was not found.");
    bool caughtAsFileError = false;
    bool caughtAsException = false;
    try {
        throw *copy;
    } catch (const CURIError&) {
        caughtAsFileError = true;
    } catch (const CException&) {
        caughtAsException = true;
    }
    EXPECT_FALSE(caughtAsFileError);
    EXPECT_TRUE(caughtAsException);
}

TEST(URIErrorTest, TheSystemShowsLocalFilesByTheirPath) {
    P<ISystem> system = getSystem();
    ASSERT_TRUE(system);
    const struct {
        const char16_t* uri;
        const char16_t* withOthers;
        const char16_t* localOnly;
    } cases[] = {
        {u"file:///home/u/a%20b.txt", u"/home/u/a b.txt", u"/home/u/a b.txt"},
        {u"FILE:///tmp/%C3%A9", u"/tmp/\u00e9", u"/tmp/\u00e9"},
        {u"docs/a.txt", u"docs/a.txt", u"docs/a.txt"},
        {u"http://h/x%20y", u"http://h/x%20y", u""},
        {u"file://srv/share/x", u"file://srv/share/x", u""},
        {u"file://", u"", u""},
        {u"", u"", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(textOf(String(c.uri)));
        P<CURI> u = uri(c.uri);
        EXPECT_EQ(textOf(system->toNativePath(*u, true)), textOf(String(c.withOthers)));
        EXPECT_EQ(textOf(system->toNativePath(*u, false)), textOf(String(c.localOnly)));
    }
}

} // namespace

#include "CoreTestText.h"
#include "tessel/CException.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <latch>
#include <string>
#include <thread>
#include <vector>

using namespace tessel;

namespace ns {
class Thing : public CObject {};
} // namespace ns

namespace {

struct TextCase {
    const char* label;
    std::function<CException()> make;
    std::string name;
    std::string message;
};

TEST(ExceptionTest, NamesAndMessages) {
    P<ns::Thing> thing = make<ns::Thing>();
    ns::Thing* object = thing.get();
    const std::vector<TextCase> cases = {
        {"root as passed", [] { return CException(u"m", u"n"); }, "n", "m"},
        {"error defaults", [] { return CError(); }, "Error", "Unspecified error"},
        {"error with empty literals", [] { return CError(u"", u""); }, "", ""},
        {"error with narrow literals", [] { return CError("broken", "Kind"); }, "Kind", "broken"},
        {"parse error", [] { return CParseError(u"bad digit"); }, "Parse error", "bad digit"},
        {"json error", [] { return CJsonParserError(u"no colon"); }, "JSONParser Error", "no colon"},
        {"volume id", [] { return CInvalidVolumeIDError(u"Q7"); }, "Invalid Volume ID Error", "Invalid volume id: Q7"},
        {"object error without anything", [] { return CObjectError(); }, "Object error", "unknown object"},
        {"object error with object", [object] { return CObjectError(object, nullptr, u"x %OBJECTDESC% y"); },
         "Object error", "x object: class ns::Thing object y"},
        {"object error with class", [] { return CObjectError(nullptr, &typeid(ns::Thing)); }, "Object error",
         "object class: class ns::Thing"},
        {"object error, message without placeholder", [object] { return CObjectError(object, nullptr, u"plain"); },
         "Object error", "plain"},
        {"invalid argument, nothing given", [] { return CInvalidArgError(u"", u""); }, "Object error",
         "An invalid argument was passed to method 'unspecified method' of 'unknown object': unspecified argument"},
        {"invalid argument, all given", [object] { return CInvalidArgError(u"'-1' is negative", u"setSize", object); },
         "Object error",
         "An invalid argument was passed to method 'setSize' of 'object: class ns::Thing object': '-1' is negative"},
        {"not implemented with method", [] { return CMethodNotImplementedError(u"read"); }, "Object error",
         "Method not implemented (unknown object): read."},
        {"not implemented without method", [] { return CMethodNotImplementedError(); }, "Object error",
         "Method not implemented (unknown object): unspecified method."},
        {"invalid state", [] { return CInvalidObjectStateError(u"closed", nullptr, &typeid(ns::Thing)); },
         "Object error", "The object is in an invalid state (object class: class ns::Thing): closed."},
        {"end of enumeration", [] { return CEndOfEnumError(); }, "Object error",
         "The object is in an invalid state (unknown object): end of enumeration already reached."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        CException e = c.make();
        EXPECT_EQ(textOf(e.getName()), c.name);
        EXPECT_EQ(textOf(e.getMessage()), c.message);
    }
}

TEST(ExceptionTest, NullAndEmptyDiffer) {
    CError defaults;
    EXPECT_FALSE(defaults.getName()->isNull());
    CException root;
    EXPECT_TRUE(root.getName()->isNull());
    EXPECT_TRUE(root.getMessage()->isNull());
    EXPECT_STREQ(root.what(), "");
    CError empty(u"", u"");
    EXPECT_FALSE(empty.getMessage()->isNull());
    EXPECT_TRUE(empty.getMessage()->isEmpty());
}

TEST(ExceptionTest, SubclassesAreCaughtAsTheirBases) {
    try {
        throw CEndOfEnumError();
    } catch (const CObjectError& e) {
        EXPECT_EQ(textOf(e.getObjectDescription()), "unknown object");
    }
    try {
        throw CInvalidArgError(u"x", u"f");
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "An invalid argument was passed to method 'f' of 'unknown object': x");
    }
}

TEST(ExceptionWhatTest, CodePageLiteralIsReturnedAsItIs) {
    static const char literal[] = "plain \x80 text";
    CError e(literal);
    EXPECT_EQ(e.what(), literal);
}

TEST(ExceptionWhatTest, WideMessageBecomesWindows1252) {
    // e-acute and the euro sign are in the table; U+4E00 is not and is dropped.
    CError e(u"caf\u00e9 \u20ac5 \u4e00!");
    EXPECT_STREQ(e.what(), "caf\xe9 \x80"
                           "5 !");
}

TEST(ExceptionWhatTest, OneBufferPerThread) {
    CError first(u"first \u00e9");
    CError second(u"other \u00e8");
    const char* mine = first.what();
    EXPECT_STREQ(mine, "first \xe9");

    std::latch read(1), overwritten(1);
    std::promise<std::string> seen;
    std::thread other([&] {
        CError theirs(u"their \u00e0");
        const char* text = theirs.what();
        read.count_down();
        overwritten.wait();
        seen.set_value(text);
    });
    read.wait();
    const char* again = second.what();
    overwritten.count_down();
    EXPECT_EQ(seen.get_future().get(), "their \xe0");
    other.join();
    // The same thread's second call reuses the buffer: the first pointer now reads the new text.
    EXPECT_EQ(again, mine);
    EXPECT_STREQ(mine, "other \xe8");
}

TEST(ExceptionCloneTest, CloneIsARootExceptionThatCrossesThreads) {
    P<CException> clone = std::async(std::launch::async, [] {
                              try {
                                  throw CInvalidArgError(u"x", u"f");
                              } catch (const CException& e) {
                                  return e.clone();
                              }
                          }).get();
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->getReferenceCount(), 1);
    bool caughtAsRoot = false;
    try {
        throw *clone;
    } catch (const CError&) {
        ADD_FAILURE() << "a clone is no CError";
    } catch (const CException& e) {
        caughtAsRoot = true;
        EXPECT_EQ(textOf(e.getName()), "Object error");
        EXPECT_EQ(textOf(e.getMessage()), "An invalid argument was passed to method 'f' of 'unknown object': x");
    }
    EXPECT_TRUE(caughtAsRoot);
}

} // namespace

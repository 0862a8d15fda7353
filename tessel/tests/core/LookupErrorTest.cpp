#include "CoreTestText.h"

#include "tessel/CNoSuchObjectError.h"
#include "tessel/COutOfmemoryException.h"

#include <gtest/gtest.h>

using namespace tessel;

namespace {

TEST(LookupErrorTest, NoSuchObjectMessages) {
    CNoSuchObjectError plain;
    EXPECT_EQ(textOf(plain.getMessage()), "No such object.");
    EXPECT_EQ(textOf(plain.getName()), "Error");
    EXPECT_STREQ(plain.what(), "No such object.");

    EXPECT_EQ(textOf(CNoSuchObjectError(u"no sub-system of that type").getMessage()), "no sub-system of that type");
    // Only a missing message is replaced; an empty one stays.
    CNoSuchObjectError empty(u"");
    EXPECT_TRUE(empty.getMessage()->isEmpty());
    EXPECT_FALSE(empty.getMessage()->isNull());
}

TEST(LookupErrorTest, OutOfMemoryMessages) {
    COutOfmemoryException plain;
    EXPECT_EQ(textOf(plain.getName()), "OutOfMemory");
    EXPECT_EQ(textOf(plain.getMessage()), "Unspecified error");

    COutOfmemoryException given(u"not enough memory for the adapter list");
    EXPECT_EQ(textOf(given.getName()), "OutOfMemory");
    EXPECT_EQ(textOf(given.getMessage()), "not enough memory for the adapter list");

    COutOfmemoryException copy(given);
    EXPECT_EQ(textOf(copy.getName()), "OutOfMemory");
    EXPECT_EQ(textOf(copy.getMessage()), "not enough memory for the adapter list");
}

// Which handler of the tree catches each: 0 CError, 1 CException.
template <class E> int caughtBy(const E& error) {
    try {
        throw error;
    } catch (const CError&) {
        return 0;
    } catch (const CException&) {
        return 1;
    }
}

TEST(LookupErrorTest, PlaceInTheExceptionTree) {
    EXPECT_EQ(caughtBy(CNoSuchObjectError()), 0);
    EXPECT_EQ(caughtBy(COutOfmemoryException()), 1);

    try {
        throw CNoSuchObjectError(u"key");
    } catch (const CException& error) {
        EXPECT_EQ(textOf(error.getMessage()), "key");
        EXPECT_EQ(textOf(error.getName()), "Error");
    }
}

} // namespace

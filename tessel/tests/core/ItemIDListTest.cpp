#include "CoreTestText.h"

#include "tessel/CException.h"
#include "tessel/CReadOnlyError.h"
#include "tessel/CURI.h"
#include "tessel/CURIFormatError.h"
#include "tessel/IString.h"
#include "tessel/IURI.h"
#include "tessel/win32/CItemIDList.h"
#include "tessel/win32/shellIdUri.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace tessel;
using tessel::win32::CItemIDList;

namespace {

using Items = std::vector<std::vector<uint8_t>>;

// The data bytes of each item.
Items itemsOf(const CItemIDList& list) {
    Items items;
    for (const uint8_t* item = list.getFirstItem(); item; item = list.getNextItem(item))
        items.emplace_back(item + 2, item + CItemIDList::itemSize(item));
    return items;
}

P<CItemIDList> listOf(const Items& items) {
    static const uint8_t terminator[2] = {0, 0};
    P<CItemIDList> list = make<CItemIDList>(terminator, false);
    for (const auto& item : items)
        list->appendItem(item.data(), int32_t(item.size()));
    return list;
}

P<CItemIDList> parse(const char16_t* text) {
    return win32::parseShellIdUri(*make<CURI>(String(text)));
}

std::string written(const CItemIDList& list, bool folder) {
    return textOf(win32::makeShellIdUri(list, folder)->toString());
}

} // namespace

TEST(ItemIDListTest, NullEmptyAndItemsAreTold) {
    CItemIDList none;
    EXPECT_TRUE(none.isNull());
    EXPECT_FALSE(none.isEmpty());
    EXPECT_EQ(none.getFirstItem(), nullptr);
    EXPECT_EQ(none.getLength(), 0);
    EXPECT_FALSE(none.removeLastItem());

    P<CItemIDList> empty = listOf({});
    EXPECT_FALSE(empty->isNull());
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_EQ(empty->getFirstItem(), nullptr);
    EXPECT_EQ(empty->getLength(), 2);
    EXPECT_FALSE(empty->removeLastItem());
    EXPECT_TRUE(empty->isEmpty());

    P<CItemIDList> two = listOf({{0x1F, 0x50}, {}});
    EXPECT_FALSE(two->isEmpty());
    EXPECT_EQ(two->getLength(), 4 + 2 + 2);
    EXPECT_EQ(itemsOf(*two), (Items{{0x1F, 0x50}, {}}));
}

TEST(ItemIDListTest, CountsAreLittleEndianAndIncludeThemselves) {
    std::vector<uint8_t> big(300, 0xAB);
    P<CItemIDList> list = listOf({big});
    const uint8_t* raw = list->get();
    EXPECT_EQ(raw[0], 302 & 0xFF);
    EXPECT_EQ(raw[1], 302 >> 8);
    EXPECT_EQ(raw[302], 0);
    EXPECT_EQ(raw[303], 0);
    EXPECT_THROW(listOf({std::vector<uint8_t>(0xFFFE, 1)}), CInvalidArgError);
}

TEST(ItemIDListTest, AppendRemoveAndSplit) {
    P<CItemIDList> list = listOf({{1}, {2, 2}});
    P<CItemIDList> more = listOf({{3, 3, 3}});
    list->append(*more);
    list->appendItem(more->getFirstItem());
    EXPECT_EQ(itemsOf(*list), (Items{{1}, {2, 2}, {3, 3, 3}, {3, 3, 3}}));
    EXPECT_EQ(itemsOf(*more), (Items{{3, 3, 3}}));

    P<CItemIDList> parent;
    P<CItemIDList> last;
    list->split(parent, last);
    EXPECT_EQ(itemsOf(*parent), (Items{{1}, {2, 2}, {3, 3, 3}}));
    EXPECT_EQ(itemsOf(*last), (Items{{3, 3, 3}}));
    EXPECT_EQ(itemsOf(*list), (Items{{1}, {2, 2}, {3, 3, 3}, {3, 3, 3}}));

    EXPECT_TRUE(list->removeLastItem());
    EXPECT_TRUE(list->removeLastItem());
    EXPECT_EQ(itemsOf(*list), (Items{{1}, {2, 2}}));
    EXPECT_TRUE(list->removeLastItem());
    EXPECT_TRUE(list->removeLastItem());
    EXPECT_TRUE(list->isEmpty());

    // A null or empty list splits into no parent and a copy of itself.
    for (P<CItemIDList> whole : {make<CItemIDList>(), listOf({})}) {
        whole->split(parent, last);
        EXPECT_EQ(parent.get(), nullptr);
        ASSERT_NE(last.get(), nullptr);
        EXPECT_EQ(last->isNull(), whole->isNull());
        EXPECT_EQ(last->isEmpty(), whole->isEmpty());
    }

    P<CItemIDList> single = listOf({{9}});
    single->split(parent, last);
    EXPECT_TRUE(parent->isEmpty());
    EXPECT_EQ(itemsOf(*last), (Items{{9}}));

    // Appending to a null list starts one.
    CItemIDList none;
    none.append(*single);
    EXPECT_EQ(itemsOf(none), (Items{{9}}));
}

TEST(ItemIDListTest, CopiesAreIndependentAndAdoptionTakesTheBuffer) {
    P<CItemIDList> list = listOf({{1, 2}});
    P<CItemIDList> copy = list->clone();
    CItemIDList assigned;
    assigned.assign(*list);
    list->appendItem(nullptr, 0);
    EXPECT_EQ(itemsOf(*copy), (Items{{1, 2}}));
    EXPECT_EQ(itemsOf(assigned), (Items{{1, 2}}));
    EXPECT_TRUE(make<CItemIDList>()->clone()->isNull());

    auto* raw = static_cast<uint8_t*>(std::malloc(7));
    const uint8_t bytes[7] = {5, 0, 7, 8, 9, 0, 0};
    std::memcpy(raw, bytes, sizeof bytes);
    CItemIDList adopted(raw, true);
    EXPECT_EQ(adopted.get(), raw);
    EXPECT_EQ(itemsOf(adopted), (Items{{7, 8, 9}}));
    CItemIDList copied(bytes, false);
    EXPECT_NE(copied.get(), bytes);
    EXPECT_EQ(itemsOf(copied), (Items{{7, 8, 9}}));
}

TEST(ItemIDListTest, MalformedCountEndsTheWalk) {
    // A count of 1 cannot hold itself; the list ends there instead of being misread.
    const uint8_t bytes[] = {3, 0, 0xAA, 1, 0, 0xBB, 0, 0};
    CItemIDList list(bytes, false);
    EXPECT_EQ(itemsOf(list), (Items{{0xAA}}));
    EXPECT_EQ(list.getLength(), 5);
}

TEST(ShellIdUriTest, ReadsTheTable) {
    struct Case {
        const char16_t* uri;
        Items items;
    };
    const Case cases[] = {
        {u"shellid:/", {}},
        {u"shellid:/1f50", {{0x1F, 0x50}}},
        {u"shellid:/1f50/", {{0x1F, 0x50}}},
        {u"shellid:/1F50", {{0x1F, 0x50}}},
        {u"SHELLID:/1f50", {{0x1F, 0x50}}},
        {u"shellid:/1f5", {{0x1F}}},
        {u"shellid:/1", {{}}},
        {u"shellid:/1f50//2a", {{0x1F, 0x50}, {}, {0x2A}}},
        {u"shellid:/1f50/e04fd020ea3a6910a2d808002b30309d/", {{0x1F, 0x50}, {0xE0, 0x4F, 0xD0, 0x20, 0xEA, 0x3A, 0x69, 0x10, 0xA2, 0xD8, 0x08, 0x00, 0x2B, 0x30, 0x30, 0x9D}}},
    };
    for (const Case& c : cases) {
        P<CItemIDList> list = parse(c.uri);
        EXPECT_FALSE(list->isNull()) << textOf(c.uri);
        EXPECT_EQ(itemsOf(*list), c.items) << textOf(c.uri);
    }
    EXPECT_TRUE(parse(u"shellid:/")->isEmpty());
}

TEST(ShellIdUriTest, WritesItemsAsLowerCaseHex) {
    EXPECT_EQ(written(*listOf({}), false), "shellid:/");
    EXPECT_EQ(written(*listOf({}), true), "shellid:/");
    EXPECT_EQ(written(CItemIDList(), false), "shellid:/");
    EXPECT_EQ(written(*listOf({{0x1F, 0x50}}), false), "shellid:/1f50");
    EXPECT_EQ(written(*listOf({{0x1F, 0x50}}), true), "shellid:/1f50/");
    EXPECT_EQ(written(*listOf({{0xAB}, {}, {0x00, 0xFF}}), false), "shellid:/ab//00ff");
}

TEST(ShellIdUriTest, RefusesOtherSchemesAndBadText) {
    try {
        parse(u"shellid:1f50");
        FAIL() << "no error";
    } catch (const CURIFormatError& e) {
        EXPECT_EQ(textOf(e.getMessage()), "The URI ('shellid:1f50') has an invalid format.");
        ASSERT_NE(e.getURI().get(), nullptr);
        EXPECT_EQ(textOf(e.getURI()->toString()), "shellid:1f50");
    }
    try {
        parse(u"shellid:/1f50/zz");
        FAIL() << "no error";
    } catch (const CParseError& e) {
        EXPECT_EQ(textOf(e.getMessage()), "Error parsing hex data.");
    }
    EXPECT_THROW(parse(u"file:///1f50"), CURITypeNotSupportedError);
    EXPECT_THROW(parse(u"/1f50"), CURITypeNotSupportedError);
    // An item's count is 16 bits wide; longer data cannot be an item.
    const std::u16string huge = u"shellid:/" + std::u16string(2 * 0xFFFE, u'a');
    EXPECT_THROW(win32::parseShellIdUri(*make<CURI>(String(huge.c_str()))), CURIFormatError);
}

TEST(ShellIdUriTest, RandomListsRoundTrip) {
    std::mt19937 random(25);
    for (int round = 0; round < 200; ++round) {
        Items items(random() % 7);
        for (auto& item : items) {
            item.resize(1 + random() % 40);
            for (auto& byte : item)
                byte = uint8_t(random());
        }
        P<CItemIDList> list = listOf(items);
        const bool folder = random() % 2 == 0;
        P<IURI> uri = win32::makeShellIdUri(*list, folder);
        P<CItemIDList> back = win32::parseShellIdUri(*uri);
        ASSERT_EQ(itemsOf(*back), items) << textOf(uri->toString());
        ASSERT_EQ(back->getLength(), list->getLength());
        ASSERT_EQ(std::memcmp(back->get(), list->get(), size_t(list->getLength())), 0);
    }
}

TEST(ShellErrorsTest, MessagesNameTheObject) {
    EXPECT_EQ(textOf(CURIFormatError().getMessage()), "The URI has an invalid format.");
    EXPECT_EQ(textOf(CReadOnlyError(u"desktop").getMessage()),
              "The object desktop is read-only and cannot be changed.");
    EXPECT_EQ(textOf(CReadOnlyError(u"shellid:/1f50").getName()), "Error");
}

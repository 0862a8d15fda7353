#include "CoreTestText.h"

#include "tessel/CException.h"
#include "tessel/CReadOnlyError.h"
#include "tessel/CURI.h"
#include "tessel/CURIFormatError.h"
#include "tessel/IURI.h"
#include "tessel/win32/CDesktopFileObject.h"
#include "tessel/win32/CShellFileObject.h"
#include "tessel/win32/CShellFolder.h"
#include "tessel/win32/CShellFolderCursor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace tessel;
using namespace tessel::win32;

namespace {

// The text of the URI that the not-supported error names, or what else happened.
std::string unsupportedURIOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const CURITypeNotSupportedError& e) {
        P<IURI> uri = e.getURI();
        return uri ? textOf(uri->toString()) : "(no uri)";
    } catch (const CException& e) {
        return "other error: " + textOf(e.getMessage());
    }
    return "(no error)";
}

} // namespace

// Linux has no shell namespace: everything that binds an id list says so, naming the item.
TEST(ShellFolderTest, BindingItemsIsNotSupported) {
    const uint8_t item[] = {4, 0, 0x1F, 0x50, 0, 0};
    CItemIDList list(item, false);
    EXPECT_EQ(unsupportedURIOf([&] { make<CShellFolder>(list); }), "shellid:/1f50/");
    EXPECT_EQ(unsupportedURIOf([] { make<CShellFolder>(CItemIDList()); }), "shellid:/");
    EXPECT_EQ(unsupportedURIOf([] { make<CDesktopFileObject>(); }), "shellid:/");
    for (const char* text : {"shellid:/1f50/", "file:///tmp/", "http://example.org/"}) {
        P<CURI> uri = make<CURI>(String(text));
        EXPECT_EQ(unsupportedURIOf([&] { make<CShellFolderCursor>(*uri); }), text);
    }
}

TEST(ShellFolderTest, CursorsReadShellIdsFirst) {
    EXPECT_THROW(make<CShellFolderCursor>(*make<CURI>(String(u"shellid:1f50"))), CURIFormatError);
    try {
        make<CShellFolderCursor>(*make<CURI>(String(u"shellid:/zz")));
        FAIL() << "no error";
    } catch (const CParseError& e) {
        EXPECT_EQ(textOf(e.getMessage()), "Error parsing hex data.");
    }
}

TEST(ShellFolderTest, FileObjectWithoutItemIsEmpty) {
    P<CShellFileObject> object = make<CShellFileObject>();
    EXPECT_EQ(object->getType(), -1);
    EXPECT_FALSE(object->isFile());
    EXPECT_FALSE(object->isFolder());
    EXPECT_EQ(object->getURI().get(), nullptr);
    EXPECT_EQ(object->getIconURI(false).get(), nullptr);
    EXPECT_EQ(object->getSize(), -1);
    EXPECT_EQ(object->getModifiedTimeMicros(), -1);
    EXPECT_EQ(object->getAttributes(), 0);
    EXPECT_EQ(textOf(object->getTypeName()), "");
    EXPECT_THROW(object->setAttributes(1), CReadOnlyError);
    EXPECT_THROW(object->setCreatedTimeMicros(0), CReadOnlyError);
    EXPECT_EQ(make<CShellFileObject>(nullptr, nullptr)->getType(), -1);
}

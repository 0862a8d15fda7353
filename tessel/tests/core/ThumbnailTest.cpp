#include "CoreTestText.h"
#include "tessel/CException.h"
#include "tessel/CMimeType.h"
#include "tessel/CThumbnail.h"
#include "tessel/CURI.h"

#include <gtest/gtest.h>

using namespace tessel;

TEST(Thumbnail, KeepsItsOwnCopies) {
    P<CURI> uri = make<CURI>(String(u"https://photos.example.org/p/1.jpg?size=s"));
    CMimeType mime(String(u"image/jpeg"));
    P<CThumbnail> thumbnail = make<CThumbnail>(uri, 160, 120, mime);

    P<IURI> given = thumbnail->getURI();
    EXPECT_TRUE(given->equals(*uri));
    EXPECT_NE(static_cast<IURI*>(given.get()), static_cast<IURI*>(uri.get()));
    EXPECT_EQ(thumbnail->getSize(), std::make_pair(160, 120));
    EXPECT_EQ(textOf(thumbnail->getMimeType().toString()), "image/jpeg");

    EXPECT_EQ(textOf(thumbnail->getURI()->toUTF8String()), "https://photos.example.org/p/1.jpg?size=s");
}

TEST(Thumbnail, NeitherTheCallersObjectsNorHandedOutCopiesReachTheRecord) {
    P<CURI> uri = make<CURI>(String(u"thumbs/1.jpg"));
    CMimeType mime(String(u"image/png"));
    P<CThumbnail> thumbnail = make<CThumbnail>(uri, 64, 48, mime);
    CURI base(String(u"https://photos.example.org/p/"));
    uri->resolve(base);
    ASSERT_EQ(textOf(uri->toUTF8String()), "https://photos.example.org/p/thumbs/1.jpg");
    mime.subtype = String(u"gif");
    thumbnail->getURI()->resolve(base);
    EXPECT_EQ(textOf(thumbnail->getURI()->toUTF8String()), "thumbs/1.jpg");
    EXPECT_EQ(textOf(thumbnail->getMimeType().toString()), "image/png");
    EXPECT_EQ(thumbnail->getSize(), std::make_pair(64, 48));
}

TEST(Thumbnail, NeedsAURI) {
    EXPECT_THROW(make<CThumbnail>(nullptr, 1, 1, CMimeType()), CInvalidArgError);
}

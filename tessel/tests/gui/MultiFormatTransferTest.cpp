#include "tessel/CConstArray.h"
#include "tessel/CException.h"
#include "tessel/IString.h"
#include "tessel/cast.h"
#include "tessel/gui/win32/CDataObjectToMultiFormatData.h"
#include "tessel/gui/win32/CMultiFormatDataToDataObject.h"
#include "tessel/gui/win32/objectTokens.h"
#include "tessel/gui/win32/transferFormats.h"
#include "tessel/stringConv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tessel;
using namespace tessel::win32;

namespace {

String textFrom(const std::string& text) {
    return fromUTF8(text.c_str(), int32_t(text.size()));
}

std::string utf8Of(const String& text) {
    String utf8 = toUTF8(text);
    return std::string(reinterpret_cast<const char*>(utf8->getData()), size_t(utf8->getByteLength()));
}

std::string stringOf(IBase* object) {
    IString* text = queryCast<IString>(object);
    return text ? utf8Of(String(text)) : std::string("<none>");
}

P<CDataObjectToMultiFormatData> uriSource(const std::string& uri) {
    P<CDataObjectToMultiFormatData> source = make<CDataObjectToMultiFormatData>();
    source->addData(u"uri", u"string", textFrom(uri).get());
    return source;
}

P<CDataObjectToMultiFormatData> listSource(const std::vector<std::string>& uris) {
    P<CConstArray> list = make<CConstArray>();
    for (const std::string& uri : uris)
        list->add(textFrom(uri).get());
    P<CDataObjectToMultiFormatData> source = make<CDataObjectToMultiFormatData>();
    source->addData(u"multipleURIs", u"stringEnum", list->getEnum().get());
    return source;
}

std::vector<std::string> namesOf(const std::vector<SOfferedFormat>& offer) {
    std::vector<std::string> names;
    for (const SOfferedFormat& offered : offer)
        names.push_back(offered.name);
    return names;
}

const std::string kUriObject = "application/x-tessel-objectptr;contentType=uri&format=string";
const std::string kListObject = "application/x-tessel-objectptr;contentType=multipleURIs&format=stringEnum";

TEST(MultiFormatTransferTest, OfferDependsOnSchemesAndCount) {
    struct Case {
        const char* what;
        P<CDataObjectToMultiFormatData> source;
        std::vector<std::string> offered;
    };
    const Case cases[] = {
        {"file URI", uriSource("file:///home/u/a.txt"), {"text/uri-list", "text/x-moz-url", kUriObject}},
        {"http URI", uriSource("http://example.com/"), {"text/x-moz-url", kUriObject}},
        {"two files", listSource({"file:///a", "file:///b"}), {"text/uri-list", kListObject}},
        {"no files", listSource({}), {"text/uri-list", kListObject}},
        {"one file", listSource({"file:///a"}), {"text/uri-list", "text/x-moz-url", kListObject}},
        {"one web link", listSource({"https://example.com/x"}), {"text/x-moz-url", kListObject}},
        {"a file and a web link", listSource({"file:///a", "http://x/"}), {kListObject}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(namesOf(collectOffer(c.source.get())), c.offered) << c.what;

    // Any other content type travels as an object only, under escaped names.
    P<CDataObjectToMultiFormatData> other = make<CDataObjectToMultiFormatData>();
    other->addData(u"tracks & more", u"track=list", make<CConstArray>().get());
    EXPECT_EQ(namesOf(collectOffer(other.get())),
              (std::vector<std::string>{"application/x-tessel-objectptr;contentType=tracks%20%26%20more&format=track%3Dlist"}));
}

TEST(MultiFormatTransferTest, DataOfTheWrongKindIsACastError) {
    P<CDataObjectToMultiFormatData> notString = make<CDataObjectToMultiFormatData>();
    notString->addData(u"uri", u"string", make<CConstArray>().get());
    EXPECT_THROW(collectOffer(notString.get()), CCastError);

    P<CDataObjectToMultiFormatData> notList = make<CDataObjectToMultiFormatData>();
    notList->addData(u"multipleURIs", u"stringEnum", String(u"file:///a").get());
    EXPECT_THROW(collectOffer(notList.get()), CCastError);

    P<CConstArray> mixed = make<CConstArray>();
    mixed->add(String(u"file:///a").get());
    mixed->add(make<CConstArray>().get());
    P<CDataObjectToMultiFormatData> badElement = make<CDataObjectToMultiFormatData>();
    badElement->addData(u"multipleURIs", u"stringEnum", mixed->getEnum().get());
    EXPECT_THROW(collectOffer(badElement.get()), CCastError);
}

TEST(MultiFormatTransferTest, RenderedFileListsAndLinks) {
    CMultiFormatDataToDataObject two(listSource({"file:///home/u/a%20b.txt", "file:///tmp/ü"}));
    std::optional<std::vector<uint8_t>> list = two.render("text/uri-list");
    ASSERT_TRUE(list);
    EXPECT_EQ(std::string(list->begin(), list->end()), "file:///home/u/a%20b.txt\r\nfile:///tmp/%C3%BC\r\n");
    EXPECT_FALSE(two.render("text/x-moz-url"));
    EXPECT_FALSE(two.render("text/plain"));

    CMultiFormatDataToDataObject one(uriSource("http://example.com/ä"));
    std::optional<std::vector<uint8_t>> link = one.render("text/x-moz-url");
    ASSERT_TRUE(link);
    const std::vector<uint8_t> expected = {'h', 0, 't', 0, 't', 0, 'p', 0, ':', 0, '/', 0, '/', 0, 'e', 0, 'x', 0,
                                           'a', 0, 'm', 0, 'p', 0, 'l', 0, 'e', 0, '.', 0, 'c', 0, 'o', 0, 'm', 0,
                                           '/', 0, 0xE4, 0};
    EXPECT_EQ(*link, expected);
    EXPECT_EQ(one.GetFormatCount(), 2u);
    EXPECT_EQ(one.GetFormatCount(wxDataObject::Set), 0u);
    EXPECT_EQ(one.GetDataSize(wxDataFormat("text/x-moz-url")), expected.size());
    EXPECT_EQ(one.GetDataSize(wxDataFormat("text/uri-list")), 0u);
}

// The buffer of GetDataHere has the size that GetDataSize answered; a source that grew in
// between must not write past it.
TEST(MultiFormatTransferTest, DataHereFitsTheSizeAnsweredBefore) {
    P<CConstArray> list = make<CConstArray>();
    for (const char* uri : {"file:///tmp/a", "file:///tmp/b"})
        list->add(textFrom(uri).get());
    P<CDataObjectToMultiFormatData> source = make<CDataObjectToMultiFormatData>();
    source->addData(u"multipleURIs", u"stringEnum", list->getEnum().get());
    CMultiFormatDataToDataObject data(source);
    const wxDataFormat format("text/uri-list");
    const std::string before = "file:///tmp/a\r\nfile:///tmp/b\r\n";
    ASSERT_EQ(data.GetDataSize(format), before.size());
    list->add(textFrom("file:///tmp/a-much-longer-name-added-later").get());
    std::vector<char> buffer(before.size());
    ASSERT_TRUE(data.GetDataHere(format, buffer.data()));
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), before);
    // Asked afresh, the list is what the source holds now.
    const size_t after = data.GetDataSize(format);
    EXPECT_GT(after, before.size());
    buffer.assign(after, 0);
    ASSERT_TRUE(data.GetDataHere(format, buffer.data()));
    EXPECT_EQ(std::string(buffer.end() - 44, buffer.end()), "file:///tmp/a-much-longer-name-added-later\r\n");
}

TEST(MultiFormatTransferTest, ReadingKeepsTheFirstContentTypeAndTheFirstDataOfAFormat) {
    auto utf16 = [](const std::u16string& text) {
        std::vector<uint8_t> bytes;
        for (char16_t c : text) {
            bytes.push_back(uint8_t(c & 0xFF));
            bytes.push_back(uint8_t(c >> 8));
        }
        return bytes;
    };
    const std::string list = "# comment\r\nfile:///home/u/one.txt\r\n";
    P<CDataObjectToMultiFormatData> read = make<CDataObjectToMultiFormatData>(std::vector<SReceivedFormat>{
        {"text/uri-list", std::vector<uint8_t>(list.begin(), list.end())},
        {"text/x-moz-url", utf16(u"http://example.com/\nExample")},
        {"text/uri-list", {'f', 'i', 'l', 'e', ':', '/', '/', '/', 'x', '\n'}},
    });
    EXPECT_EQ(utf8Of(read->getContentType()), "multipleURIs");
    EXPECT_FALSE(read->hasFormat(u"uri"));
    // A list of one also gives its URI as "string".
    EXPECT_EQ(stringOf(read->getData(u"string").get()), "file:///home/u/one.txt");
    P<IConstEnum> uris = checkedCast<IConstEnum>(read->getData(u"stringEnum").get());
    ASSERT_TRUE(uris);
    EXPECT_EQ(uris->getCount(), 1);
    P<IConstEnum> formats = read->getFormats();
    std::vector<std::string> names;
    while (formats->hasMoreElements())
        names.push_back(stringOf(formats->next().get()));
    EXPECT_EQ(names, (std::vector<std::string>{"stringEnum", "string"}));

    // The link alone, up to its line end.
    P<CDataObjectToMultiFormatData> link = make<CDataObjectToMultiFormatData>(
        std::vector<SReceivedFormat>{{"text/x-moz-url", utf16(u"http://example.com/\nExample")}, {"text/plain", {'x'}}});
    EXPECT_EQ(utf8Of(link->getContentType()), "uri");
    EXPECT_EQ(stringOf(link->getData(u"string").get()), "http://example.com/");

    // Lists without files, and odd bytes, give nothing.
    P<CDataObjectToMultiFormatData> none = make<CDataObjectToMultiFormatData>(std::vector<SReceivedFormat>{
        {"text/uri-list", {'h', 't', 't', 'p', ':', '/', '/', 'x', '/'}}, {"text/x-moz-url", {0x41}}});
    EXPECT_EQ(utf8Of(none->getContentType()), "");
    EXPECT_FALSE(none->getFormats()->hasMoreElements());
}

TEST(MultiFormatTransferTest, ObjectsTravelAsTokensOfThisProcessOnly) {
    P<CConstArray> tracks = make<CConstArray>();
    P<CDataObjectToMultiFormatData> source = make<CDataObjectToMultiFormatData>();
    source->addData(u"tracks & more", u"track=list", tracks.get());
    std::vector<SReceivedFormat> received;
    {
        CMultiFormatDataToDataObject offered(source);
        const std::string name = offered.getOffer().at(0).name;
        std::optional<std::vector<uint8_t>> token = offered.render(name);
        ASSERT_TRUE(token);
        EXPECT_EQ(token->size(), 32u);
        received = {{name, *token}, {name, {'0', '1'}}};
        P<CDataObjectToMultiFormatData> read = make<CDataObjectToMultiFormatData>(received);
        // The escaped names come back as they were.
        EXPECT_EQ(utf8Of(read->getContentType()), "tracks & more");
        EXPECT_EQ(read->getData(u"track=list").get(), static_cast<IBase*>(tracks.get()));

        // Unknown tokens are ignored.
        P<CDataObjectToMultiFormatData> forged = make<CDataObjectToMultiFormatData>(
            std::vector<SReceivedFormat>{{name, std::vector<uint8_t>(32, '0')}});
        EXPECT_FALSE(forged->hasFormat(u"track=list"));
    }
    // The token ends with the offer.
    EXPECT_FALSE(make<CDataObjectToMultiFormatData>(received)->hasFormat(u"track=list"));
    EXPECT_EQ(resolveObjectToken(std::string(received[0].bytes.begin(), received[0].bytes.end())), nullptr);
}

TEST(MultiFormatTransferTest, ObjectFormatNamesRoundTrip) {
    const std::pair<std::string, std::string> cases[] = {
        {"uri", "string"}, {"a&b", "c=d"}, {"ümlaut", "50% off"}, {"", ""}, {"x;y", "z&format=w"}};
    for (const auto& [contentType, format] : cases) {
        const std::string name = objectFormatName(textFrom(contentType), textFrom(format));
        for (unsigned char c : name)
            EXPECT_LT(c, 128) << name;
        std::optional<std::pair<String, String>> parsed = parseObjectFormatName(name);
        ASSERT_TRUE(parsed) << name;
        EXPECT_EQ(utf8Of(parsed->first), contentType);
        EXPECT_EQ(utf8Of(parsed->second), format);
    }
    for (const char* bad : {"text/plain", "application/x-tessel-objectptr;contentType=a",
                            "application/x-tessel-objectptr;contentType=a&form=b", "application/x-tessel-objectptr;"})
        EXPECT_FALSE(parseObjectFormatName(bad)) << bad;
}

} // namespace

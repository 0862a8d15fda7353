#include "CoreTestText.h"
#include "StoreTestSupport.h"

#include "tessel/CXmlPrinter.h"

#include "tessel/CException.h"
#include "tessel/CURIError.h"
#include "tessel/CXmlDocument.h"
#include "tessel/IString.h"
#include "tessel/stringConv.h"

#include <gtest/gtest.h>

#include <string>
#include <tinyxml.h>

using namespace tessel;
using streamtest::fileURI;
using streamtest::readBytes;
using streamtest::writeBytes;
using storetest::contentOf;
using storetest::fixture;
using storetest::streamWith;

namespace {

const std::string kBOM = "\xEF\xBB\xBF";

P<CXmlDocument> documentFrom(const std::string& bytes) {
    P<CXmlDocument> document = make<CXmlDocument>(u"utf-8", u"1.0");
    P<CMemoryIOStream> input = streamWith(bytes);
    document->load(*input);
    return document;
}

std::string saved(CXmlDocument& document) {
    P<CMemoryIOStream> output = make<CMemoryIOStream>();
    document.save(*output);
    return contentOf(output.get());
}

// The UTF-16 little-endian bytes of UTF-8 text, after FF FE.
std::string utf16WithMark(const std::string& text) {
    std::u16string wide = wideStringFromUTF8(text);
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : wide) {
        bytes += char(unit & 0xFF);
        bytes += char(unit >> 8);
    }
    return bytes;
}

std::string parseErrorOf(const std::string& bytes, const IURI* uri) {
    P<CXmlDocument> document = make<CXmlDocument>(u"utf-8", u"1.0");
    P<CMemoryIOStream> input = streamWith(bytes, uri);
    try {
        document->load(*input);
    } catch (const CParseError& error) {
        return textOf(error.getMessage());
    }
    return "no error";
}

} // namespace

TEST(XmlDocument, FixtureLoadsAndSavesByteForByte) {
    std::string original = readBytes(fixture("xml/palette.xml"));
    P<CXmlDocument> document = make<CXmlDocument>(u"ignored", u"0");
    document->load(*fileURI(fixture("xml/palette.xml")));
    EXPECT_EQ(String(u"utf-8"), document->getEncoding());
    EXPECT_EQ(String(u"1.0"), document->getVersion());

    P<CXmlNode> root = document->getRoot();
    ASSERT_TRUE(root);
    EXPECT_FALSE(root->getParent());
    EXPECT_EQ(2, root->getPropertyInt(u"version", 0));
    EXPECT_EQ(eXmlComment, root->getFirstChild()->getType());
    EXPECT_EQ(2, root->getChildren(u"color")->getCount());
    P<CXmlNode> script = root->getChild(u"script");
    ASSERT_TRUE(script);
    EXPECT_EQ(eXmlCData, script->getFirstChild()->getType());
    EXPECT_EQ(String(u"if (a < b && c) {}"), script->getText());
    EXPECT_EQ(String(u"Gr\u00fcn Sans"), root->getChild(u"FONT")->getPropertyString(u"face", u""));
    // White space is kept as the file has it.
    P<IConstEnum> colors = root->getChildren(u"color");
    colors->next();
    P<IBase> second = colors->next();
    EXPECT_EQ(String(u"tab\there & <there>"), dynamic_cast<CXmlNode*>(second.get())->getText());
    EXPECT_EQ(root.get(), dynamic_cast<CXmlNode*>(second.get())->getParent().get());
    // Lines and columns are TinyXML's, counted from 1; it takes a tab to the next
    // multiple of four columns.
    EXPECT_EQ(2, root->getLine());
    EXPECT_EQ(1, root->getColumn());
    EXPECT_EQ(4, root->getChild(u"color")->getLine());
    EXPECT_EQ(5, root->getChild(u"color")->getColumn());

    EXPECT_EQ(original, saved(*document));
}

TEST(XmlDocument, PrintsLikeTinyXmlApartFromSingleTexts) {
    TiXmlDocument tree;
    tree.LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", ""));
    tree.LinkEndChild(new TiXmlComment(" top "));
    auto* root = new TiXmlElement("root");
    tree.LinkEndChild(root);
    root->SetAttribute("quote", "say \"hi\" & <go>");
    root->SetAttribute("plain", "x");
    root->LinkEndChild(new TiXmlText("mixed\ttext & <more>"));
    auto* item = new TiXmlElement("item");
    root->LinkEndChild(item);
    item->LinkEndChild(new TiXmlText("simple"));
    auto* data = new TiXmlElement("data");
    root->LinkEndChild(data);
    auto* cdata = new TiXmlText("raw <x> & \t");
    cdata->SetCDATA(true);
    data->LinkEndChild(cdata);
    root->LinkEndChild(new TiXmlElement("empty"));
    root->LinkEndChild(new TiXmlUnknown());
    auto* deep = new TiXmlElement("a");
    root->LinkEndChild(deep);
    deep->LinkEndChild(new TiXmlElement("b"))->LinkEndChild(new TiXmlText("leaf"));

    TiXmlPrinter theirs;
    theirs.SetIndent("\t");
    tree.Accept(&theirs);
    CXmlDocument::CXmlPrinter ours("\t", "\n");
    tree.Accept(&ours);
    EXPECT_EQ(theirs.Str(), ours.getText());

    // Where they differ: the single text of an element.
    item->FirstChild()->SetValue("a\tb");
    TiXmlPrinter theirsAgain;
    theirsAgain.SetIndent("\t");
    tree.Accept(&theirsAgain);
    CXmlDocument::CXmlPrinter oursAgain("\t", "\n");
    tree.Accept(&oursAgain);
    EXPECT_NE(std::string::npos, theirsAgain.Str().find("<item>a&#x09;b</item>"));
    EXPECT_NE(std::string::npos, oursAgain.getText().find("<item>a\tb</item>"));
}

TEST(XmlDocument, SingleTextEscaping) {
    struct Case {
        const char* text;
        const char* printed;
    };
    const Case cases[] = {
        {"a\tb", "a\tb"},
        {"line\r\nnext", "line\r\nnext"},
        {"gr\xC3\xBCn", "gr\xC3\xBCn"},
        {"&#x41;", "&#x41;"},
        {"x&#x1F600;y", "x&#x1F600;y"},
        {"a & b", "a &amp; b"},
        {"&#x<a>;", "&amp;#x&lt;a&gt;;"},
        {"&#x;", "&amp;#x;"},
        {"&#x41", "&amp;#x41"},
        {"&#x1234567;", "&amp;#x1234567;"},
        {"&#65;", "&amp;#65;"},
        {"\"'<>", "&quot;&apos;&lt;&gt;"},
        {"\x01", "&#x01;"},
        {"\x0B\x0C\x1F", "&#x0B;&#x0C;&#x1F;"},
    };
    for (const Case& c : cases) {
        std::string printed;
        CXmlDocument::CXmlPrinter::escapeSimpleText(c.text, printed);
        EXPECT_EQ(c.printed, printed) << c.text;
    }

    // Through a whole save: the single text keeps its tab, a text among children gets
    // TinyXML's escape on a line of its own.
    P<CXmlDocument> document = make<CXmlDocument>(u"utf-8", u"1.0");
    P<CXmlNode> root = make<CXmlNode>(nullptr, eXmlElement, String(u"r"));
    document->setRoot(root);
    root->addChild(eXmlElement, u"single")->setText(u"a\tb & c");
    P<CXmlNode> mixed = root->addChild(eXmlElement, u"mixed");
    mixed->addChild(eXmlText, u"a\tb");
    mixed->addChild(eXmlElement, u"b");
    root->addChild(eXmlElement, u"control")->setText(u"\u0001");
    EXPECT_EQ(kBOM + "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
                     "<r>\n"
                     "\t<single>a\tb &amp; c</single>\n"
                     "\t<mixed>\n"
                     "\t\ta&#x09;b\n"
                     "\t\t<b />\n"
                     "\t</mixed>\n"
                     "\t<control>&#x01;</control>\n"
                     "</r>\n",
              saved(*document));

    // TinyXML reads the control character back.
    P<CXmlDocument> again = documentFrom(saved(*document));
    EXPECT_EQ(String(u"\u0001"), again->getRoot()->getChild(u"control")->getText());
    EXPECT_EQ(String(u"a\tb & c"), again->getRoot()->getChild(u"single")->getText());
}

TEST(XmlDocument, EncodingComesFromTheDeclarationOrTheConstructor) {
    P<CXmlDocument> plain = make<CXmlDocument>(u"ISO-8859-1", u"1.1");
    P<CMemoryIOStream> input = streamWith("<r>\xC3\xA4</r>");
    plain->load(*input);
    EXPECT_EQ(String(u"ISO-8859-1"), plain->getEncoding());
    EXPECT_EQ(String(u"1.1"), plain->getVersion());
    EXPECT_EQ(String(u"\u00e4"), plain->getRoot()->getText());
    // Another encoding than UTF-8 or UTF-16 writes UTF-8 without a mark.
    EXPECT_EQ("<?xml version=\"1.1\" encoding=\"ISO-8859-1\" ?>\n<r>\xC3\xA4</r>\n", saved(*plain));

    // A declaration without an encoding leaves it empty.
    P<CXmlDocument> bare = documentFrom("<?xml version=\"1.0\"?><r/>");
    EXPECT_EQ(String(u""), bare->getEncoding());

    // No root: only the declaration.
    P<CXmlDocument> empty = make<CXmlDocument>(u"UTF-8", u"1.0");
    EXPECT_EQ(kBOM + "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n", saved(*empty));
}

TEST(XmlDocument, Utf16DocumentsRoundTripThroughXmllint) {
    streamtest::TempFolder folder;
    std::string fromXmllint = folder.file("xmllint16.xml");
    ASSERT_EQ(0, streamtest::runTool({"xmllint", "--encode", "UTF-16", fixture("xml/palette.xml")}, fromXmllint));
    ASSERT_EQ("\xFF\xFE", readBytes(fromXmllint).substr(0, 2));

    P<CXmlDocument> document = make<CXmlDocument>(u"utf-8", u"1.0");
    document->load(*fileURI(fromXmllint));
    EXPECT_EQ(String(u"UTF-16"), document->getEncoding());
    EXPECT_EQ(String(u"Gr\u00fcn Sans"), document->getRoot()->getChild(u"font")->getPropertyString(u"face", u""));

    std::string ours = folder.file("ours16.xml");
    document->save(*fileURI(ours));
    std::string expected = readBytes(fixture("xml/palette.xml")).substr(3);
    expected.replace(expected.find("utf-8"), 5, "UTF-16");
    EXPECT_EQ(utf16WithMark(expected), readBytes(ours));

    EXPECT_EQ(0, storetest::xmllint(ours, folder.file("lint.txt"))) << readBytes(folder.file("lint.txt"));
    ASSERT_EQ(0, streamtest::runTool({"xmllint", "--encode", "UTF-8", ours}, folder.file("ours8.txt")));
    ASSERT_EQ(0, streamtest::runTool({"xmllint", "--encode", "UTF-8", fixture("xml/palette.xml")},
                                     folder.file("fixture8.txt")));
    EXPECT_EQ(readBytes(folder.file("fixture8.txt")), readBytes(folder.file("ours8.txt")));

    // And back to UTF-8 by the declaration's word alone.
    P<CXmlDocument> again = make<CXmlDocument>(u"x", u"x");
    again->load(*fileURI(ours));
    EXPECT_EQ(String(u"UTF-16"), again->getEncoding());
    EXPECT_EQ(String(u"#FF00FF"), again->getRoot()->getChild(u"color")->getText());
}

TEST(XmlDocument, ParseErrorsNameTheFileOrTheLine) {
    const std::string broken = "<r>\n<a>x</a>\n<b";
    TiXmlDocument reference;
    reference.Parse(broken.c_str());
    ASSERT_TRUE(reference.Error());
    std::string description = reference.ErrorDesc();

    EXPECT_EQ("XML Parse Error, line 3.\n\n" + description, parseErrorOf(broken, nullptr));
    P<IURI> uri = fileURI("/tmp/settings/bad.xml");
    EXPECT_EQ("XML Parse Error in file '" + textOf(uri->toString()) + "', line ?.\n\n" + description,
              parseErrorOf(broken, uri));
    // An empty text has no line.
    EXPECT_EQ(0u, parseErrorOf("", nullptr).find("XML Parse Error, line ?.\n\n"));

    // The document keeps what it had.
    P<CXmlDocument> document = documentFrom("<?xml version=\"1.0\" encoding=\"utf-8\"?><kept/>");
    P<CMemoryIOStream> input = streamWith("<?xml version=\"2\" encoding=\"x\"?><r>");
    EXPECT_THROW(document->load(*input), CParseError);
    EXPECT_EQ(String(u"kept"), document->getRoot()->getName());
    EXPECT_EQ(String(u"utf-8"), document->getEncoding());

    EXPECT_THROW(document->load(*fileURI("/nonexistent/folder/file.xml")), CFileNotFoundError);
}

TEST(XmlDocument, DeepNestingIsAParseErrorNotACrash) {
    std::string allowed, refused;
    for (int i = 0; i < 200; ++i)
        allowed += "<a>";
    for (int i = 0; i < 200; ++i)
        allowed += "</a>";
    EXPECT_EQ(String(u"a"), documentFrom(allowed)->getRoot()->getName());

    for (int i = 0; i < 100000; ++i)
        refused += "<a x='>'>";
    EXPECT_EQ(0u, parseErrorOf(refused, nullptr).find("XML Parse Error, line ?.\n\n"));
    // Empty elements, comments and CDATA do not count as levels.
    std::string flat = "<r>";
    for (int i = 0; i < 1000; ++i)
        flat += "<a/><!-- <b> --><![CDATA[<c>]]>";
    flat += "</r>";
    EXPECT_EQ(3000, documentFrom(flat)->getRoot()->getChildren()->getCount());
}

TEST(XmlDocument, UnknownNodesCannotBeSaved) {
    streamtest::TempFolder folder;
    P<CXmlDocument> document = make<CXmlDocument>(u"utf-8", u"1.0");
    document->load(*fileURI(fixture("xml/doctype.xml")));
    // The comment before the root is dropped; the DOCTYPE inside it is an unknown node.
    EXPECT_EQ(String(u"settings"), document->getRoot()->getName());
    EXPECT_EQ(eXmlUnknown, document->getRoot()->getFirstChild()->getType());

    P<CMemoryIOStream> output = make<CMemoryIOStream>();
    try {
        document->save(*output);
        FAIL() << "saved";
    } catch (const CError& error) {
        EXPECT_EQ(String(u"unknown CxmlNode Type"), error.getMessage());
    }
    EXPECT_EQ(0, output->getSize());

    // Saving to a file leaves the old one alone and no temporary file behind.
    std::string path = folder.file("settings.xml");
    writeBytes(path, "<old/>");
    EXPECT_THROW(document->save(*fileURI(path)), CError);
    EXPECT_EQ("<old/>", readBytes(path));
    EXPECT_EQ(std::vector<std::string>{"settings.xml"}, storetest::namesIn(folder.file("")));

    // Declarations and document nodes are refused the same way.
    for (int32_t type : {eXmlDeclaration, eXmlDocument}) {
        P<CXmlDocument> other = make<CXmlDocument>(u"utf-8", u"1.0");
        P<CXmlNode> root = make<CXmlNode>(nullptr, eXmlElement, String(u"r"));
        root->addChild(eXmlElement, u"inner")->addChild(type, u"x");
        other->setRoot(root);
        EXPECT_THROW(saved(*other), CError) << type;
    }
}

TEST(XmlDocument, SavedFilesAreNewOrReplacedWhole) {
    streamtest::TempFolder folder;
    std::string path = folder.file("doc.xml");
    P<CXmlDocument> document = make<CXmlDocument>(u"utf-8", u"1.0");
    P<CXmlNode> root = make<CXmlNode>(nullptr, eXmlElement, String(u"doc"));
    document->setRoot(root);
    root->setProperty(u"n", int32_t(1));
    root->addChild(eXmlComment, u" made here ");
    document->save(*fileURI(path));
    EXPECT_EQ(0600u, storetest::permissionsOf(path));
    EXPECT_EQ(0, storetest::xmllint(path, folder.file("lint.txt"))) << readBytes(folder.file("lint.txt"));

    // A replaced file keeps its access bits.
    chmod(path.c_str(), 0644);
    root->setProperty(u"n", int32_t(2));
    document->save(*fileURI(path));
    EXPECT_EQ(0644u, storetest::permissionsOf(path));
    P<CXmlDocument> again = make<CXmlDocument>(u"utf-8", u"1.0");
    again->load(*fileURI(path));
    EXPECT_EQ(2, again->getRoot()->getPropertyInt(u"n", 0));
    EXPECT_EQ(String(u" made here "), again->getRoot()->getFirstChild()->getValue());
    EXPECT_EQ((std::vector<std::string>{"doc.xml", "lint.txt"}), storetest::namesIn(folder.file("")));
}

// Every byte of a document in turn set to values that break names, references, encodings
// and nesting: loading and saving again end in the library's errors, never in a crash.
TEST(XmlDocument, DamagedDocumentsNeverCrash) {
    const std::string original = readBytes(fixture("xml/palette.xml"));
    ASSERT_FALSE(original.empty());
    int loaded = 0;
    for (size_t at = 0; at < original.size(); ++at) {
        for (const char value : {'\xff', '\x00', '<', '&', '\xc3'}) {
            std::string bytes = original;
            bytes[at] = value;
            try {
                P<CXmlDocument> document = documentFrom(bytes);
                ++loaded;
                saved(*document);
            } catch (const CException&) {
            }
        }
    }
    EXPECT_GT(loaded, 0);
}

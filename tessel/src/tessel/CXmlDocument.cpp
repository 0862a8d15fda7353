#include "tessel/CXmlDocument.h"

#include "CXmlPrinter.h"
#include "tessel/replaceFile.h"
#include "tessel/tinyXmlSupport.h"

#include "tessel/CException.h"
#include "tessel/CMemoryIOStream.h"
#include "tessel/IMemoryBlock.h"
#include "tessel/CTextFileReader.h"
#include "tessel/CTextFileWriter.h"
#include "tessel/CXmlProperty.h"
#include "tessel/IStreamManager.h"
#include "tessel/IString.h"
#include "tessel/cast.h"
#include "tessel/stringConv.h"

#include <cstring>
#include <memory>
#include <string>
#include <tinyxml.h>

namespace tessel {

namespace {

std::string utf8(const String& text) {
    String bytes = toUTF8(text);
    return std::string(reinterpret_cast<const char*>(bytes->getData()), size_t(bytes->getByteLength()));
}

[[noreturn]] void throwParseError(IURI* uri, int row, const String& description) {
    String message;
    if (uri) {
        message = String(u"XML Parse Error in file '%FILE%', line %LINE%.");
        message = String::replaceAll(message, String(u"%FILE%"), uri->toString());
        message = String::replaceAll(message, String(u"%LINE%"), String(u"?"));
    } else {
        message = String(u"XML Parse Error, line %LINE%.");
        message = String::replaceAll(message, String(u"%LINE%"), row > 0 ? intToString(row) : String(u"?"));
    }
    message.append(String(u"\n\n")).append(description);
    throw CParseError(message);
}

// The TinyXML form of a node and its subtree.
std::unique_ptr<TiXmlNode> convert(CXmlNode& node) {
    switch (node.getType()) {
    case eXmlElement: {
        auto element = std::make_unique<TiXmlElement>(utf8(node.getName()));
        P<IConstEnum> properties = node.getProperties();
        while (properties->hasMoreElements()) {
            P<IBase> item = properties->next();
            CXmlProperty* property = checkedCast<CXmlProperty>(item.get());
            element->SetAttribute(utf8(property->getName()), utf8(property->getValue()));
        }
        P<IConstEnum> children = node.getChildren();
        while (children->hasMoreElements()) {
            P<IBase> item = children->next();
            element->LinkEndChild(convert(*checkedCast<CXmlNode>(item.get())).release());
        }
        return element;
    }
    case eXmlText:
    case eXmlCData: {
        auto text = std::make_unique<TiXmlText>(utf8(node.getName()));
        text->SetCDATA(node.getType() == eXmlCData);
        return text;
    }
    case eXmlComment: {
        auto comment = std::make_unique<TiXmlComment>();
        comment->SetValue(utf8(node.getName()));
        return comment;
    }
    default:
        throw CError(u"unknown CxmlNode Type");
    }
}

// Where the bytes are UTF-8 in its one valid form, with no other mark than UTF-8's, the
// text reader's round trip through UTF-16 would give them back unchanged: the offset of
// the text behind the mark, or -1 where only the reader knows the text.
int32_t plainUTF8Start(const uint8_t* data, int32_t size) {
    int32_t at = 0;
    if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF)
        at = 3;
    // Leads of the other marks the reader knows.
    if (at == size || data[at] == 0x00 || data[at] == 0x0E || data[at] == '+' || data[at] >= 0x80)
        return -1;
    const int32_t start = at;
    while (at < size) {
        if (at + 8 <= size) {
            uint64_t word;
            std::memcpy(&word, data + at, 8);
            if ((word & 0x8080808080808080ull) == 0) {
                at += 8;
                continue;
            }
        }
        const uint8_t lead = data[at];
        if (lead < 0x80) {
            ++at;
            continue;
        }
        int32_t length;
        uint8_t low = 0x80;
        uint8_t high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            return -1;
        }
        if (size - at < length || data[at + 1] < low || data[at + 1] > high)
            return -1;
        for (int32_t i = 2; i < length; ++i) {
            if ((data[at + i] & 0xC0) != 0x80)
                return -1;
        }
        at += length;
    }
    return start;
}

} // namespace

CXmlDocument::CXmlDocument(const String& encoding, const String& version)
    : CXmlNode(nullptr, eXmlDocument, String(u"")), m_indent(u"\t"), m_encoding(encoding), m_version(version) {}

void CXmlDocument::load(IInStream& input) {
    P<IURI> uri = input.getURI();
    P<CMemoryIOStream> content = make<CMemoryIOStream>();
    content->copyFrom(&input, nullptr, 1 << 20, nullptr);
    P<IMemoryBlock> bytes = content->getMemoryBlock();
    const int32_t start = plainUTF8Start(bytes->getData(), bytes->getSize());
    std::string text;
    if (start >= 0) {
        text.assign(reinterpret_cast<const char*>(bytes->getData()) + start, size_t(bytes->getSize() - start));
    } else {
        content->seek(0);
        P<CTextFileReader> reader = make<CTextFileReader>(content.get(), eTextUTF8);
        text = utf8(reader->getText());
    }
    if (!isXmlNestingWithinLimit(text.data(), text.size()))
        throwParseError(uri, 0, String(u"Elements are nested too deeply."));

    TiXmlDocument parsed;
    {
        CTinyXmlLock lock(false);
        parseTinyXml(parsed, text, TIXML_ENCODING_UTF8);
    }
    if (parsed.Error())
        throwParseError(uri, parsed.ErrorRow(), fromUTF8(parsed.ErrorDesc()));

    String encoding = m_encoding;
    String version = m_version;
    if (const TiXmlNode* first = parsed.FirstChild()) {
        if (const TiXmlDeclaration* declaration = first->ToDeclaration()) {
            encoding = fromUTF8(declaration->Encoding());
            version = fromUTF8(declaration->Version());
        }
    }
    const TiXmlElement* rootElement = parsed.RootElement();
    P<CXmlNode> root = rootElement ? make<CXmlNode>(nullptr, *rootElement) : nullptr;
    m_encoding = encoding;
    m_version = version;
    m_root = root;
}

void CXmlDocument::load(const IURI& uri) {
    P<IStreamManager> streams = getStreamManager();
    P<IInStream> input = streams->createInStream(uri, eShareRead);
    load(*input);
    input->close();
}

void CXmlDocument::save(IOutStream& output) {
    TiXmlDocument document;
    document.LinkEndChild(new TiXmlDeclaration(utf8(m_version), utf8(m_encoding), std::string()));
    if (m_root)
        document.LinkEndChild(convert(*m_root).release());

    std::string printed;
    {
        CTinyXmlLock lock(false);
        CXmlPrinter printer(utf8(m_indent), "\n");
        document.Accept(&printer);
        printed = printer.getText();
    }

    P<CTextFileWriter> writer = make<CTextFileWriter>(&output, false);
    if (m_encoding->equalsNoCase("UTF-16"))
        writer->setBOMType(eBOMUTF16LE);
    else if (m_encoding->equalsNoCase("UTF-8"))
        writer->setBOMType(eBOMUTF8);
    writer->write(fromUTF8(printed.data(), int32_t(printed.size())));
    writer->flush();
}

void CXmlDocument::save(const IURI& uri) {
    replaceFile(uri, [this](IOutStream& output) { save(output); });
}

String CXmlDocument::getEncoding() {
    return m_encoding;
}

String CXmlDocument::getVersion() {
    return m_version;
}

P<CXmlNode> CXmlDocument::getRoot() {
    return m_root;
}

void CXmlDocument::setRoot(CXmlNode* root) {
    m_root = root;
}

} // namespace tessel

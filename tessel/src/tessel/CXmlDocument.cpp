#include "tessel/CXmlDocument.h"

#include "CXmlPrinter.h"
#include "tessel/replaceFile.h"
#include "tessel/tinyXmlSupport.h"

#include "tessel/CException.h"
#include "tessel/CTextFileReader.h"
#include "tessel/CTextFileWriter.h"
#include "tessel/CXmlProperty.h"
#include "tessel/IStreamManager.h"
#include "tessel/IString.h"
#include "tessel/cast.h"
#include "tessel/stringConv.h"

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

} // namespace

CXmlDocument::CXmlDocument(const String& encoding, const String& version)
    : CXmlNode(nullptr, eXmlDocument, String(u"")), m_indent(u"\t"), m_encoding(encoding), m_version(version) {}

void CXmlDocument::load(IInStream& input) {
    P<IURI> uri = input.getURI();
    P<CTextFileReader> reader = make<CTextFileReader>(&input, eTextUTF8);
    std::string text = utf8(reader->getText());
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

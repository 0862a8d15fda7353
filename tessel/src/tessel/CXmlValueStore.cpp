#include "tessel/CXmlValueStore.h"

#include "tessel/replaceFile.h"
#include "tessel/tinyXmlSupport.h"

#include "tessel/CConstArray.h"
#include "tessel/CException.h"
#include "tessel/CURIError.h"
#include "tessel/IMemoryBlock.h"
#include "tessel/IPathes.h"
#include "tessel/IStreamManager.h"
#include "tessel/IString.h"
#include "tessel/byteText.h"
#include "tessel/numberText.h"
#include "tessel/stringConv.h"

#include <string>
#include <tinyxml.h>
#include <vector>

namespace tessel {

namespace {

const char* const kRootName = "valuestore";

std::string utf8(const String& text) {
    String bytes = toUTF8(text);
    return std::string(reinterpret_cast<const char*>(bytes->getData()), size_t(bytes->getByteLength()));
}

void appendUTF8(char32_t c, std::string& out) {
    uint8_t buffer[4];
    int32_t length = utf8Encode(c, buffer, sizeof buffer, 0);
    out.append(reinterpret_cast<const char*>(buffer), size_t(length));
}

bool isAsciiLetter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char32_t c) {
    return c >= '0' && c <= '9';
}

// XML 1.0 name characters; the colon is left out, as it would read as a namespace prefix.
bool isNameStartChar(char32_t c) {
    if (c < 0x80)
        return isAsciiLetter(c) || c == '_';
    return (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
           (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) ||
           (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool isNameChar(char32_t c) {
    return isNameStartChar(c) || isDigit(c) || c == '-' || c == '.' || c == 0xB7 || (c >= 0x300 && c <= 0x36F) ||
           (c >= 0x203F && c <= 0x2040);
}

bool isCodePoint(unsigned long code) {
    return code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
}

TiXmlElement* firstChildElement(TiXmlElement* element, const std::string& name) {
    return element->FirstChildElement(name.c_str());
}

P<IConstEnum> namesOf(const std::vector<std::string>& names) {
    P<CConstArray> array = make<CConstArray>();
    for (const std::string& name : names) {
        String key = CXmlValueStore::decodeKey(fromUTF8(name.data(), int32_t(name.size())));
        array->add(key.get());
    }
    return array->getEnum();
}

} // namespace

String CXmlValueStore::encodeKey(const String& key) {
    std::vector<char32_t> characters;
    IString::Position position = IString::START;
    for (int32_t i = 0; i < key->getLength(); ++i)
        characters.push_back(key->next(position));
    std::string name;
    bool marked = characters.empty() || characters[0] == '-' || isDigit(characters[0]);
    if (marked)
        name = "__L__";
    for (size_t i = 0; i < characters.size(); ++i) {
        char32_t c = characters[i];
        if (i == 0 && !marked ? isNameStartChar(c) : isNameChar(c)) {
            appendUTF8(c, name);
        } else {
            name += "__";
            name += std::to_string(uint32_t(c));
            name += "__";
        }
    }
    return fromUTF8(name.data(), int32_t(name.size()));
}

String CXmlValueStore::decodeKey(const String& name) {
    std::string text = utf8(String::replaceAll(name, String(u"__L__"), String(u"")));
    std::string key;
    size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, 2, "__") == 0) {
            size_t end = i + 2;
            while (end < text.size() && isDigit(char32_t(text[end])) && end - i - 2 < 7)
                ++end;
            if (end > i + 2 && text.compare(end, 2, "__") == 0) {
                unsigned long code = std::stoul(text.substr(i + 2, end - i - 2));
                if (isCodePoint(code)) {
                    appendUTF8(char32_t(code), key);
                    i = end + 2;
                    continue;
                }
            }
        }
        key += text[i++];
    }
    return fromUTF8(key.data(), int32_t(key.size()));
}

CXmlValueStore::CXmlValueStore(const IURI& uri, int32_t mode)
    : m_uri(uri.clone()), m_mode(mode), m_valuesAsAttributes(true) {
    adoptDocument(std::make_unique<TiXmlDocument>());
    reload();
}

CXmlValueStore::CXmlValueStore(IInStream* input) : m_mode(eValueStoreRead | eValueStoreWrite), m_valuesAsAttributes(true) {
    adoptDocument(parseDocument(input));
}

CXmlValueStore::CXmlValueStore() : m_mode(eValueStoreRead | eValueStoreWrite), m_valuesAsAttributes(false) {
    adoptDocument(std::make_unique<TiXmlDocument>());
}

CXmlValueStore::CXmlValueStore(CXmlValueStore* parent, TiXmlDocument* document, TiXmlElement* element, int32_t mode)
    : m_document(document), m_element(element), m_parent(parent), m_mode(mode),
      m_valuesAsAttributes(parent ? parent->m_valuesAsAttributes : true) {
    if (parent)
        m_generation = parent->root()->m_generation;
}

CXmlValueStore::~CXmlValueStore() {
    // Sub-stores keep their parent, and so the document, alive; only the root deletes it.
    m_element = nullptr;
    m_document = nullptr;
}

void CXmlValueStore::adoptDocument(std::unique_ptr<TiXmlDocument> document) {
    if (!document->RootElement())
        document->LinkEndChild(new TiXmlElement(kRootName));
    m_ownedDocument = std::move(document);
    m_document = m_ownedDocument.get();
    m_element = m_document->RootElement();
    ++m_generation;
}

CXmlValueStore* CXmlValueStore::root() {
    CXmlValueStore* store = this;
    while (store->m_parent)
        store = store->m_parent.get();
    return store;
}

TiXmlElement* CXmlValueStore::element() {
    if (root()->m_generation != m_generation)
        throw CInvalidObjectStateError(u"the settings file was reloaded after this sub-store was opened", this);
    return m_element;
}

P<IURI> CXmlValueStore::getURI() const {
    return m_uri ? m_uri->clone() : nullptr;
}

void CXmlValueStore::setValuesAsAttributes(bool valuesAsAttributes) {
    m_valuesAsAttributes = valuesAsAttributes;
}

std::unique_ptr<TiXmlDocument> CXmlValueStore::parseDocument(IInStream* input) {
    String file(u"?");
    if (!input)
        throw CException(String(u"XML Parse Error in file '?', line ?."));
    if (P<IURI> uri = input->getURI())
        file = uri->toString();
    std::string text;
    char buffer[65536];
    for (int32_t count; (count = input->read(buffer, int32_t(sizeof buffer))) > 0;)
        text.append(buffer, size_t(count));
    input->close();

    auto document = std::make_unique<TiXmlDocument>();
    bool parsed = isXmlNestingWithinLimit(text.data(), text.size());
    if (parsed) {
        CTinyXmlLock lock(true);
        parseTinyXml(*document, text, TIXML_ENCODING_UNKNOWN);
        parsed = !document->Error();
    }
    if (!parsed) {
        String message = String::replaceAll(String(u"XML Parse Error in file '%FILE%', line %LINE%."),
                                            String(u"%LINE%"), String(u"?"));
        throw CParseError(String::replaceAll(message, String(u"%FILE%"), file));
    }
    return document;
}

void CXmlValueStore::writeTo(IOutStream* output, bool byteOrderMark) {
    if (!output || output->isClosed())
        return;
    if (byteOrderMark) {
        static const uint8_t mark[] = {0xEF, 0xBB, 0xBF};
        output->write(mark, sizeof mark);
    }
    std::string printed;
    {
        CTinyXmlLock lock(true);
        TiXmlPrinter printer;
        printer.SetIndent("\t");
        printer.SetLineBreak("\n");
        element()->Accept(&printer);
        printed = printer.Str();
    }
    output->write(printed.data(), int32_t(printed.size()));
}

void CXmlValueStore::changed() {
    for (CXmlValueStore* store = this; store; store = store->m_parent.get())
        store->m_modified = true;
    flush();
}

void CXmlValueStore::load(IInStream& input) {
    (void)input;
    throw CMethodNotImplementedError(u"CXmlValueStore::load", this);
}

void CXmlValueStore::store(IOutStream& output) {
    (void)output;
    throw CMethodNotImplementedError(u"CXmlValueStore::store", this);
}

int32_t CXmlValueStore::getMode() {
    return m_mode;
}

void CXmlValueStore::storeString(const String& key, const String& value) {
    std::string name = utf8(encodeKey(key));
    TiXmlElement* node = element();
    if (m_valuesAsAttributes) {
        node->SetAttribute(name, utf8(value));
    } else {
        TiXmlElement* holder = firstChildElement(node, name);
        if (!holder)
            holder = static_cast<TiXmlElement*>(node->LinkEndChild(new TiXmlElement(name)));
        // The old text goes; child elements of a sub-store of the same name stay.
        for (TiXmlNode* child = holder->FirstChild(); child;) {
            TiXmlNode* next = child->NextSibling();
            if (child->ToText())
                holder->RemoveChild(child);
            child = next;
        }
        // A CDATA section cannot hold its own end: "]]>" is split across two sections,
        // which loading joins again.
        const std::string bytes = utf8(value);
        TiXmlNode* first = holder->FirstChild();
        size_t start = 0;
        do {
            const size_t end = bytes.find("]]>", start);
            const size_t stop = end == std::string::npos ? bytes.size() : end + 2;
            TiXmlText text(bytes.substr(start, stop - start));
            text.SetCDATA(true);
            if (first)
                holder->InsertBeforeChild(first, text);
            else
                holder->InsertEndChild(text);
            start = stop;
        } while (start < bytes.size());
    }
    changed();
}

void CXmlValueStore::storeInt(const String& key, int32_t value) {
    storeString(key, intToString(value));
}

void CXmlValueStore::storeInt64(const String& key, int64_t value) {
    storeString(key, int64ToString(value));
}

void CXmlValueStore::storeBool(const String& key, bool value) {
    storeString(key, String(value ? u"true" : u"false"));
}

void CXmlValueStore::storeDouble(const String& key, double value) {
    storeString(key, doubleToString(value));
}

void CXmlValueStore::storeBinary(const String& key, IMemoryBlock* value) {
    (void)key;
    (void)value;
    throw CMethodNotImplementedError(String(), this);
}

void CXmlValueStore::storeBinary(const String& key, const void* data, int32_t size) {
    if (size < 0 || (!data && size > 0))
        throw CInvalidArgError(u"data", u"CXmlValueStore::storeBinary", this);
    storeString(key, encodeBase64(static_cast<const unsigned char*>(data), size));
}

String CXmlValueStore::loadString(const String& key, const String& defaultValue, bool* found) {
    std::string name = utf8(encodeKey(key));
    TiXmlElement* node = element();
    const char* value = nullptr;
    if (m_valuesAsAttributes) {
        value = node->Attribute(name.c_str());
    } else if (TiXmlElement* holder = firstChildElement(node, name)) {
        const TiXmlNode* first = holder->FirstChild();
        if (first && first->ToText()) {
            value = first->Value();
            if (first->NextSibling() && first->NextSibling()->ToText()) {
                std::string joined;
                for (const TiXmlNode* text = first; text && text->ToText(); text = text->NextSibling())
                    joined += text->ValueStr();
                if (found)
                    *found = true;
                return fromUTF8(joined.data(), int32_t(joined.size()));
            }
        }
    }
    if (found)
        *found = value != nullptr;
    return value ? fromUTF8(value) : defaultValue;
}

int32_t CXmlValueStore::loadInt(const String& key, int32_t defaultValue, bool* found) {
    String text = loadString(key, intToString(defaultValue), found);
    return text->isEmpty() ? 0 : parseInt(text);
}

int64_t CXmlValueStore::loadInt64(const String& key, int64_t defaultValue, bool* found) {
    String text = loadString(key, int64ToString(defaultValue), found);
    return text->isEmpty() ? 0 : parseInt64(text);
}

bool CXmlValueStore::loadBool(const String& key, bool defaultValue, bool* found) {
    String text = loadString(key, String(defaultValue ? u"true" : u"false"), found);
    return text->equals("true");
}

double CXmlValueStore::loadDouble(const String& key, double defaultValue, bool* found) {
    bool present = false;
    String text = loadString(key, String(u""), &present);
    if (found)
        *found = present;
    // An absent key gives the default itself, not a rounded text of it.
    if (!present)
        return defaultValue;
    return text->isEmpty() ? 0.0 : parseDouble(text);
}

P<IMemoryBlock> CXmlValueStore::loadBinary(const String& key, IMemoryBlock* defaultValue, bool* found) {
    String text = loadString(key, String(u""), found);
    if (text->isEmpty())
        return defaultValue;
    std::string bytes = utf8(text);
    return decodeBase64(bytes.data(), int(bytes.size()));
}

P<IValueStore> CXmlValueStore::getSubStore(const String& key, int32_t mode) {
    std::string name = utf8(encodeKey(key));
    TiXmlElement* node = element();
    TiXmlElement* child = firstChildElement(node, name);
    if (!child) {
        if (!(mode & eValueStoreWrite))
            return nullptr;
        child = static_cast<TiXmlElement*>(node->LinkEndChild(new TiXmlElement(name)));
        changed();
    }
    return make<CXmlValueStore>(this, m_document, child, mode);
}

bool CXmlValueStore::hasValue(const String& key) {
    return element()->Attribute(utf8(encodeKey(key)).c_str()) != nullptr;
}

bool CXmlValueStore::hasSubStore(const String& key) {
    return firstChildElement(element(), utf8(encodeKey(key))) != nullptr;
}

P<IConstEnum> CXmlValueStore::getValueNames() {
    std::vector<std::string> names;
    for (const TiXmlAttribute* attribute = element()->FirstAttribute(); attribute; attribute = attribute->Next())
        names.emplace_back(attribute->Name());
    return namesOf(names);
}

P<IConstEnum> CXmlValueStore::getSubStoreNames() {
    std::vector<std::string> names;
    for (const TiXmlElement* child = element()->FirstChildElement(); child; child = child->NextSiblingElement())
        names.emplace_back(child->Value());
    return namesOf(names);
}

void CXmlValueStore::removeValue(const String& key) {
    element()->RemoveAttribute(utf8(encodeKey(key)));
    changed();
}

void CXmlValueStore::removeSubStore(const String& key) {
    TiXmlElement* node = element();
    if (TiXmlElement* child = firstChildElement(node, utf8(encodeKey(key)))) {
        node->RemoveChild(child);
        changed();
    }
}

void CXmlValueStore::flush() {
    if (m_parent) {
        m_parent->flush();
        return;
    }
    if (!m_modified || !m_uri || !(m_mode & eValueStoreWrite))
        return;
    replaceFile(*m_uri, [this](IOutStream& output) { writeTo(&output, true); });
}

void CXmlValueStore::reload() {
    if (!m_uri)
        return;
    P<IPathes> pathes = getPathes();
    if (!pathes->fileExists(*m_uri))
        return;
    P<IStreamManager> streams = getStreamManager();
    P<IInStream> input = streams->createInStream(*m_uri, eShareRead);
    adoptDocument(parseDocument(input));
}

void CXmlValueStore::assignTo(IValueStore& target) {
    (void)target;
    throw CMethodNotImplementedError(u"CXmlValueStore::assignTo", this);
}

} // namespace tessel

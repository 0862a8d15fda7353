#include "curlpp/http/CHTTPHeader.h"

#include "../textBytes.h"
#include "tessel/CException.h"
#include "tessel/CPeekableInStream.h"
#include "tessel/CStringInStream.h"
#include "tessel/IString.h"
#include "tessel/stringConv.h"

#include <string>

namespace curlpp::http {

using tessel::String;

namespace {

bool isLineEnd(char16_t c) {
    return c == u'\r' || c == u'\n';
}

} // namespace

CHTTPHeader::CHTTPHeader() : m_statusText("OK") {}

CHTTPHeader::~CHTTPHeader() = default;

void CHTTPHeader::parseLine(const String& line) {
    String wide = tessel::toTerminatedWChar(line);
    auto text = tessel::make<tessel::CStringInStream>(reinterpret_cast<const char16_t*>(wide->getData()));
    m_input = tessel::make<tessel::CPeekableInStream>(text);
    if (m_version->isEmpty()) {
        parseStatusLine();
        if (!hasMore())
            return;
    }
    while (hasMore()) {
        if (isLineEnd(readChar()))
            break;
        parseFieldLine();
    }
    if (hasMore()) {
        expectChar(u'\r');
        expectChar(u'\n');
    }
}

void CHTTPHeader::parseStatusLine() {
    for (char16_t c : std::u16string_view(u"HTTP/"))
        expectChar(c);
    // libcurl reports HTTP/2 and HTTP/3 responses with a bare major version.
    if (hasMore() && (readChar() == u'2' || readChar() == u'3')) {
        m_version = readChar() == u'2' ? String("HTTP/2") : String("HTTP/3");
        skipChars(1);
    } else {
        expectChar(u'1');
        expectChar(u'.');
        if (hasMore() && readChar() == u'0') {
            skipChars(1);
            m_version = "HTTP/1.0";
        } else {
            expectChar(u'1');
            m_version = "HTTP/1.1";
        }
    }
    expectChar(u' ');
    int code = 0;
    int digits = 0;
    while (isDigitNext()) {
        if (++digits > 9)
            throw tessel::CParseError(u"status code too long");
        code = code * 10 + digitValue(readChar(), true);
        skipChars(1);
    }
    m_statusCode = code;
    expectChar(u' ');
    m_statusText = readRestOfLine();
}

void CHTTPHeader::parseFieldLine() {
    std::u16string name;
    while (hasMore()) {
        char16_t c = readChar();
        if (c == u':' || c == u' ' || isLineEnd(c))
            break;
        name.push_back(c);
        skipChars(1);
    }
    skipWhitespace();
    expectChar(u':');
    // Only blanks: an empty value is legal, so the line end belongs to the value.
    while (hasMore() && (readChar() == u' ' || readChar() == u'\t'))
        skipChars(1);
    String value = readRestOfLine();
    if (!name.empty())
        m_fields[fieldKey(tessel::fromWChar(name.data(), int32_t(name.size())))] = value;
}

String CHTTPHeader::readRestOfLine() {
    std::u16string text;
    while (hasMore()) {
        char16_t c = readChar();
        skipChars(1);
        if (c == u'\r') {
            expectChar(u'\n');
            break;
        }
        if (c == u'\n')
            break;
        text.push_back(c);
    }
    return tessel::fromWChar(text.data(), int32_t(text.size()));
}

std::string CHTTPHeader::fieldKey(const String& name) {
    return utf8Bytes(name.foldCase());
}

int CHTTPHeader::getStatusCode() {
    return m_statusCode;
}

String CHTTPHeader::getStatusText() {
    return m_statusText;
}

String CHTTPHeader::getField(const String& name) {
    auto found = m_fields.find(fieldKey(name));
    return found == m_fields.end() ? tessel::fromWChar(u"") : found->second;
}

String CHTTPHeader::getVersion() {
    return m_version;
}

} // namespace curlpp::http

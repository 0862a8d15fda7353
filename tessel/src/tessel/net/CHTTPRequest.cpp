#include "tessel/net/CHTTPRequest.h"

#include "tessel/CException.h"
#include "tessel/IConstEnum.h"
#include "tessel/IString.h"
#include "tessel/stringConv.h"

#include <cstring>
#include <string>

namespace tessel::net {

namespace {

std::u16string wide(const String& text) {
    if (text->isNull())
        return {};
    String converted = toWChar(text);
    return std::u16string(reinterpret_cast<const char16_t*>(converted->getData()),
                          size_t(converted->getByteLength()) / sizeof(char16_t));
}

// Every line break inside a value becomes CR LF and a space: a folded continuation line,
// so that a value never ends the field early or adds one of its own.
void appendFolded(std::u16string& out, const std::u16string& value) {
    for (size_t i = 0; i < value.size(); ++i) {
        char16_t c = value[i];
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < value.size() && value[i + 1] == u'\n')
                ++i;
            out += u"\r\n ";
        } else {
            out += c;
        }
    }
}

} // namespace

CHTTPRequest::CHTTPRequest(const String& method, const IURI* uri, IOutStream* out)
    : m_method(method), m_uri(uri ? make<CURI>(*uri) : make<CURI>()), m_out(out), m_version("HTTP/1.1"),
      m_headers(make<CValueList>(false)) {}

CHTTPRequest::~CHTTPRequest() = default;

void CHTTPRequest::restart() {
    m_headerBlock.clear();
    m_state = 0;
    m_headerBytesSent = 0;
    m_bodyBytesSent = 0;
}

void CHTTPRequest::setMethod(const String& method) {
    m_method = method;
    restart();
}

void CHTTPRequest::setURI(const IURI* uri) {
    m_uri = uri ? make<CURI>(*uri) : make<CURI>();
    restart();
}

void CHTTPRequest::setOutStream(IOutStream* out) {
    m_out = out;
    restart();
}

void CHTTPRequest::setHeader(const String& name, const String& value) {
    const bool known = !m_headers->getString(name)->isNull();
    if (value->isNull()) {
        m_headers->remove(name);
        std::erase_if(m_fieldOrder, [&](const String& field) { return field.foldCase() == name.foldCase(); });
    } else {
        m_headers->setString(name, value);
        if (!known)
            m_fieldOrder.push_back(name);
    }
}

String CHTTPRequest::getHeader(const String& name) const {
    return m_headers->getString(name);
}

void CHTTPRequest::buildHeader() {
    std::u16string text = wide(m_method);
    text += u' ';
    text += wide(m_uri->toString());
    text += u' ';
    text += wide(m_version);
    text += u"\r\n";
    // Fields go out in the order they were first set: some servers and tests expect it.
    for (const String& name : m_fieldOrder) {
        String value = m_headers->getString(name);
        if (value->isNull())
            continue;
        text += wide(name);
        text += u": ";
        appendFolded(text, wide(value));
        text += u"\r\n";
    }
    text += u"\r\n";
    String latin1 = toLatin1(fromWChar(text.c_str(), int32_t(text.size())));
    m_headerBlock.assign(latin1->getData(), latin1->getData() + latin1->getByteLength());
    m_headerBytesSent = 0;
    m_state = 1;
}

bool CHTTPRequest::sendHeader(bool blocking) {
    if (m_state > 1)
        return true;
    if (!m_out)
        throw CInvalidObjectStateError(u"the request has no output stream", this);
    if (m_state == 0)
        buildHeader();
    const int32_t length = int32_t(m_headerBlock.size());
    const uint8_t* rest = m_headerBlock.data() + m_headerBytesSent;
    if (blocking) {
        m_out->write(rest, length - m_headerBytesSent);
        m_headerBytesSent = length;
    } else {
        int32_t taken = m_out->writeSome(rest, length - m_headerBytesSent);
        if (taken > 0)
            m_headerBytesSent += taken;
    }
    if (m_headerBytesSent >= length)
        m_state = 2;
    return m_state > 1;
}

int32_t CHTTPRequest::write(const void* data, int32_t size, bool blocking) {
    if (size < 0)
        throw CInvalidArgError(u"size", u"CHTTPRequest::write", this);
    if (m_state < 2)
        sendHeader(blocking);
    if (m_state != 2)
        return 0;
    int32_t taken;
    if (blocking) {
        m_out->write(data, size);
        taken = size;
    } else {
        taken = m_out->writeSome(data, size);
        if (taken < 0)
            taken = 0;
    }
    m_bodyBytesSent += taken;
    return taken;
}

bool CHTTPRequest::finish(bool blocking) {
    if (m_state < 2 && !sendHeader(blocking))
        return false;
    if (m_state == 2)
        m_state = 3;
    return m_state == 3;
}

} // namespace tessel::net

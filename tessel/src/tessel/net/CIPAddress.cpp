#include "tessel/net/CIPAddress.h"

#include "tessel/CException.h"
#include "tessel/IString.h"
#include "tessel/cast.h"
#include "tessel/stringConv.h"

namespace tessel::net {

CIPAddress::CIPAddress(uint32_t ip) : m_ip(ip) {}

P<INetAddress> CIPAddress::clone() {
    return make<CIPAddress>(m_ip);
}

bool CIPAddress::equals(INetAddress* other) {
    IIPAddress* ip = queryCast<IIPAddress>(other);
    return ip && ip->getIP() == m_ip;
}

uint32_t CIPAddress::parse(const String& text) {
    m_ip = parseIP(text);
    return m_ip;
}

void CIPAddress::setIP(uint32_t ip) {
    m_ip = ip;
}

uint32_t CIPAddress::getIP() {
    return m_ip;
}

String CIPAddress::toString() {
    return formatIP(m_ip);
}

uint32_t CIPAddress::parseIP(const String& text) {
    const String wide = toUTF16(text);
    const int32_t length = wide->getLength();
    int32_t pos = 0;
    uint32_t ip = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (pos >= length || wide->charAt(pos) != U'.')
                throw CParseError(u"Error parsing IP address.");
            ++pos;
        }
        int32_t used = 0;
        // An empty part is the integer parser's own error.
        const uint32_t value = parseUInt(String(wide->slice(pos, length)), 10, &used);
        if (value > 255)
            throw CParseError(u"Error parsing IP address.");
        pos += used;
        ip = (ip << 8) | value;
    }
    if (pos != length)
        throw CParseError(u"Error parsing IP address.");
    return ip;
}

String CIPAddress::formatIP(uint32_t ip) {
    String text = intToString(int32_t(ip >> 24));
    for (int shift = 16; shift >= 0; shift -= 8)
        text.append(String(u".")).append(intToString(int32_t((ip >> shift) & 0xFF)));
    return text;
}

} // namespace tessel::net

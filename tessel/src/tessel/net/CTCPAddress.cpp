#include "tessel/net/CTCPAddress.h"

#include "tessel/CException.h"
#include "tessel/IString.h"
#include "tessel/cast.h"
#include "tessel/net/CIPAddress.h"
#include "tessel/stringConv.h"

namespace tessel::net {

CTCPAddress::CTCPAddress(IIPAddress* ip, int32_t port) : m_ip(0), m_port(port) {
    if (!ip)
        throw CInvalidArgError(u"no address", u"CTCPAddress::CTCPAddress", nullptr, &typeid(CTCPAddress));
    m_ip = ip->getIP();
}

CTCPAddress::CTCPAddress(uint32_t ip, int32_t port) : m_ip(ip), m_port(port) {}

P<INetAddress> CTCPAddress::clone() {
    return make<CTCPAddress>(m_ip, m_port);
}

bool CTCPAddress::equals(INetAddress* other) {
    ITCPAddress* tcp = queryCast<ITCPAddress>(other);
    return tcp && tcp->getIP() == m_ip && tcp->getPort() == m_port;
}

uint32_t CTCPAddress::parse(const String& text) {
    m_ip = CIPAddress::parseIP(text);
    return m_ip;
}

void CTCPAddress::setIP(uint32_t ip) {
    m_ip = ip;
}

uint32_t CTCPAddress::getIP() {
    return m_ip;
}

void CTCPAddress::setPort(int32_t port) {
    m_port = port;
}

int32_t CTCPAddress::getPort() {
    return m_port;
}

String CTCPAddress::toString() {
    String text = CIPAddress::formatIP(m_ip);
    if (m_port != -1)
        text.append(String(u":")).append(intToString(m_port));
    return text;
}

} // namespace tessel::net

#include "freedb/CFreeDBQueryCommand.h"

#include "freedbText.h"

#include "tessel/IStringLocalizer.h"

#include <cstdio>

namespace freedb {

using tessel::String;

namespace {

bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Categories and disc ids go back to the server in the read body: only the forms the
// protocol knows pass (lower-case letters; eight hexadecimal digits).
bool isCategory(const std::string& text) {
    if (text.empty() || text.size() > 64)
        return false;
    for (char c : text) {
        if (c < 'a' || c > 'z')
            return false;
    }
    return true;
}

bool isDiscId(const std::string& text) {
    if (text.size() != 8)
        return false;
    for (char c : text) {
        if (!isHex(c))
            return false;
    }
    return true;
}

} // namespace

CFreeDBQueryCommand::CFreeDBQueryCommand(CFreeDBDiscInfo* disc, const String& clientName, const String& clientVersion,
                                         IFreeDBHandler* handler, tessel::IURI* server)
    : CFreeDBCommand(clientName, clientVersion, handler, server), m_matches(tessel::make<tessel::CArray>(10)),
      m_errorText(u"") {
    buildQueryBody(disc);
}

void CFreeDBQueryCommand::buildQueryBody(CFreeDBDiscInfo* disc) {
    char id[16];
    std::snprintf(id, sizeof id, "%08x", uint32_t(disc->getDiscId()));
    std::string body = "cmd=cddb+query+";
    body += id;
    body += "+" + std::to_string(disc->getTrackCount()) + "+";
    for (int32_t i = 0; i < disc->getTrackCount(); ++i)
        body += std::to_string(disc->getTrackOffset(i)) + "+";
    body += std::to_string(disc->getLengthSeconds());
    body += helloPart();
    setRequestBody(body);
}

tessel::P<CFreeDBDiscDesc> CFreeDBQueryCommand::getMatch(int32_t i) const {
    if (i < 0 || i >= m_matches->getSize())
        return nullptr;
    return tessel::P<CFreeDBDiscDesc>(dynamic_cast<CFreeDBDiscDesc*>(m_matches->get(i)));
}

void CFreeDBQueryCommand::setError(const String& text) {
    m_resultKind = -1;
    m_errorText = text;
    m_matches->clear();
}

bool CFreeDBQueryCommand::parseMatchLine(size_t& pos) {
    const std::string& reply = m_reply;
    size_t end = reply.find('\n', pos);
    const size_t next = end == std::string::npos ? reply.size() : end + 1;
    if (end == std::string::npos)
        end = reply.size();
    if (end > pos && reply[end - 1] == '\r')
        --end;
    const std::string line = reply.substr(pos, end - pos);
    pos = next;
    const size_t first = line.find(' ');
    if (first == std::string::npos)
        return false;
    const size_t second = line.find(' ', first + 1);
    if (second == std::string::npos)
        return false;
    const std::string category = line.substr(0, first);
    const std::string id = line.substr(first + 1, second - first - 1);
    if (!isCategory(category) || !isDiscId(id))
        return false;
    const auto discId = int32_t(std::strtoul(id.c_str(), nullptr, 16));
    m_matches->add(tessel::make<CFreeDBDiscDesc>(detail::fromUtf8(category), discId,
                                                 detail::fromUtf8(line.substr(second + 1)))
                       .get());
    return true;
}

bool CFreeDBQueryCommand::parseMatchList() {
    const std::string& reply = m_reply;
    size_t pos = reply.find('\n');
    if (pos == std::string::npos)
        return false;
    ++pos;
    for (;;) {
        while (pos < reply.size() && (reply[pos] == '\r' || reply[pos] == '\n'))
            ++pos;
        if (pos >= reply.size())
            return true;
        if (reply[pos] == '.' && (pos + 1 == reply.size() || reply[pos + 1] == '\r' || reply[pos + 1] == '\n'))
            return true;
        if (!parseMatchLine(pos))
            return false;
    }
}

void CFreeDBQueryCommand::parseReply() {
    const std::string& reply = m_reply;
    m_matches->clear();
    if (reply.empty()) {
        setError(tessel::localize(String(u"freedb.CFreeDBCommand.ErrorReply"),
                                  String(u"The server returned an empty message")));
        return;
    }
    m_resultKind = -1;
    m_errorText = invalidReplyText();
    if (reply[0] < '0' || reply[0] > '9') {
        setError(String::replaceAll(tessel::localize(String(u"freedb.CFreeDBCommand.ParseIntError"),
                                                     String(u"The resultcode could not be parsed: (Messgae %TEXT%).")),
                                    String(u"%TEXT%"), detail::fromUtf8(reply)));
        return;
    }
    int32_t code = 0;
    for (size_t i = 0; i < reply.size() && reply[i] >= '0' && reply[i] <= '9'; ++i)
        code = code > 100000 ? code : code * 10 + (reply[i] - '0');

    if (code < 200 || code > 299)
        return;
    switch (code) {
    case 200: {
        const size_t blank = reply.find(' ');
        const size_t lineEnd = reply.find('\n');
        if (blank == std::string::npos || (lineEnd != std::string::npos && blank > lineEnd))
            return;
        size_t pos = blank + 1;
        if (parseMatchLine(pos)) {
            m_resultKind = 2;
            m_errorText = String(u"");
        } else {
            m_matches->clear();
        }
        return;
    }
    case 202:
        m_resultKind = 1;
        m_errorText = String(u"");
        return;
    case 210:
    case 211:
        if (parseMatchList()) {
            m_resultKind = code == 210 ? 2 : 3;
            m_errorText = String(u"");
        } else {
            m_matches->clear();
        }
        return;
    default:
        setError(serverErrorText(code));
        return;
    }
}

} // namespace freedb

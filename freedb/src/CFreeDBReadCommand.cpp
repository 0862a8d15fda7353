#include "freedb/CFreeDBReadCommand.h"

#include "freedbText.h"

#include "tessel/CException.h"
#include "tessel/ILogManager.h"

#include <cstdio>

namespace freedb {

using tessel::String;

CFreeDBReadCommand::CFreeDBReadCommand(CFreeDBDiscDesc* match, const String& clientName, const String& clientVersion,
                                       IFreeDBHandler* handler, tessel::IURI* server)
    : CFreeDBCommand(clientName, clientVersion, handler, server), m_info(tessel::make<CAudioCDInfo>()),
      m_errorText(u"") {
    buildReadBody(match);
}

void CFreeDBReadCommand::buildReadBody(CFreeDBDiscDesc* match) {
    char id[16];
    std::snprintf(id, sizeof id, "%08x", uint32_t(match->discId));
    setRequestBody("cmd=cddb+read+" + detail::utf8Of(match->category) + "+" + id + helloPart());
}

tessel::P<CAudioCDInfo> CFreeDBReadCommand::getResult() const {
    return m_resultKind == 1 ? m_info : nullptr;
}

void CFreeDBReadCommand::setError(const String& text) {
    m_resultKind = -1;
    m_errorText = text;
}

namespace {

std::string stripped(const std::string& text) {
    const size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return std::string();
    return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

void logReply(bool failed, const std::string& reply) {
    tessel::P<tessel::ILogManager> log = tessel::getLogManager();
    if (!log)
        return;
    if (failed)
        log->error(String(u"freedb"), detail::fromUtf8("Received invalid reply from server: " + reply));
    else
        log->debug(String(u"freedb"), detail::fromUtf8("Received reply from server: " + reply));
}

} // namespace

void CFreeDBReadCommand::parseRecordLine(const std::string& line) {
    if (line.empty() || line[0] == '#')
        return;
    const size_t equals = line.find('=');
    if (equals == std::string::npos)
        return;
    std::string key = stripped(line.substr(0, equals));
    if (key.empty())
        return;
    for (char& c : key) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    if (key == "DTITLE") {
        const String value = detail::fromUtf8(stripped(line.substr(equals + 1)));
        String artist, title;
        splitArtistTitle(value, artist, title);
        if (!artist->isEmpty())
            m_info->artist = artist;
        if (!title->isEmpty())
            m_info->title = title;
    } else if (key == "DYEAR") {
        m_info->year = detail::fromUtf8(stripped(line.substr(equals + 1)));
    } else if (key == "DGENRE") {
        m_info->genre = detail::fromUtf8(stripped(line.substr(equals + 1)));
    } else if (key.compare(0, 6, "TTITLE") == 0) {
        const std::string number = key.substr(6);
        if (number.empty() || number.size() > 9)
            return;
        int32_t n = 0;
        for (char c : number) {
            if (c < '0' || c > '9')
                return;
            n = n * 10 + (c - '0');
        }
        if (n > kMaxTrackNumber)
            return;
        // Continuation lines are joined as bytes and turned into texts once at the end.
        if (m_trackTexts.size() <= size_t(n))
            m_trackTexts.resize(size_t(n) + 1);
        const std::string raw = stripped(line.substr(equals + 1));
        const size_t at = raw.find(" / ");
        if (at != std::string::npos) {
            m_trackTexts[size_t(n)].first += raw.substr(0, at);
            m_trackTexts[size_t(n)].second += raw.substr(at + 3);
        } else {
            m_trackTexts[size_t(n)].second += raw;
        }
    }
}

void CFreeDBReadCommand::parseReply() {
    const std::string& reply = m_reply;
    m_resultKind = -1;
    m_errorText = invalidReplyText();
    m_trackTexts.clear();
    if (reply.empty() || reply[0] < '0' || reply[0] > '9') {
        logReply(true, reply);
        throw tessel::CParseError(String(u"Error parsing integer."));
    }
    int32_t code = 0;
    for (size_t i = 0; i < reply.size() && reply[i] >= '0' && reply[i] <= '9'; ++i)
        code = code > 100000 ? code : code * 10 + (reply[i] - '0');
    if (code != 210) {
        logReply(false, reply);
        setError(serverErrorText(code));
        return;
    }
    size_t pos = reply.find('\n');
    if (pos == std::string::npos) {
        logReply(true, reply);
        return;
    }
    logReply(false, reply);
    ++pos;
    for (;;) {
        while (pos < reply.size() && (reply[pos] == '\r' || reply[pos] == '\n'))
            ++pos;
        if (pos >= reply.size())
            break;
        if (reply[pos] == '.' && (pos + 1 == reply.size() || reply[pos + 1] == '\r' || reply[pos + 1] == '\n'))
            break;
        size_t end = reply.find('\n', pos);
        const size_t next = end == std::string::npos ? reply.size() : end + 1;
        if (end == std::string::npos)
            end = reply.size();
        if (end > pos && reply[end - 1] == '\r')
            --end;
        parseRecordLine(reply.substr(pos, end - pos));
        pos = next;
    }
    for (const auto& [artist, title] : m_trackTexts) {
        tessel::P<CAudioTrackInfo> track = tessel::make<CAudioTrackInfo>();
        track->artist = detail::fromUtf8(artist);
        track->title = detail::fromUtf8(title);
        m_info->tracks->add(track.get());
    }
    m_trackTexts.clear();
    m_resultKind = 1;
    m_errorText = String(u"");
}

} // namespace freedb

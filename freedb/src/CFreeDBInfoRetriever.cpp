#include "freedb/CFreeDBInfoRetriever.h"

#include "freedbText.h"

#include "tessel/CCharacterTables.h"
#include "tessel/CException.h"

namespace freedb {

using tessel::String;

tessel::P<tessel::CURI> makeServerUri(const String& scheme, const String& userInfo, const String& host,
                                      const String& port) {
    auto orNull = [](const String& text) { return detail::wideOf(text).empty() ? String() : text; };
    return tessel::make<tessel::CURI>(orNull(scheme), String(), orNull(host), orNull(port), orNull(userInfo), String(),
                                      String());
}

CFreeDBInfoRetriever::CFreeDBInfoRetriever(const CFreeDBDiscInfo& disc, const String& clientName,
                                           const String& clientVersion, IFreeDBHandler* handler)
    : m_errorText(u""), m_disc(tessel::make<CFreeDBDiscInfo>()), m_clientName(clientName),
      m_clientVersion(clientVersion), m_handler(handler), m_servers(tessel::make<tessel::CArray>(10)) {
    m_disc->assign(disc);
    m_servers->add(makeServerUri(String(u""), String(u""), CFreeDBCommand::getDefaultServerHost(), String(u"80")).get());
}

CFreeDBInfoRetriever::~CFreeDBInfoRetriever() {
    reset();
}

void CFreeDBInfoRetriever::setServer(tessel::IURI* server) {
    m_servers->clear();
    m_servers->add(server);
}

void CFreeDBInfoRetriever::addServer(tessel::IURI* server) {
    m_servers->add(server);
}

tessel::IURI* CFreeDBInfoRetriever::server(int32_t index) const {
    return dynamic_cast<tessel::IURI*>(m_servers->get(index));
}

void CFreeDBInfoRetriever::reset() {
    m_state = 5;
    if (m_query) {
        m_query->cancel();
        m_query = nullptr;
    }
    if (m_read) {
        m_read->cancel();
        m_read = nullptr;
    }
    m_chosen = nullptr;
}

bool CFreeDBInfoRetriever::step() {
    try {
        if (m_state == 0) {
            m_query = tessel::make<CFreeDBQueryCommand>(m_disc.get(), m_clientName, m_clientVersion, m_handler,
                                                        server(m_queryIndex));
            ++m_queryIndex;
            m_state = 1;
        }
        if (m_state == 1) {
            m_query->work();
            if (m_query->isFinished()) {
                m_state = 2;
                if (m_query->getResultKind() == -1 && m_queryIndex < m_servers->getSize()) {
                    m_query = nullptr;
                    m_state = 0;
                }
            }
        }
        if (m_state == 2)
            evaluateQuery();
        if (m_state == 4)
            readMatch();
    } catch (const tessel::CException& error) {
        // Commands report their own failures; this is the last guard for the owner's loop.
        m_error = true;
        m_errorText = error.getMessage();
        reset();
    } catch (const std::exception& error) {
        m_error = true;
        m_errorText = detail::fromUtf8(error.what());
        reset();
    }
    return m_state == 5;
}

void CFreeDBInfoRetriever::evaluateQuery() {
    const int32_t kind = m_query->getResultKind();
    const int32_t count = m_query->getMatchCount();
    if (kind == 1) {
        m_state = 4;
    } else if (kind != 2 && kind != 3) {
        m_error = true;
        m_errorText = m_query->getErrorText();
        m_state = 4;
    } else if (kind == 2 && (count == 1 || (count > 1 && areMatchesAlike(m_query->getMatches().get())))) {
        m_chosen = m_query->getMatch(0);
        m_state = 4;
    } else {
        m_state = 3;
        try {
            // Without a handler nobody can choose, so nothing is read.
            if (m_handler) {
                if (count > 0)
                    m_chosen = m_query->getMatch(0);
                else
                    reset();
            }
        } catch (const tessel::CException& error) {
            m_handler->onError(error, String(u"CFreeDBInfoRetriever: show select disc dialog"));
        }
        if (m_state == 3)
            m_state = 4;
    }
    m_query = nullptr;
    if (!m_chosen)
        m_state = 5;
}

void CFreeDBInfoRetriever::readMatch() {
    if (!m_chosen)
        return;
    if (!m_read) {
        ++m_readAttempts;
        const int32_t servers = m_servers->getSize();
        m_read = tessel::make<CFreeDBReadCommand>(m_chosen.get(), m_clientName, m_clientVersion, m_handler,
                                                  server((m_readAttempts + m_queryIndex - 2) % servers));
    }
    m_read->work();
    if (!m_read->isFinished())
        return;
    if (tessel::P<CAudioCDInfo> result = m_read->getResult()) {
        m_result = tessel::make<CAudioCDInfo>(*result);
    } else if (m_readAttempts < m_servers->getSize()) {
        m_read = nullptr;
        return;
    } else {
        m_error = true;
        m_errorText = m_read->getErrorText();
    }
    m_read = nullptr;
    m_chosen = nullptr;
    m_state = 5;
}

std::u32string CFreeDBInfoRetriever::normalizeTitle(const String& title) {
    const std::u16string wide = detail::wideOf(title);
    const tessel::CCharacterTables& tables = tessel::CCharacterTables::get();
    std::u32string out;
    for (size_t i = 0; i < wide.size(); ++i) {
        char32_t c = wide[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
            ++i;
        }
        const uint8_t group = tessel::getUnicodeCategory(c) >> 4;
        // Letters and numbers only.
        if (group == 1 || group == 3)
            out.push_back(tables.toLower(c));
    }
    return out;
}

bool CFreeDBInfoRetriever::areTitlesAlike(const String& a, const String& b) {
    String artistA, titleA, artistB, titleB;
    splitArtistTitle(a, artistA, titleA);
    splitArtistTitle(b, artistB, titleB);
    const std::u32string first = normalizeTitle(titleA);
    const std::u32string second = normalizeTitle(titleB);
    if (first.empty() || second.empty())
        return false;
    const double ratio = double(first.size()) / double(second.size());
    if (ratio < 0.5 || ratio > 2.0)
        return false;
    return first.find(second) != std::u32string::npos || second.find(first) != std::u32string::npos;
}

bool CFreeDBInfoRetriever::areMatchesAlike(tessel::CArray* matches) {
    const int32_t count = matches->getSize();
    for (int32_t i = 0; i < count; ++i) {
        auto* first = dynamic_cast<CFreeDBDiscDesc*>(matches->get(i));
        for (int32_t j = i + 1; j < count; ++j) {
            auto* second = dynamic_cast<CFreeDBDiscDesc*>(matches->get(j));
            if (!first || !second || !areTitlesAlike(first->title, second->title))
                return false;
        }
    }
    return true;
}

} // namespace freedb

#pragma once

#include "freedb/CAudioCDInfo.h"
#include "freedb/CFreeDBDiscDesc.h"
#include "freedb/CFreeDBDiscInfo.h"
#include "freedb/CFreeDBQueryCommand.h"
#include "freedb/CFreeDBReadCommand.h"
#include "freedb/IFreeDBHandler.h"

#include "tessel/CArray.h"
#include "tessel/CURI.h"

namespace freedb {

// A URI of these components with empty path, query and fragment.
tessel::P<tessel::CURI> makeServerUri(const tessel::String& scheme, const tessel::String& userInfo,
                                      const tessel::String& host, const tessel::String& port);

// Looks one audio CD up: a query, the choice of a match, its read. The owner calls step
// until it answers true; nothing blocks and nothing throws.
class CFreeDBInfoRetriever : public tessel::CObject {
public:
    // The disc's id must be computed. The handler is not owned and may be null.
    CFreeDBInfoRetriever(const CFreeDBDiscInfo& disc, const tessel::String& clientName,
                         const tessel::String& clientVersion, IFreeDBHandler* handler);
    ~CFreeDBInfoRetriever() override;

    bool step();
    void reset();

    // 0 query to start, 1 querying, 2 evaluating, 3 selecting, 4 reading, 5 finished.
    int32_t getState() const { return m_state; }
    tessel::P<CAudioCDInfo> getResult() const { return m_result; }
    bool hasError() const { return m_error; }
    tessel::String getErrorText() const { return m_errorText; }
    int32_t getQueryCount() const { return m_queryIndex; }
    int32_t getReadAttempts() const { return m_readAttempts; }

    // The servers asked in turn (in place of the built-in one).
    void setServer(tessel::IURI* server);
    void addServer(tessel::IURI* server);

    static bool areMatchesAlike(tessel::CArray* matches);
    static bool areTitlesAlike(const tessel::String& a, const tessel::String& b);
    static std::u32string normalizeTitle(const tessel::String& title);

private:
    void evaluateQuery();
    void readMatch();
    tessel::IURI* server(int32_t index) const;

    int32_t m_state = 0;
    tessel::P<CAudioCDInfo> m_result;
    bool m_error = false;
    tessel::String m_errorText;
    tessel::P<CFreeDBQueryCommand> m_query;
    tessel::P<CFreeDBReadCommand> m_read;
    tessel::P<CFreeDBDiscDesc> m_chosen;
    tessel::P<CFreeDBDiscInfo> m_disc;
    tessel::String m_clientName;
    tessel::String m_clientVersion;
    IFreeDBHandler* m_handler;
    tessel::P<tessel::CArray> m_servers;
    int32_t m_queryIndex = 0;
    int32_t m_readAttempts = 0;
};

} // namespace freedb

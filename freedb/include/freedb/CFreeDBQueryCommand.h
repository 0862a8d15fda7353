#pragma once

#include "freedb/CFreeDBCommand.h"
#include "freedb/CFreeDBDiscDesc.h"
#include "freedb/CFreeDBDiscInfo.h"

#include "tessel/CArray.h"

namespace freedb {

// "cddb query": the discs that match a table of contents.
class CFreeDBQueryCommand : public CFreeDBCommand {
public:
    // disc must have its disc id computed.
    CFreeDBQueryCommand(CFreeDBDiscInfo* disc, const tessel::String& clientName, const tessel::String& clientVersion,
                        IFreeDBHandler* handler, tessel::IURI* server);

    // 0 not known yet, -1 error, 1 no match, 2 exact match(es), 3 inexact matches.
    int32_t getResultKind() const { return m_resultKind; }
    int32_t getMatchCount() const { return m_matches->getSize(); }
    tessel::P<CFreeDBDiscDesc> getMatch(int32_t i) const;
    tessel::P<tessel::CArray> getMatches() const { return m_matches; }
    tessel::String getErrorText() const { return m_errorText; }

protected:
    void parseReply() override;
    void setError(const tessel::String& text) override;

private:
    void buildQueryBody(CFreeDBDiscInfo* disc);
    // False when the line is malformed; pos moves behind it.
    bool parseMatchLine(size_t& pos);
    bool parseMatchList();

    int32_t m_resultKind = 0;
    tessel::P<tessel::CArray> m_matches;
    tessel::String m_errorText;
};

} // namespace freedb

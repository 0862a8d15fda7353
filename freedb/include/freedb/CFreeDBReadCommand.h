#pragma once

#include "freedb/CAudioCDInfo.h"
#include "freedb/CFreeDBCommand.h"
#include "freedb/CFreeDBDiscDesc.h"

#include <string>
#include <utility>
#include <vector>

namespace freedb {

// "cddb read": the xmcd record of one match.
class CFreeDBReadCommand : public CFreeDBCommand {
public:
    // Track numbers above this in TTITLEn keys are ignored.
    static constexpr int32_t kMaxTrackNumber = 99;

    CFreeDBReadCommand(CFreeDBDiscDesc* match, const tessel::String& clientName, const tessel::String& clientVersion,
                       IFreeDBHandler* handler, tessel::IURI* server);

    // 0 not known yet, -1 error, 1 read.
    int32_t getResultKind() const { return m_resultKind; }
    // The parsed record once read, else null.
    tessel::P<CAudioCDInfo> getResult() const;
    tessel::String getErrorText() const { return m_errorText; }

protected:
    void parseReply() override;
    void setError(const tessel::String& text) override;

private:
    void buildReadBody(CFreeDBDiscDesc* match);
    void parseRecordLine(const std::string& line);

    int32_t m_resultKind = 0;
    tessel::P<CAudioCDInfo> m_info;
    tessel::String m_errorText;
    // Artist and title bytes of each track while a reply is parsed.
    std::vector<std::pair<std::string, std::string>> m_trackTexts;
};

} // namespace freedb

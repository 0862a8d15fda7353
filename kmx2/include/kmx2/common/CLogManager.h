#pragma once

#include "kmx2/common/ILogManager.h"
#include "tessel/CObject.h"
#include "tessel/IMutex.h"
#include "tessel/P.h"

#include <atomic>
#include <memory>

namespace kmx2::common {

// The log as an XML document in memory: a root element holding one "logentry" per
// entry, each with its "level" and "time" and either a "textlog" element with the text
// as CDATA or a copy of the logged element. Entries accumulate until `clear`.
class CLogManager : public tessel::CObject, public virtual ILogManager {
public:
    explicit CLogManager(const tessel::String& rootName);
    ~CLogManager() override;
    CLogManager(const CLogManager&) = delete;
    CLogManager& operator=(const CLogManager&) = delete;

    void setLogLevel(int32_t level) override;
    int32_t getLogLevel() override;
    void logElement(int32_t level, const TiXmlElement* element) override;
    void logText(int32_t level, const tessel::String& text) override;
    void logException(int32_t level, const tessel::CException& exception) override;
    void logXml(int32_t level, const tessel::String& xml) override;
    // The root with all entries, tab-indented, as UTF-8 XML; empty without entries.
    tessel::String getLogText() override;
    void clear() override;

private:
    bool passes(int32_t level) const { return level <= m_level.load(); }
    void addEntry(int32_t level, const TiXmlElement& element);

    std::atomic<int32_t> m_level{2};
    std::unique_ptr<TiXmlElement> m_root;
    tessel::P<tessel::IMutex> m_lock;
};

// The level's name in a log entry: "error", "warning", "info", "debug" or "unknown".
const char* logLevelName(int32_t level);

} // namespace kmx2::common

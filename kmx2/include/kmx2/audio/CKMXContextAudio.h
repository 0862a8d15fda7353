#pragma once

#include "kmx2/audio/IKMXContextAudio.h"
#include "tessel/CObject.h"

#include <map>
#include <vector>

namespace kmx2::audio {

// Texts in code point order, the order of the preferred-plug-in table.
struct SStringOrder {
    bool operator()(const tessel::String& a, const tessel::String& b) const;
};

// The context with its own memory manager (30 size classes), base directories and XML
// log (root "log"). Serialised: switch A, read-ahead, allowed mask, switch B, the
// plug-in names (16-bit count) and the preferred plug-ins (16-bit counts); reading
// appends names and merges the table.
class CKMXContextAudio : public tessel::CObject, public virtual IKMXContextAudio {
public:
    CKMXContextAudio();

    static tessel::P<IKMXContextAudio> create();

    void setMemoryManager(tessel::IMemoryManager* manager) override;
    tessel::P<tessel::IMemoryManager> getMemoryManager() override;
    void setReadAhead(bool on) override;
    bool isReadAhead() override;
    void setSwitchA(bool on) override;
    bool isSwitchA() override;
    tessel::P<common::IBaseDirectories> getBaseDirectories() override;
    tessel::P<common::ILogManager> getLogManager() override;
    void setLogManager(common::ILogManager* log) override;
    tessel::String getPreferredPlugin(int32_t type, tessel::IURI* uri) override;
    void setPreferredPlugin(int32_t type, tessel::IURI* uri, const tessel::String& plugin) override;
    void addPluginName(const tessel::String& name) override;
    int32_t getPluginNameCount() override;
    tessel::String getPluginNameAt(int32_t index) override;
    void clearPluginNames() override;
    void setTempSuffix(const tessel::String& suffix) override;
    tessel::String getTempSuffix() override;
    tessel::String stripTempSuffix(tessel::IURI* uri) override;
    bool isAllowed(int32_t mask) override;
    void setAllowedMask(int64_t mask) override;
    int64_t getAllowedMask() override;
    tessel::P<tessel::IBase> getExtra() override;
    void setExtra(tessel::IBase* extra) override;
    bool isSwitchB() override;
    void setSwitchB(bool on) override;

    void writeTo(tessel::IDataOutStream* stream) override;
    bool readFrom(tessel::IDataInStream* stream) override;

private:
    using PluginsByUri = std::map<tessel::String, tessel::String, SStringOrder>;

    tessel::P<tessel::IMemoryManager> m_memoryManager;
    tessel::P<common::IBaseDirectories> m_baseDirectories;
    tessel::P<common::ILogManager> m_logManager;
    std::map<int32_t, PluginsByUri> m_preferredPlugins;
    std::vector<tessel::String> m_pluginNames;
    tessel::P<tessel::IBase> m_extra;
    bool m_switchA = true;
    bool m_readAhead = false;
    uint64_t m_allowedMask = 0;
    bool m_switchB = false;
    tessel::String m_tempSuffix;
};

} // namespace kmx2::audio

#include "kmx2/audio/CKMXContextAudio.h"

#include "kmx2/common/CBaseDirectories.h"
#include "kmx2/common/CKMXError.h"
#include "kmx2/common/CLogManager.h"
#include "tessel/CMemoryManager.h"
#include "tessel/IDataInStream.h"
#include "tessel/IDataOutStream.h"
#include "tessel/IString.h"

#include <algorithm>
#include <limits>

namespace kmx2::audio {

using tessel::P;
using tessel::String;

namespace {

// The serialised form counts in 16 bits; entries beyond are not written.
constexpr size_t kMaxCount = std::numeric_limits<uint16_t>::max();

String keyOf(tessel::IURI* uri) {
    return uri ? uri->toString() : String(u"");
}

} // namespace

bool SStringOrder::operator()(const String& a, const String& b) const {
    return a->compare(b) < 0;
}

CKMXContextAudio::CKMXContextAudio()
    : m_memoryManager(tessel::make<tessel::CMemoryManager>(30)),
      m_baseDirectories(tessel::make<common::CBaseDirectories>()),
      m_logManager(tessel::make<common::CLogManager>(u"log")),
      m_tempSuffix(u"") {}

P<IKMXContextAudio> CKMXContextAudio::create() {
    return tessel::make<CKMXContextAudio>();
}

void CKMXContextAudio::setMemoryManager(tessel::IMemoryManager* manager) {
    m_memoryManager = manager;
}

P<tessel::IMemoryManager> CKMXContextAudio::getMemoryManager() {
    return m_memoryManager;
}

void CKMXContextAudio::setReadAhead(bool on) {
    m_readAhead = on;
}

bool CKMXContextAudio::isReadAhead() {
    return m_readAhead;
}

void CKMXContextAudio::setSwitchA(bool on) {
    m_switchA = on;
}

bool CKMXContextAudio::isSwitchA() {
    return m_switchA;
}

P<common::IBaseDirectories> CKMXContextAudio::getBaseDirectories() {
    return m_baseDirectories;
}

P<common::ILogManager> CKMXContextAudio::getLogManager() {
    return m_logManager;
}

void CKMXContextAudio::setLogManager(common::ILogManager* log) {
    m_logManager = log;
}

String CKMXContextAudio::getPreferredPlugin(int32_t type, tessel::IURI* uri) {
    auto byType = m_preferredPlugins.find(type);
    if (byType == m_preferredPlugins.end())
        return String(u"");
    auto entry = byType->second.find(keyOf(uri));
    return entry == byType->second.end() ? String(u"") : entry->second;
}

void CKMXContextAudio::setPreferredPlugin(int32_t type, tessel::IURI* uri, const String& plugin) {
    m_preferredPlugins[type][keyOf(uri)] = plugin;
}

void CKMXContextAudio::addPluginName(const String& name) {
    m_pluginNames.push_back(name);
}

int32_t CKMXContextAudio::getPluginNameCount() {
    return int32_t(m_pluginNames.size());
}

String CKMXContextAudio::getPluginNameAt(int32_t index) {
    return m_pluginNames[size_t(index)];
}

void CKMXContextAudio::clearPluginNames() {
    m_pluginNames.clear();
}

void CKMXContextAudio::setTempSuffix(const String& suffix) {
    m_tempSuffix = suffix;
}

String CKMXContextAudio::getTempSuffix() {
    return m_tempSuffix;
}

String CKMXContextAudio::stripTempSuffix(tessel::IURI* uri) {
    if (!uri || !uri->hasExtension())
        return String(u"");
    String extension = uri->getExtension();
    if (m_tempSuffix->isEmpty() || !extension->endsWith(m_tempSuffix))
        return extension;
    return String(extension->slice(0, extension->getLength() - m_tempSuffix->getLength()));
}

bool CKMXContextAudio::isAllowed(int32_t mask) {
    const uint64_t wanted = uint64_t(int64_t(mask));
    return (m_allowedMask & wanted) == wanted;
}

void CKMXContextAudio::setAllowedMask(int64_t mask) {
    m_allowedMask = uint64_t(mask);
}

int64_t CKMXContextAudio::getAllowedMask() {
    return int64_t(m_allowedMask);
}

P<tessel::IBase> CKMXContextAudio::getExtra() {
    return m_extra;
}

void CKMXContextAudio::setExtra(tessel::IBase* extra) {
    m_extra = extra;
}

bool CKMXContextAudio::isSwitchB() {
    return m_switchB;
}

void CKMXContextAudio::setSwitchB(bool on) {
    m_switchB = on;
}

void CKMXContextAudio::writeTo(tessel::IDataOutStream* stream) {
    stream->writeBool(m_switchA);
    stream->writeBool(m_readAhead);
    stream->writeInt64(int64_t(m_allowedMask));
    stream->writeBool(m_switchB);
    const size_t names = std::min(m_pluginNames.size(), kMaxCount);
    stream->writeUInt16(uint16_t(names));
    for (size_t i = 0; i < names; ++i)
        stream->writeString(m_pluginNames[i]);
    const size_t types = std::min(m_preferredPlugins.size(), kMaxCount);
    stream->writeUInt16(uint16_t(types));
    auto byType = m_preferredPlugins.begin();
    for (size_t t = 0; t < types; ++t, ++byType) {
        stream->writeInt32(byType->first);
        const size_t entries = std::min(byType->second.size(), kMaxCount);
        stream->writeUInt16(uint16_t(entries));
        auto entry = byType->second.begin();
        for (size_t e = 0; e < entries; ++e, ++entry) {
            stream->writeString(entry->first);
            stream->writeString(entry->second);
        }
    }
}

bool CKMXContextAudio::readFrom(tessel::IDataInStream* stream) {
    m_switchA = stream->readBool();
    m_readAhead = stream->readBool();
    m_allowedMask = uint64_t(stream->readInt64());
    m_switchB = stream->readBool();
    const uint16_t names = stream->readUInt16();
    for (uint16_t i = 0; i < names; ++i)
        m_pluginNames.push_back(stream->readString());
    const uint16_t types = stream->readUInt16();
    for (uint16_t t = 0; t < types; ++t) {
        const int32_t type = stream->readInt32();
        PluginsByUri& byUri = m_preferredPlugins[type];
        const uint16_t entries = stream->readUInt16();
        for (uint16_t e = 0; e < entries; ++e) {
            String key = stream->readString();
            byUri[key] = stream->readString();
        }
    }
    return true;
}

} // namespace kmx2::audio

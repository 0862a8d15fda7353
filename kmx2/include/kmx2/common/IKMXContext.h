#pragma once

#include "kmx2/common/IBaseDirectories.h"
#include "kmx2/common/ILogManager.h"
#include "tessel/IBase.h"
#include "tessel/IMemoryManager.h"
#include "tessel/ISerializable.h"
#include "tessel/IURI.h"
#include "tessel/P.h"
#include "tessel/String.h"

#include <cstdint>

namespace kmx2::common {

// Media types, as contexts, the handler and plug-ins use them as bits.
enum EMediaType : int32_t {
    MEDIA_VIDEO_SOURCE = 1,
    MEDIA_AUDIO_SOURCE = 2,
    MEDIA_PICTURE = 4,
    MEDIA_VIDEO_FORMAT = 8,
    MEDIA_AUDIO_FORMAT = 16,
    MEDIA_MUXER = 64,
};

// The settings every user of the media framework creates first and hands to the plug-in
// handler, the writers and the plug-ins.
class IKMXContext : public virtual tessel::IBase, public virtual tessel::ISerializable {
public:
    virtual void setMemoryManager(tessel::IMemoryManager* manager) = 0;
    virtual tessel::P<tessel::IMemoryManager> getMemoryManager() = 0;
    virtual void setReadAhead(bool on) = 0;
    virtual bool isReadAhead() = 0;
    virtual void setSwitchA(bool on) = 0;
    virtual bool isSwitchA() = 0;
    virtual tessel::P<IBaseDirectories> getBaseDirectories() = 0;
    virtual tessel::P<ILogManager> getLogManager() = 0;
    virtual void setLogManager(ILogManager* log) = 0;
    // The plug-in remembered for the type and the URI's text, or the empty text.
    virtual tessel::String getPreferredPlugin(int32_t type, tessel::IURI* uri) = 0;
    virtual void setPreferredPlugin(int32_t type, tessel::IURI* uri, const tessel::String& plugin) = 0;
    virtual void addPluginName(const tessel::String& name) = 0;
    virtual int32_t getPluginNameCount() = 0;
    // No range check: callers stay below the count.
    virtual tessel::String getPluginNameAt(int32_t index) = 0;
    virtual void clearPluginNames() = 0;
    virtual void setTempSuffix(const tessel::String& suffix) = 0;
    virtual tessel::String getTempSuffix() = 0;
    // The URI's extension (with its dot) less the temporary suffix at its end.
    virtual tessel::String stripTempSuffix(tessel::IURI* uri) = 0;
    // Every bit of the mask, sign-extended to 64 bits, is allowed.
    virtual bool isAllowed(int32_t mask) = 0;
    virtual void setAllowedMask(int64_t mask) = 0;
    virtual int64_t getAllowedMask() = 0;
    virtual tessel::P<tessel::IBase> getExtra() = 0;
    virtual void setExtra(tessel::IBase* extra) = 0;
    virtual bool isSwitchB() = 0;
    virtual void setSwitchB(bool on) = 0;
};

} // namespace kmx2::common

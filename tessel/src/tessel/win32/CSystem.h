#pragma once

#include "tessel/CObject.h"
#include "tessel/IMutex.h"
#include "tessel/ISystem.h"

#include <atomic>

namespace tessel::win32 {

class CSystem : public CObject, public virtual ISystem {
public:
    CSystem();

    String getLineSeparator() override;
    void requestStop() override;
    bool isStopRequested() override;
    String toNativePath(const IURI& uri, bool allowOther) override;

private:
    P<IMutex> m_mutex;
    std::atomic<bool> m_stopRequested{false};
    String m_lineSeparator;
};

} // namespace tessel::win32

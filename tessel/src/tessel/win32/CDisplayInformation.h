#pragma once

#include "tessel/CObject.h"
#include "tessel/IDisplayInformation.h"
#include "tessel/win32/CDisplaySetting.h"

#include <string>
#include <vector>

namespace tessel::win32 {

// One display: its name, its current mode (all zeros when unknown) and the modes it offers.
class CDisplayInformation : public CObject, public virtual IDisplayInformation {
public:
    // The name is trimmed of spaces at both ends.
    CDisplayInformation(const std::string& name, const SDisplayMode& current, const std::vector<SDisplayMode>& modes);

    String getName() override { return m_name; }
    void getBounds(int32_t& x, int32_t& y, int32_t& width, int32_t& height) override;
    P<IDisplaySetting> getCurrentSetting() override { return m_current; }
    P<IArray> getSettings() override { return m_settings; }

private:
    String m_name;
    SDisplayMode m_currentMode;
    P<IDisplaySetting> m_current;
    P<IArray> m_settings;
};

} // namespace tessel::win32

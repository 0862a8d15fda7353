#include "tessel/win32/CDisplayInformation.h"

#include "tessel/CArray.h"
#include "tessel/stringConv.h"

namespace tessel::win32 {

CDisplayInformation::CDisplayInformation(const std::string& name, const SDisplayMode& current,
                                         const std::vector<SDisplayMode>& modes)
    : m_currentMode(current), m_current(make<CDisplaySetting>(current)), m_settings(newArray(10)) {
    const size_t first = name.find_first_not_of(' ');
    const std::string trimmed = first == std::string::npos ? std::string() : name.substr(first, name.find_last_not_of(' ') - first + 1);
    m_name = fromUTF8(trimmed.c_str(), int32_t(trimmed.size()));
    for (const SDisplayMode& mode : modes)
        m_settings->add(make<CDisplaySetting>(mode).get());
}

void CDisplayInformation::getBounds(int32_t& x, int32_t& y, int32_t& width, int32_t& height) {
    x = m_currentMode.x;
    y = m_currentMode.y;
    width = m_currentMode.width;
    height = m_currentMode.height;
}

} // namespace tessel::win32

#pragma once

#include "tessel/CObject.h"
#include "tessel/win32/IWin32Icon.h"

namespace tessel::win32 {

class CIcon : public CObject, public virtual IWin32Icon {
public:
    CIcon(HICON icon, bool owned);
    ~CIcon() override;

    // 0 × 0 for a handle that names no icon.
    void getSize(int32_t& width, int32_t& height) override;
    void setOwned(bool owned) override;
    bool isOwned() override;
    HICON getHandle() override;

private:
    HICON m_icon;
    bool m_owned;
};

} // namespace tessel::win32

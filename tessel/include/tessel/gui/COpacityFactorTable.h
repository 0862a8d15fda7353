#pragma once

#include "tessel/CObject.h"

#include <cstdint>

namespace tessel::gui {

// Factors for alpha blending: channel = (source * f[a] + target * f[255 - a]) >> 16, so
// alpha 255 keeps the source and 0 the target. Entry i is i * 65536 / 255 + 1.
class COpacityFactorTable : public CObject {
public:
    COpacityFactorTable();

    int32_t operator[](int32_t alpha) const { return m_factors[alpha & 0xFF]; }

    // The process's table.
    static const COpacityFactorTable& get();

private:
    int32_t m_factors[256];
};

} // namespace tessel::gui

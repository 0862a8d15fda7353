#include "tessel/gui/COpacityFactorTable.h"

namespace tessel::gui {

namespace {

// Built during static initialisation, before any thread starts, and only read afterwards.
const COpacityFactorTable& g_table = COpacityFactorTable::get();

} // namespace

COpacityFactorTable::COpacityFactorTable() {
    for (int32_t i = 0; i < 256; ++i)
        m_factors[i] = i * 65536 / 255 + 1;
}

const COpacityFactorTable& COpacityFactorTable::get() {
    static const COpacityFactorTable table;
    return table;
}

} // namespace tessel::gui

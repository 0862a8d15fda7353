#include "tessel/gui/win32/CMouseCursor.h"

#include "tessel/CException.h"

#include <wx/cursor.h>

namespace tessel::gui::win32 {

namespace {

// Arrow, wait, cross, size all, size west-east, size north-south, the two diagonals, the
// three size cursors again, hand.
constexpr wxStockCursor kStandardCursors[12] = {
    wxCURSOR_ARROW,  wxCURSOR_WAIT,   wxCURSOR_CROSS,    wxCURSOR_SIZING,
    wxCURSOR_SIZEWE, wxCURSOR_SIZENS, wxCURSOR_SIZENWSE, wxCURSOR_SIZENESW,
    wxCURSOR_SIZING, wxCURSOR_SIZEWE, wxCURSOR_SIZENS,   wxCURSOR_HAND,
};

} // namespace

int32_t stockCursorOfKind(int32_t kind) {
    if (kind < 0 || kind >= 12)
        throw CInvalidArgError(u"cursor kind out of range", u"stockCursorOfKind", nullptr);
    return kStandardCursors[kind];
}

CMouseCursor::CMouseCursor(int32_t stockKind) : m_stockKind(stockKind) {}

CMouseCursor::CMouseCursor(wxCursor* cursor, bool owned) : m_cursor(cursor), m_owned(owned) {}

CMouseCursor::~CMouseCursor() {
    // A stock cursor made here is this object's own copy of a shared one.
    if (m_owned || m_stockKind != 0)
        delete m_cursor;
}

HCURSOR CMouseCursor::getHandle() {
    if (!m_cursor && m_stockKind != 0)
        m_cursor = new wxCursor(static_cast<wxStockCursor>(m_stockKind));
    return m_cursor;
}

} // namespace tessel::gui::win32

#pragma once

#include "tessel/CObject.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>

namespace graphics {

// Breaks texts into lines that fit a width in pixels for one font.
class CTextWrapper : public tessel::CObject {
public:
    explicit CTextWrapper(const wxFont& font);

    wxString wrap(const wxString& text, int maxWidth);
    wxMemoryDC& getDC() { return m_dc; }

private:
    wxBitmap m_bitmap;
    wxMemoryDC m_dc;
};

// Consecutive numbers from 0.
class CIdGenerator : public tessel::CObject {
public:
    int next() { return m_counter++; }

private:
    int m_counter = 0;
};

} // namespace graphics

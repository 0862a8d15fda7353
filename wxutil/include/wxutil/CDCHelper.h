#pragma once

#include "tessel/CObject.h"
#include "tessel/P.h"

#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <memory>

namespace wxutil {

// One range of a styled text with its own attributes; ranges form a list by start.
class CDCStyleItem : public tessel::CObject {
public:
    CDCStyleItem(int32_t start, int32_t length);

    // Copies every attribute set in `other`; flags are or-ed.
    void merge(const CDCStyleItem& other);
    // Same start, length and next; the set attributes copied.
    tessel::P<CDCStyleItem> clone() const;
    // The end position itself counts as contained.
    bool contains(int32_t position) const;
    // Puts the item into the list that starts here; the result is the list's new head.
    tessel::P<CDCStyleItem> insert(CDCStyleItem* item);

    int32_t getStart() const { return m_start; }
    int32_t getLength() const { return m_length; }
    // start + length; start - 1 for a range to the end of the text.
    int32_t getEnd() const { return m_start + m_length; }
    uint32_t getFlags() const { return m_flags; }
    bool isFlagsSet() const { return m_flagsSet; }
    const wxFont& getFont() const { return m_font; }
    bool isFontSet() const { return m_fontSet; }
    const wxColour& getTextColour() const { return m_textColour; }
    bool isTextColourSet() const { return m_textColourSet; }
    const wxColour& getBackgroundColour() const { return m_backgroundColour; }
    bool isBackgroundColourSet() const { return m_backgroundColourSet; }
    tessel::P<CDCStyleItem> getNext() const { return m_next; }

    void setStart(int32_t start) { m_start = start; }
    void setLength(int32_t length) { m_length = length; }
    void setFlags(uint32_t flags);
    void setFont(const wxFont& font);
    void setTextColour(const wxColour& colour);
    void setBackgroundColour(const wxColour& colour);
    void setNext(CDCStyleItem* next) { m_next = next; }

    static constexpr uint32_t UNDERLINE = 1;
    static constexpr uint32_t STRIKE_THROUGH = 2;

private:
    uint32_t m_flags = 0;
    bool m_flagsSet = false;
    int32_t m_start;
    int32_t m_length;
    wxFont m_font;
    bool m_fontSet = false;
    wxColour m_textColour;
    bool m_textColourSet = false;
    wxColour m_backgroundColour;
    bool m_backgroundColourSet = false;
    tessel::P<CDCStyleItem> m_next;
};

// A text's ranges with their fonts; a new style covers the whole text with defaults.
class CDCStyle : public tessel::CObject {
public:
    CDCStyle();
    void setFont(int32_t start, int32_t length, const wxFont& font);
    tessel::P<CDCStyleItem> getFirst() const { return m_first; }

private:
    tessel::P<CDCStyleItem> m_first;
};

// Measures, wraps, shortens and draws multi-line text; its own memory DC measures
// without a window. Text measuring goes through the protected hooks.
class CDCHelper : public tessel::CObject {
public:
    CDCHelper();
    ~CDCHelper() override;

    wxSize drawText(wxDC& dc, const wxString& text, int x, int y, const wxFont& font, bool measureOnly);
    wxSize drawTextCentered(wxDC& dc, const wxString& text, int x, int y, int areaWidth, const wxFont& font,
                            bool measureOnly);
    wxSize measureText(const wxString& text, const wxFont& font);
    wxString wrapText(const wxString& text, int maxWidth, const wxFont& font);
    wxString ellipsizeLastLine(const wxString& text, int maxWidth, const wxFont& font);
    wxSize drawStyledText(wxDC& dc, const wxString& text, int x, int y, CDCStyle* style, bool measureOnly);
    wxSize drawStyledRun(wxDC& dc, const wxString& text, int x, int y, const CDCStyleItem& item, bool measureOnly);

    wxDC& getDC() { return *m_dc; }

protected:
    virtual wxSize getTextExtent(wxDC& dc, const wxString& text);
    // The widths of every prefix; false when the DC cannot give them.
    virtual bool getPartialTextExtents(wxDC& dc, const wxString& text, wxArrayInt& widths);
    virtual void drawLine(wxDC& dc, const wxString& text, int x, int y);

private:
    wxSize drawLines(wxDC& dc, const wxString& text, int x, int y, int areaWidth, bool centred, const wxFont& font,
                     bool measureOnly);

    wxBitmap m_bitmap;
    std::unique_ptr<wxMemoryDC> m_dc;
};

// The shared helper, made on first use.
tessel::P<CDCHelper>& getDCHelper();

} // namespace wxutil

#include "wxutil/CDCHelper.h"

#include "tessel/CGlobalObjFactory.h"

#include <wx/settings.h>

#include <algorithm>

namespace wxutil {

// ---- CDCStyleItem ----

CDCStyleItem::CDCStyleItem(int32_t start, int32_t length)
    : m_start(start), m_length(length), m_font(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT)),
      m_textColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT)),
      m_backgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)) {}

void CDCStyleItem::setFlags(uint32_t flags) {
    m_flags = flags;
    m_flagsSet = true;
}

void CDCStyleItem::setFont(const wxFont& font) {
    m_font = font;
    m_fontSet = true;
}

void CDCStyleItem::setTextColour(const wxColour& colour) {
    m_textColour = colour;
    m_textColourSet = true;
}

void CDCStyleItem::setBackgroundColour(const wxColour& colour) {
    m_backgroundColour = colour;
    m_backgroundColourSet = true;
}

void CDCStyleItem::merge(const CDCStyleItem& other) {
    if (other.m_flagsSet) {
        m_flags |= other.m_flags;
        m_flagsSet = true;
    }
    if (other.m_fontSet)
        setFont(other.m_font);
    if (other.m_textColourSet)
        setTextColour(other.m_textColour);
    if (other.m_backgroundColourSet)
        setBackgroundColour(other.m_backgroundColour);
}

tessel::P<CDCStyleItem> CDCStyleItem::clone() const {
    tessel::P<CDCStyleItem> copy = tessel::make<CDCStyleItem>(m_start, m_length);
    copy->merge(*this);
    copy->m_next = m_next;
    return copy;
}

bool CDCStyleItem::contains(int32_t position) const {
    return position >= m_start && (m_length == -1 || getEnd() >= position);
}

tessel::P<CDCStyleItem> CDCStyleItem::insert(CDCStyleItem* item) {
    tessel::P<CDCStyleItem> self(this);
    if (!item || item->m_next)
        return self;
    CDCStyleItem& n = *item;
    if (n.m_start == m_start && n.m_length == m_length) {
        merge(n);
        return self;
    }
    const bool openEnded = m_length == -1;
    if (n.m_start >= m_start && n.getEnd() >= m_start &&
        (openEnded || (n.m_start <= getEnd() && n.getEnd() <= getEnd()))) {
        tessel::P<CDCStyleItem> middle = tessel::make<CDCStyleItem>(n.m_start, n.m_length);
        middle->merge(*this);
        middle->merge(n);
        tessel::P<CDCStyleItem> tail;
        if (!openEnded && n.getEnd() == getEnd()) {
            tail = m_next;
        } else {
            tail = clone();
            tail->m_start = n.getEnd();
            if (tail->m_length != -1)
                tail->m_length = getEnd() - n.getEnd();
        }
        middle->m_next = tail;
        if (m_start == n.m_start)
            return middle;
        m_length = n.m_start - m_start;
        m_next = middle;
        return self;
    }
    if (n.m_start == getEnd()) {
        if (m_next)
            m_next = m_next->insert(item);
        return self;
    }
    if (contains(n.m_start)) {
        tessel::P<CDCStyleItem> right = n.clone();
        right->m_start = getEnd();
        right->m_length = n.getEnd() - getEnd();
        if (m_next)
            m_next = m_next->insert(right);
        tessel::P<CDCStyleItem> left = n.clone();
        left->m_length = getEnd() - n.m_start;
        return insert(left);
    }
    if (m_next)
        m_next = m_next->insert(item);
    return self;
}

// ---- CDCStyle ----

CDCStyle::CDCStyle() : m_first(tessel::make<CDCStyleItem>(0, -1)) {}

void CDCStyle::setFont(int32_t start, int32_t length, const wxFont& font) {
    tessel::P<CDCStyleItem> item = tessel::make<CDCStyleItem>(start, length);
    item->setFont(font);
    m_first = m_first ? m_first->insert(item) : item;
}

// ---- CDCHelper ----

namespace {

// Pieces after each "\n", the "\n" kept with its piece.
std::vector<wxString> splitAfter(const wxString& text, wxUniChar separator) {
    std::vector<wxString> pieces;
    wxString piece;
    for (wxUniChar c : text) {
        piece += c;
        if (c == separator) {
            pieces.push_back(piece);
            piece.clear();
        }
    }
    if (!piece.empty())
        pieces.push_back(piece);
    return pieces;
}

void trimTrailing(wxString& text) { text.Trim(true); }

wxString withoutBreaks(wxString text) {
    text.Replace("\n", "");
    return text;
}

} // namespace

CDCHelper::CDCHelper()
    : m_bitmap(100, 100, wxBITMAP_SCREEN_DEPTH), m_dc(std::make_unique<wxMemoryDC>()) {
    m_dc->SelectObject(m_bitmap);
    m_dc->SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
}

CDCHelper::~CDCHelper() {
    m_dc->SelectObject(wxNullBitmap);
    m_dc.reset();
}

wxSize CDCHelper::getTextExtent(wxDC& dc, const wxString& text) { return dc.GetTextExtent(text); }

bool CDCHelper::getPartialTextExtents(wxDC& dc, const wxString& text, wxArrayInt& widths) {
    return dc.GetPartialTextExtents(text, widths) && widths.size() == text.length();
}

void CDCHelper::drawLine(wxDC& dc, const wxString& text, int x, int y) { dc.DrawText(text, x, y); }

wxSize CDCHelper::drawLines(wxDC& dc, const wxString& text, int x, int y, int areaWidth, bool centred,
                            const wxFont& font, bool measureOnly) {
    if (font.IsOk())
        dc.SetFont(font);
    int widest = 0;
    int height = 0;
    size_t start = 0;
    while (start < text.length()) {
        size_t end = text.find('\n', start);
        if (end == wxString::npos)
            end = text.length();
        const wxString line = text.substr(start, end - start);
        const wxSize size = getTextExtent(dc, line);
        if (!measureOnly) {
            const int lineX = centred ? areaWidth / 2 + x - size.x / 2 : x;
            drawLine(dc, line, lineX, y + height);
        }
        widest = std::max(widest, size.x);
        height += size.y;
        start = end + 1;
    }
    return wxSize(widest, height);
}

wxSize CDCHelper::drawText(wxDC& dc, const wxString& text, int x, int y, const wxFont& font, bool measureOnly) {
    return drawLines(dc, text, x, y, 0, false, font, measureOnly);
}

wxSize CDCHelper::drawTextCentered(wxDC& dc, const wxString& text, int x, int y, int areaWidth, const wxFont& font,
                                   bool measureOnly) {
    return drawLines(dc, text, x, y, areaWidth, true, font, measureOnly);
}

wxSize CDCHelper::measureText(const wxString& text, const wxFont& font) {
    return drawText(*m_dc, text, 0, 0, font, true);
}

wxString CDCHelper::wrapText(const wxString& text, int maxWidth, const wxFont& font) {
    if (font.IsOk())
        m_dc->SetFont(font);
    wxString result;
    for (const wxString& line : splitAfter(text, '\n')) {
        int running = 0;
        for (const wxString& word : splitAfter(line, ' ')) {
            const int width = getTextExtent(*m_dc, withoutBreaks(word)).x;
            if (running > 0 && running + width <= maxWidth) {
                result += word;
                running += width;
                continue;
            }
            if (running > 0) {
                trimTrailing(result);
                result += "\n";
                running = 0;
            }
            if (width <= maxWidth) {
                result += word;
                running = width;
                continue;
            }
            // Too wide on its own: as many characters per line as fit, at least one.
            wxString piece;
            for (wxUniChar c : word) {
                if (!piece.empty() && c != '\n' && getTextExtent(*m_dc, withoutBreaks(piece + c)).x > maxWidth) {
                    result += piece;
                    trimTrailing(result);
                    result += "\n";
                    piece.clear();
                }
                piece += c;
            }
            result += piece;
            running = getTextExtent(*m_dc, withoutBreaks(piece)).x;
        }
    }
    trimTrailing(result);
    return result;
}

wxString CDCHelper::ellipsizeLastLine(const wxString& text, int maxWidth, const wxFont& font) {
    if (text.empty())
        return text;
    if (font.IsOk())
        m_dc->SetFont(font);
    wxString trimmed = text;
    trimTrailing(trimmed);
    if (trimmed.empty())
        return trimmed;
    const size_t lastBreak = trimmed.rfind('\n');
    const wxString head = lastBreak == wxString::npos ? wxString() : trimmed.substr(0, lastBreak + 1);
    wxString last = lastBreak == wxString::npos ? trimmed : trimmed.substr(lastBreak + 1);
    const wxString dots = "...";
    const int room = maxWidth - getTextExtent(*m_dc, dots).x;
    if (room <= 0 || last.empty())
        return head;
    if (getTextExtent(*m_dc, last).x <= maxWidth)
        return head + last;
    size_t keep = 0;
    wxArrayInt widths;
    if (getPartialTextExtents(*m_dc, last, widths)) {
        while (keep < widths.size() && widths[keep] <= room)
            ++keep;
    } else {
        keep = last.length();
        while (keep > 0 && getTextExtent(*m_dc, last.substr(0, keep) + dots).x > maxWidth)
            --keep;
    }
    if (keep == 0)
        return head;
    return head + last.substr(0, keep) + dots;
}

wxSize CDCHelper::drawStyledRun(wxDC& dc, const wxString& text, int x, int y, const CDCStyleItem& item,
                                bool measureOnly) {
    const wxColour foreground = dc.GetTextForeground();
    const wxColour background = dc.GetTextBackground();
    const int mode = dc.GetBackgroundMode();
    const wxFont font = dc.GetFont();
    if (item.isTextColourSet())
        dc.SetTextForeground(item.getTextColour());
    if (item.isBackgroundColourSet()) {
        dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
        dc.SetTextBackground(item.getBackgroundColour());
    }
    const wxSize size = drawText(dc, text, x, y, item.getFont(), measureOnly);
    if (!measureOnly && (item.getFlags() & (CDCStyleItem::UNDERLINE | CDCStyleItem::STRIKE_THROUGH))) {
        dc.SetPen(wxPen(*wxRED, 1, wxPENSTYLE_SOLID));
        if (item.getFlags() & CDCStyleItem::UNDERLINE)
            dc.DrawLine(x, y + size.y - 1, x + size.x - 1, y + size.y - 1);
        if (item.getFlags() & CDCStyleItem::STRIKE_THROUGH) {
            const int middle = y + size.y / 2 + 1;
            dc.DrawLine(x, middle, x + size.x - 1, middle);
        }
    }
    dc.SetBackgroundMode(mode);
    dc.SetTextBackground(background);
    dc.SetTextForeground(foreground);
    if (font.IsOk())
        dc.SetFont(font);
    return wxSize(std::max(size.x, 0), std::max(size.y, 0));
}

wxSize CDCHelper::drawStyledText(wxDC& dc, const wxString& text, int x0, int y0, CDCStyle* style, bool measureOnly) {
    if (!style || !style->getFirst())
        return wxSize(0, 0);
    int x = x0;
    int lineY = y0;
    int maxRight = x0;
    int maxBottom = y0;
    const int32_t textLength = static_cast<int32_t>(text.length());
    for (tessel::P<CDCStyleItem> item = style->getFirst(); item; item = item->getNext()) {
        const int minimum = drawStyledRun(dc, "Qq", x, lineY, *item, true).y;
        int lineHeight = 0;
        const int32_t start = std::clamp(item->getStart(), 0, textLength);
        const int32_t end =
            item->getLength() == -1 ? textLength : std::clamp(item->getStart() + item->getLength(), start, textLength);
        for (const wxString& piece : splitAfter(text.substr(start, end - start), '\n')) {
            const wxSize size = drawStyledRun(dc, withoutBreaks(piece), x, lineY, *item, measureOnly);
            x += size.x;
            maxRight = std::max(maxRight, x);
            lineHeight = std::max({minimum, size.y, lineHeight});
            const int lineBottom = lineY + lineHeight;
            maxBottom = std::max(maxBottom, lineBottom);
            if (piece.EndsWith("\n")) {
                lineY = lineBottom;
                lineHeight = 0;
                x = x0;
            }
        }
    }
    return wxSize(maxRight - x0, maxBottom - y0);
}

tessel::P<CDCHelper>& getDCHelper() {
    static char key;
    return tessel::CGlobalObjFactory::access<CDCHelper>(&key, &tessel::createDefault<CDCHelper>);
}

} // namespace wxutil

#include "graphics/CTextWrapper.h"

#include <wx/tokenzr.h>

namespace graphics {

CTextWrapper::CTextWrapper(const wxFont& font) : m_bitmap(200, 200), m_dc(m_bitmap) {
    m_dc.SetFont(font);
}

wxString CTextWrapper::wrap(const wxString& text, int maxWidth) {
    wxString result;
    wxStringTokenizer lines(text, "\n", wxTOKEN_RET_DELIMS);
    while (lines.HasMoreTokens()) {
        const wxString line = lines.GetNextToken();
        wxStringTokenizer words(line, " ,:-?..", wxTOKEN_RET_DELIMS);
        int sum = 0;
        while (words.HasMoreTokens()) {
            const wxString word = words.GetNextToken();
            const int w = m_dc.GetTextExtent(word).GetWidth();
            if (sum + w > maxWidth) {
                result += "\n";
                sum = 0;
            }
            result += word;
            sum += w;
        }
    }
    return result;
}

} // namespace graphics

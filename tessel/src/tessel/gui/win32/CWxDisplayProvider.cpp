#include "tessel/gui/win32/CWxDisplayProvider.h"

#include "tessel/IString.h"
#include "tessel/stringConv.h"

#include <wx/app.h>
#include <wx/display.h>
#include <wx/msgdlg.h>
#include <wx/window.h>

namespace tessel::gui::win32 {

namespace {

wxString wxTextOf(const String& text) {
    if (text->isNull())
        return wxString();
    const String utf8 = toTerminatedUTF8(text);
    return wxString::FromUTF8(reinterpret_cast<const char*>(utf8->getData()), wxString::npos);
}

} // namespace

bool CWxDisplayProvider::readMonitors(std::vector<tessel::win32::SMonitorRecord>& monitors) {
    if (!wxTheApp)
        return true;
    const unsigned int count = wxDisplay::GetCount();
    for (unsigned int i = 0; i < count; ++i) {
        const wxDisplay display(i);
        if (!display.IsOk())
            return false;
        const wxRect rect = display.GetGeometry();
        tessel::win32::SMonitorRecord record;
        record.x = rect.x;
        record.y = rect.y;
        record.width = rect.width;
        record.height = rect.height;
        record.bitsPerPixel = display.GetDepth();
        record.dpi = display.GetPPI().x;
        monitors.push_back(record);
    }
    return true;
}

bool CWxDisplayProvider::readWorkArea(int32_t& x, int32_t& y, int32_t& width, int32_t& height) {
    if (!wxTheApp || wxDisplay::GetCount() == 0)
        return false;
    const wxDisplay primary;
    if (!primary.IsOk())
        return false;
    const wxRect area = primary.GetClientArea();
    x = area.x;
    y = area.y;
    width = area.width;
    height = area.height;
    return true;
}

void CWxDisplayProvider::showMessage(const String& text, const String& caption, void* parent) {
    if (!wxTheApp)
        return;
    wxMessageBox(wxTextOf(text), wxTextOf(caption), wxOK | wxICON_INFORMATION, static_cast<wxWindow*>(parent));
}

} // namespace tessel::gui::win32

#include "tessel/gui/win32/displayFacts.h"

#include "tessel/win32/CDisplayInformation.h"

#include <wx/app.h>
#include <wx/display.h>

namespace tessel::win32 {

namespace {

SDisplayMode modeOf(const wxVideoMode& mode, const wxRect& geometry, int32_t logPixels) {
    SDisplayMode out;
    out.width = mode.GetWidth();
    out.height = mode.GetHeight();
    out.x = geometry.GetX();
    out.y = geometry.GetY();
    out.frequency = mode.GetRefresh();
    out.bitsPerPixel = mode.GetDepth();
    out.logPixels = logPixels;
    return out;
}

} // namespace

std::vector<P<IDisplayInformation>> readDisplays() {
    std::vector<P<IDisplayInformation>> displays;
    // wx asks GTK, which has no display before a GUI application has started.
    if (!wxTheApp || !wxTheApp->IsGUI())
        return displays;
    for (unsigned int i = 0; i < wxDisplay::GetCount(); ++i) {
        const wxDisplay display(i);
        if (!display.IsOk())
            continue;
        const wxRect geometry = display.GetGeometry();
        const int32_t logPixels = display.GetPPI().GetHeight();
        wxVideoMode current = display.GetCurrentMode();
        // Some back ends (GTK) leave the size or the depth of the current mode open; the
        // geometry and the display have them.
        if (current.GetWidth() == 0 || current.GetHeight() == 0)
            current = wxVideoMode(geometry.GetWidth(), geometry.GetHeight(), current.GetDepth(), current.GetRefresh());
        if (current.GetDepth() == 0)
            current = wxVideoMode(current.GetWidth(), current.GetHeight(), display.GetDepth(), current.GetRefresh());
        std::vector<SDisplayMode> modes;
        const wxArrayVideoModes offered = display.GetModes();
        for (size_t m = 0; m < offered.GetCount(); ++m)
            modes.push_back(modeOf(offered[m], wxRect(), logPixels));
        const wxScopedCharBuffer name = display.GetName().utf8_str();
        displays.push_back(make<CDisplayInformation>(std::string(name.data(), name.length()),
                                                     modeOf(current, geometry, logPixels), modes));
    }
    return displays;
}

} // namespace tessel::win32

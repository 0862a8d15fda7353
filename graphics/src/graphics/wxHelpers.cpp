#include "graphics/wxHelpers.h"

#include "wxutil/CAppBase.h"

#include "tessel/gui/scaleByDpi.h"
#include "tessel/wx/toWxString.h"

#include <wx/app.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

namespace graphics {

namespace {

bool isUsable(const wxBitmap& bitmap) {
    return bitmap.IsOk() && bitmap.GetWidth() > 0 && bitmap.GetHeight() > 0;
}

wxMenuItem* appendItem(wxMenu* menu, int id, const wxString& label, const wxString& accelerator,
                       const wxBitmap& bitmap, wxItemKind kind) {
    const wxString text = accelerator.empty() ? label : label + "\t" + accelerator;
    auto* item = new wxMenuItem(menu, id, text, wxString(), kind);
    if (isUsable(bitmap))
        item->SetBitmap(bitmap);
    menu->Append(item);
    return item;
}

} // namespace

wxMenuItem* appendMenuItem(wxMenu* menu, int id, const wxString& label, const wxString& accelerator,
                           const wxBitmap& bitmap) {
    return appendItem(menu, id, label, accelerator, bitmap, wxITEM_NORMAL);
}

wxMenuItem* appendMenuItem(wxMenu* menu, int id, const wxString& label) {
    return appendMenuItem(menu, id, label, wxString(), wxNullBitmap);
}

wxMenuItem* appendMenuItemWithBitmap(wxMenu* menu, int id, const wxString& label, const wxBitmap& bitmap) {
    return appendMenuItem(menu, id, label, wxString(), bitmap);
}

wxMenuItem* appendCheckMenuItem(wxMenu* menu, int id, const wxString& label, const wxString& accelerator,
                                const wxBitmap& bitmap) {
    return appendItem(menu, id, label, accelerator, bitmap, wxITEM_CHECK);
}

wxMenuItem* appendSubMenu(wxMenu* menu, wxMenu* submenu, const wxString& label, const wxBitmap& bitmap) {
    auto* item = new wxMenuItem(menu, wxID_ANY, label, wxString(), wxITEM_NORMAL, submenu);
    if (isUsable(bitmap))
        item->SetBitmap(bitmap);
    menu->Append(item);
    return item;
}

void appendSeparatorOnce(wxMenu* menu) {
    const size_t count = menu->GetMenuItemCount();
    if (count > 0 && menu->FindItemByPosition(count - 1)->IsSeparator())
        return;
    menu->AppendSeparator();
}

wxToolBarToolBase* addToolWithBitmaps(wxToolBar* toolbar, int id, const wxString& label, const wxBitmap& bitmap,
                                      const wxBitmap& disabledBitmap) {
    return addToolWithHelp(toolbar, id, label, wxString(), bitmap, disabledBitmap);
}

wxToolBarToolBase* addToolWithHelp(wxToolBar* toolbar, int id, const wxString& label, const wxString& help,
                                   const wxBitmap& bitmap, const wxBitmap& disabledBitmap) {
    return wxutil::addTool(toolbar, id, label, bitmap, disabledBitmap, help);
}

int scaleForDpi(int length) {
    return tessel::gui::scaleByDpi(length);
}

wxSize scaleSizeForDpi(const wxSize& size) {
    return wxSize(scaleForDpi(size.x), scaleForDpi(size.y));
}

wxWindow* getTopLevelParent(wxWindow* window) {
    for (wxWindow* w = window; w; w = w->GetParent())
        if (w->IsTopLevel())
            return w;
    return nullptr;
}

void dispatchPendingEvents() {
    if (!wxTheApp)
        return;
    while (wxTheApp->Pending())
        wxTheApp->Dispatch();
}

bool isShiftDown() {
    return wxGetKeyState(WXK_SHIFT);
}

bool isAltDown() {
    return wxGetKeyState(WXK_ALT);
}

bool isControlDown() {
    return wxGetKeyState(WXK_CONTROL);
}

wxString toWxStringFromString(const tessel::String& text) {
    return tessel::toWxString(text);
}

} // namespace graphics

#pragma once

#include "tessel/String.h"

#include <wx/bitmap.h>
#include <wx/menu.h>
#include <wx/toolbar.h>
#include <wx/window.h>

namespace graphics {

// Owner-drawn menu items do not exist on wxGTK; the items are plain ones.
wxMenuItem* appendMenuItem(wxMenu* menu, int id, const wxString& label, const wxString& accelerator,
                           const wxBitmap& bitmap);
wxMenuItem* appendMenuItem(wxMenu* menu, int id, const wxString& label);
wxMenuItem* appendMenuItemWithBitmap(wxMenu* menu, int id, const wxString& label, const wxBitmap& bitmap);
wxMenuItem* appendCheckMenuItem(wxMenu* menu, int id, const wxString& label, const wxString& accelerator,
                                const wxBitmap& bitmap);
wxMenuItem* appendSubMenu(wxMenu* menu, wxMenu* submenu, const wxString& label, const wxBitmap& bitmap);
void appendSeparatorOnce(wxMenu* menu);

wxToolBarToolBase* addToolWithBitmaps(wxToolBar* toolbar, int id, const wxString& label, const wxBitmap& bitmap,
                                      const wxBitmap& disabledBitmap);
wxToolBarToolBase* addToolWithHelp(wxToolBar* toolbar, int id, const wxString& label, const wxString& help,
                                   const wxBitmap& bitmap, const wxBitmap& disabledBitmap);

int scaleForDpi(int length);
wxSize scaleSizeForDpi(const wxSize& size);

wxWindow* getTopLevelParent(wxWindow* window);
void dispatchPendingEvents();
bool isShiftDown();
bool isAltDown();
bool isControlDown();

wxString toWxStringFromString(const tessel::String& text);

} // namespace graphics

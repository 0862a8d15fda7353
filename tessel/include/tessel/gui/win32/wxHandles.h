#pragma once

// The native handles of the window layer. On Linux a window handle is the wxWindow that
// stands for the native window, a menu handle the wxMenu, and a cursor a wxCursor.
#include <cstdint>

class wxCursor;
class wxMenu;
class wxWindow;

namespace tessel::gui::win32 {

using HWND = wxWindow*;
using HMENU = wxMenu*;
using HCURSOR = const wxCursor*;
// Themes are not offered on Linux; the handle is always null.
using HTHEME = void*;
using HRESULT = int32_t;

constexpr HRESULT kResultOk = 0;
constexpr HRESULT kResultFail = static_cast<HRESULT>(0x80004005u);

} // namespace tessel::gui::win32

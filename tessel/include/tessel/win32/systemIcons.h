#pragma once

#include "tessel/P.h"
#include "tessel/String.h"
#include "tessel/win32/iconHandles.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tessel {
class IURI;
}

// The system image list. Linux has none, so the layer keeps a process-wide table of
// icon-theme names: "winsysicon:N" is entry N, a list of names tried in order. The first
// entries stand for the standard shell icons (0 unknown file, 1 document, 2 program,
// 3 folder, 4 open folder, 5 to 12 drives, 13 network, 15 computer, 16 printer).
namespace tessel::win32 {

// The entry of the names, added when no entry has the same names. An empty list gives -1.
int32_t addSystemIcon(const std::vector<std::string>& themeNames);
// The names of an entry; empty for an index that names none.
std::vector<std::string> getSystemIconNames(int32_t index);

// The entry of the icon that the desktop shows for a content type ("text/plain"), or -1.
int32_t systemIconOfContentType(const std::string& contentType);

// Draws a theme icon at size × size pixels; false when the theme has no such icon.
using ThemeIconLoader = bool (*)(const std::string& name, int32_t size, SIconImage& image);
// The gui area installs the loader over the desktop's icon theme; until then loading a
// theme icon raises CMethodNotImplementedError.
void setThemeIconLoader(ThemeIconLoader loader);
// A new icon of the first name the theme has, or 0.
HICON loadThemeIcon(const std::vector<std::string>& themeNames, int32_t size);

// "winsysicon:<index>".
P<IURI> makeSystemIconURI(int32_t index);
// "iconfile:<path of the location's URI>#<index>", the location made a URI by the path
// service.
P<IURI> makeIconFileURI(const String& location, int32_t index);

} // namespace tessel::win32

#include "tessel/gui/win32/themeIconLoader.h"

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/thread.h>

namespace tessel::gui::win32 {

bool loadThemeIcon(const std::string& name, int32_t size, tessel::win32::SIconImage& image) {
    // The theme belongs to the running GUI, which only its main thread may ask.
    if (!wxTheApp || !wxThread::IsMain() || name.empty() || size <= 0)
        return false;
    wxLogNull quiet;
    const wxBitmap bitmap =
        wxArtProvider::GetBitmap(wxART_MAKE_ART_ID_FROM_STR(wxString::FromUTF8(name.c_str())), wxART_OTHER,
                                 wxSize(size, size));
    if (!bitmap.IsOk())
        return false;
    wxImage picture = bitmap.ConvertToImage();
    if (!picture.IsOk())
        return false;
    if (picture.GetWidth() != size || picture.GetHeight() != size)
        picture.Rescale(size, size, wxIMAGE_QUALITY_HIGH);
    image.width = size;
    image.height = size;
    const size_t pixels = size_t(size) * size_t(size);
    image.rgba.resize(pixels * 4);
    const unsigned char* rgb = picture.GetData();
    const unsigned char* alpha = picture.HasAlpha() ? picture.GetAlpha() : nullptr;
    for (size_t i = 0; i < pixels; ++i) {
        image.rgba[i * 4] = rgb[i * 3];
        image.rgba[i * 4 + 1] = rgb[i * 3 + 1];
        image.rgba[i * 4 + 2] = rgb[i * 3 + 2];
        image.rgba[i * 4 + 3] = alpha ? alpha[i] : 0xFF;
    }
    return true;
}

} // namespace tessel::gui::win32

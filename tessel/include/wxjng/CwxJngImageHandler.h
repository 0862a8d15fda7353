#pragma once

#include "tessel/P.h"
#include "tessel/gui/format/mng/CJNGSaver.h"
#include "tessel/gui/format/mng/CMNGLoader.h"

#include <wx/image.h>

namespace wxjng {

// wx's image type of JNG files; a value of our own beyond wx's types.
constexpr int kBitmapTypeJng = 1050;

// Loads JNG (and PNG and MNG) images into wxImage through the MNG loader, and saves them
// as JNG with colour at quality 90. Never throws to wxWidgets: failures answer false.
class CwxJngImageHandler : public wxImageHandler {
public:
    CwxJngImageHandler();
    ~CwxJngImageHandler() override;

    bool LoadFile(wxImage* image, wxInputStream& stream, bool verbose = true, int index = -1) override;
    bool SaveFile(wxImage* image, wxOutputStream& stream, bool verbose = true) override;

protected:
    bool DoCanRead(wxInputStream& stream) override;

private:
    tessel::P<tessel::gui::format::mng::CMNGLoader> m_loader;
    tessel::P<tessel::gui::format::mng::CJNGSaver> m_saver;
};

// Adds the handler to wxImage's handlers unless one with the MIME type "image/x-jng" is
// there already.
void registerJngImageHandler();

} // namespace wxjng

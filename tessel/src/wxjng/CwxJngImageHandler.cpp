#include "wxjng/CwxJngImageHandler.h"

#include "wxjng/COutStreamConverter.h"
#include "wxjng/CStreamConverter.h"

#include "tessel/CException.h"
#include "tessel/gui/CRGBAImage.h"
#include "tessel/gui/CRGBAPixelFormat.h"

#include <cstring>
#include <vector>

namespace wxjng {

using namespace tessel;
using namespace tessel::gui;

namespace {

const char kMimeType[] = "image/x-jng";

// Blue, green, red, alpha bytes in memory.
CRGBAPixelFormat formatBGRA() {
    return CRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 24);
}

CRGBAPixelFormat formatRGBA() {
    return CRGBAPixelFormat(32, 8, 0, 8, 8, 8, 16, 8, 24);
}

} // namespace

CwxJngImageHandler::CwxJngImageHandler()
    : m_loader(make<format::mng::CMNGLoader>()), m_saver(make<format::mng::CJNGSaver>()) {
    SetName(wxT("jng ImageHandler"));
    SetExtension(wxT("jng"));
    SetType(static_cast<wxBitmapType>(kBitmapTypeJng));
    SetMimeType(wxString::FromAscii(kMimeType));
}

CwxJngImageHandler::~CwxJngImageHandler() = default;

bool CwxJngImageHandler::DoCanRead(wxInputStream& stream) {
    stream.Reset();
    try {
        P<CStreamConverter> input = make<CStreamConverter>(stream);
        return bool(m_loader->tryLoadImage(input.get(), nullptr, false));
    } catch (const CException&) {
        return false;
    }
}

bool CwxJngImageHandler::LoadFile(wxImage* image, wxInputStream& stream, bool, int) {
    stream.Reset();
    image->Destroy();
    try {
        P<CStreamConverter> input = make<CStreamConverter>(stream);
        P<IImage> loaded = m_loader->tryLoadImage(input.get(), nullptr, false);
        if (!loaded)
            return false;
        CRGBAPixelFormat bgra = formatBGRA();
        P<IImageScan> scan = loaded->tryCreateScan(&bgra, nullptr, false, nullptr);
        if (!scan)
            return false;
        const CSize size = loaded->getSize();
        if (!image->Create(size.width, size.height, true))
            return false;
        image->SetAlpha();
        unsigned char* rgb = image->GetData();
        unsigned char* alpha = image->GetAlpha();
        for (int32_t y = 0; y < size.height && scan->nextRow(); ++y) {
            const uint8_t* row = scan->getRowData(0);
            for (int32_t x = 0; x < size.width; ++x) {
                const size_t at = size_t(y) * size_t(size.width) + size_t(x);
                rgb[at * 3] = row[x * 4 + 2];
                rgb[at * 3 + 1] = row[x * 4 + 1];
                rgb[at * 3 + 2] = row[x * 4];
                alpha[at] = row[x * 4 + 3];
            }
        }
        return true;
    } catch (const CException&) {
        image->Destroy();
        return false;
    }
}

bool CwxJngImageHandler::SaveFile(wxImage* image, wxOutputStream& stream, bool) {
    if (!image || !image->IsOk())
        return false;
    const int width = image->GetWidth();
    const int height = image->GetHeight();
    const unsigned char* rgb = image->GetData();
    const unsigned char* alpha = image->GetAlpha();
    const bool masked = !alpha && image->HasMask();
    const unsigned char maskRed = image->GetMaskRed();
    const unsigned char maskGreen = image->GetMaskGreen();
    const unsigned char maskBlue = image->GetMaskBlue();
    try {
        std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
        for (size_t at = 0; at < size_t(width) * size_t(height); ++at) {
            const uint8_t red = rgb[at * 3];
            const uint8_t green = rgb[at * 3 + 1];
            const uint8_t blue = rgb[at * 3 + 2];
            uint8_t opacity = 255;
            if (alpha)
                opacity = alpha[at];
            else if (masked && red == maskRed && green == maskGreen && blue == maskBlue)
                opacity = 0;
            pixels[at * 4] = red;
            pixels[at * 4 + 1] = green;
            pixels[at * 4 + 2] = blue;
            pixels[at * 4 + 3] = opacity;
        }
        P<CRGBAImage> wrapped = make<CRGBAImage>(pixels.data(), CSize{width, height}, formatRGBA(), 0, false);
        P<COutStreamConverter> output = make<COutStreamConverter>(stream);
        m_saver->save(wrapped.get(), output.get());
        return true;
    } catch (const CException&) {
        return false;
    }
}

void registerJngImageHandler() {
    wxList& handlers = wxImage::GetHandlers();
    for (wxList::compatibility_iterator node = handlers.GetFirst(); node; node = node->GetNext()) {
        auto* handler = static_cast<wxImageHandler*>(node->GetData());
        if (handler->GetMimeType().CompareTo(wxString::FromAscii(kMimeType)) == 0)
            return;
    }
    wxImage::AddHandler(new CwxJngImageHandler());
}

} // namespace wxjng

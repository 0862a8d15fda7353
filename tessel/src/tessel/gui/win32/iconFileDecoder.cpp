#include "tessel/gui/win32/iconFileDecoder.h"

#include <wx/image.h>
#include <wx/log.h>

#include <cstdio>
#include <memory>
#include <mutex>
#include <sys/stat.h>

namespace tessel::gui::win32 {

namespace {

// Icon files are small; these bounds keep a damaged or hostile file from making the
// decoder allocate gigabytes before anything can be checked.
constexpr off_t kMaxFileBytes = 16 * 1024 * 1024;
constexpr uint32_t kMaxSide = 4096;

uint32_t bigEndian(const unsigned char* bytes, int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | bytes[i];
    return value;
}

uint32_t littleEndian(const unsigned char* bytes, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | bytes[i];
    return value;
}

// The picture's size as its header gives it, for the formats whose small files can
// declare huge pictures (PNG, GIF, BMP, JPEG); false when the header says nothing.
bool declaredSize(const std::string& path, uint32_t& width, uint32_t& height) {
    std::unique_ptr<FILE, decltype(&fclose)> file(fopen(path.c_str(), "rb"), &fclose);
    if (!file)
        return false;
    unsigned char head[32] = {};
    const size_t length = fread(head, 1, sizeof head, file.get());
    if (length >= 24 && bigEndian(head, 4) == 0x89504E47u) {
        width = bigEndian(head + 16, 4);
        height = bigEndian(head + 20, 4);
        return true;
    }
    if (length >= 10 && head[0] == 'G' && head[1] == 'I' && head[2] == 'F') {
        width = littleEndian(head + 6, 2);
        height = littleEndian(head + 8, 2);
        return true;
    }
    if (length >= 26 && head[0] == 'B' && head[1] == 'M') {
        width = littleEndian(head + 18, 4);
        const int32_t rows = int32_t(littleEndian(head + 22, 4));
        height = rows < 0 ? uint32_t(-int64_t(rows)) : uint32_t(rows);
        return true;
    }
    if (length >= 2 && head[0] == 0xFF && head[1] == 0xD8) {
        // Walk the segments up to the first start-of-frame.
        if (fseek(file.get(), 2, SEEK_SET) != 0)
            return false;
        unsigned char marker[4];
        while (fread(marker, 1, 4, file.get()) == 4 && marker[0] == 0xFF) {
            const uint32_t segment = bigEndian(marker + 2, 2);
            const unsigned char kind = marker[1];
            if (kind >= 0xC0 && kind <= 0xCF && kind != 0xC4 && kind != 0xC8 && kind != 0xCC) {
                unsigned char frame[5];
                if (fread(frame, 1, 5, file.get()) != 5)
                    return false;
                height = bigEndian(frame + 1, 2);
                width = bigEndian(frame + 3, 2);
                return true;
            }
            if (segment < 2 || fseek(file.get(), long(segment) - 2, SEEK_CUR) != 0)
                return false;
        }
    }
    return false;
}

} // namespace

bool decodeIconFile(const std::string& path, int32_t width, int32_t height, tessel::win32::SIconImage& image) {
    static std::once_flag handlers;
    std::call_once(handlers, [] { wxInitAllImageHandlers(); });

    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxFileBytes)
        return false;
    uint32_t declaredWidth = 0, declaredHeight = 0;
    if (declaredSize(path, declaredWidth, declaredHeight) && (declaredWidth > kMaxSide || declaredHeight > kMaxSide))
        return false;
    // wx reports a failed load through its log, which must not reach the user here.
    wxLogNull quiet;
    wxImage picture;
    if (!picture.LoadFile(wxString::FromUTF8(path.c_str()), wxBITMAP_TYPE_ANY) || !picture.IsOk())
        return false;
    if (width > 0 && height > 0 && (picture.GetWidth() != width || picture.GetHeight() != height))
        picture.Rescale(width, height, wxIMAGE_QUALITY_HIGH);

    image.width = picture.GetWidth();
    image.height = picture.GetHeight();
    const size_t pixels = size_t(image.width) * size_t(image.height);
    image.rgba.resize(pixels * 4);
    const unsigned char* rgb = picture.GetData();
    const unsigned char* alpha = picture.HasAlpha() ? picture.GetAlpha() : nullptr;
    const bool masked = !alpha && picture.HasMask();
    for (size_t i = 0; i < pixels; ++i) {
        uint8_t* out = &image.rgba[i * 4];
        out[0] = rgb[i * 3];
        out[1] = rgb[i * 3 + 1];
        out[2] = rgb[i * 3 + 2];
        if (alpha)
            out[3] = alpha[i];
        else if (masked && out[0] == picture.GetMaskRed() && out[1] == picture.GetMaskGreen() &&
                 out[2] == picture.GetMaskBlue())
            out[3] = 0;
        else
            out[3] = 0xFF;
    }
    return true;
}

} // namespace tessel::gui::win32

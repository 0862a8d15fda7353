#include "tessel/gui/win32/iconFileDecoder.h"

#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/mstream.h>
#include <wx/log.h>

#include <cstdio>
#include <cstring>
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

enum class EIconFormat { eNone, ePng, eIco, eCur, eBmp };

// Icons come as ICO, CUR, BMP or PNG; the signature alone decides, so that content which
// merely looks like another format never reaches that format's decoder.
EIconFormat formatOf(const std::string& bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    if (size >= 8 && bigEndian(data, 4) == 0x89504E47u && bigEndian(data + 4, 4) == 0x0D0A1A0Au)
        return EIconFormat::ePng;
    if (size >= 6 && littleEndian(data, 2) == 0 && (littleEndian(data + 2, 2) == 1 || littleEndian(data + 2, 2) == 2))
        return littleEndian(data + 2, 2) == 1 ? EIconFormat::eIco : EIconFormat::eCur;
    if (size >= 2 && data[0] == 'B' && data[1] == 'M')
        return EIconFormat::eBmp;
    return EIconFormat::eNone;
}

// A PNG whose chunks all lie inside the data and whose picture is of icon size. A chunk
// length past the end would have the decoder checksum gigabytes that are not there.
bool pngFits(const unsigned char* data, size_t size) {
    if (size < 8 + 12 + 13 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return false;
    const uint32_t width = bigEndian(data + 16, 4);
    const uint32_t height = bigEndian(data + 20, 4);
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
        return false;
    for (size_t at = 8; at + 12 <= size;) {
        const uint64_t length = bigEndian(data + at, 4);
        if (length > size - at - 12)
            return false;
        if (std::memcmp(data + at + 4, "IEND", 4) == 0)
            return true;
        at += size_t(length) + 12;
    }
    return false;
}

// A device-independent bitmap header (in BMP files and icon entries) of icon size.
// Icon entries store twice the height: the colour rows and the mask rows.
bool dibFits(const unsigned char* data, size_t size, uint32_t heightFactor) {
    if (size < 40)
        return false;
    const uint32_t headerSize = littleEndian(data, 4);
    if (headerSize < 12 || headerSize > size)
        return false;
    int64_t width, height;
    if (headerSize == 12) {
        width = littleEndian(data + 4, 2);
        height = littleEndian(data + 6, 2);
    } else {
        width = int32_t(littleEndian(data + 4, 4));
        height = int32_t(littleEndian(data + 8, 4));
    }
    if (height < 0)
        height = -height;
    return width > 0 && height > 0 && width <= kMaxSide && height <= int64_t(kMaxSide) * heightFactor;
}

bool bmpFits(const unsigned char* data, size_t size) {
    if (size < 14 + 40)
        return false;
    const uint32_t pixelsAt = littleEndian(data + 10, 4);
    return pixelsAt < size && dibFits(data + 14, size - 14, 1);
}

// Every entry of the directory lies inside the file and holds a PNG or a bitmap of icon size.
bool iconDirectoryFits(const unsigned char* data, size_t size) {
    const uint32_t count = littleEndian(data + 4, 2);
    if (count == 0 || 6 + size_t(count) * 16 > size)
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        const unsigned char* entry = data + 6 + size_t(i) * 16;
        const uint64_t length = littleEndian(entry + 8, 4);
        const uint64_t offset = littleEndian(entry + 12, 4);
        if (offset > size || length > size - offset || length < 8)
            return false;
        const unsigned char* image = data + offset;
        const bool fits = bigEndian(image, 4) == 0x89504E47u ? pngFits(image, size_t(length))
                                                              : dibFits(image, size_t(length), 2);
        if (!fits)
            return false;
    }
    return true;
}

bool fitsIconBounds(EIconFormat format, const std::string& bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    switch (format) {
    case EIconFormat::ePng: return pngFits(data, bytes.size());
    case EIconFormat::eIco:
    case EIconFormat::eCur: return iconDirectoryFits(data, bytes.size());
    case EIconFormat::eBmp: return bmpFits(data, bytes.size());
    case EIconFormat::eNone: break;
    }
    return false;
}

wxBitmapType wxTypeOf(EIconFormat format) {
    switch (format) {
    case EIconFormat::ePng: return wxBITMAP_TYPE_PNG;
    case EIconFormat::eIco: return wxBITMAP_TYPE_ICO;
    case EIconFormat::eCur: return wxBITMAP_TYPE_CUR;
    default: return wxBITMAP_TYPE_BMP;
    }
}

// Only the decoders of the icon formats; wx's others have crashed on damaged files.
void addIconHandlers() {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_BMP))
        wxImage::AddHandler(new wxBMPHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_ICO))
        wxImage::AddHandler(new wxICOHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_CUR))
        wxImage::AddHandler(new wxCURHandler);
}

bool readWhole(const std::string& path, std::string& bytes) {
    std::unique_ptr<FILE, decltype(&fclose)> file(fopen(path.c_str(), "rb"), &fclose);
    if (!file)
        return false;
    char buffer[65536];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        bytes.append(buffer, got);
        if (bytes.size() > size_t(kMaxFileBytes))
            return false;
    }
    return !ferror(file.get());
}

} // namespace

bool decodeIconFile(const std::string& path, int32_t width, int32_t height, tessel::win32::SIconImage& image) {
    static std::once_flag handlers;
    std::call_once(handlers, addIconHandlers);

    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxFileBytes)
        return false;
    std::string bytes;
    if (!readWhole(path, bytes))
        return false;
    const EIconFormat format = formatOf(bytes);
    if (format == EIconFormat::eNone || !fitsIconBounds(format, bytes))
        return false;
    // wx reports a failed load through its log, which must not reach the user here.
    wxLogNull quiet;
    wxMemoryInputStream input(bytes.data(), bytes.size());
    wxImage picture;
    if (!picture.LoadFile(input, wxTypeOf(format)) || !picture.IsOk())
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

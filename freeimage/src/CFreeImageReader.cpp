#include "freeimage/CFreeImageReader.h"

#include "freeimage/CError.h"
#include "freeImageSupport.h"

#include "tessel/ILogManager.h"
#include "tessel/IMemoryBlock.h"
#include "tessel/IPathes.h"
#include "tessel/IString.h"
#include "tessel/IURI.h"
#include "tessel/gui/CRGBAImage.h"
#include "tessel/gui/CRGBAPixelFormat.h"

#include <FreeImage.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace freeimage {

namespace {

constexpr int kJpeg = FIF_JPEG;
constexpr int kNoPixels = FIF_LOAD_NOPIXELS;
// The type detection needs the first bytes only; FreeImage's signatures are far shorter.
constexpr int64_t kDetectionBytes = 64 * 1024;
constexpr double kHalfPi = 1.57079632679489661923;
// Pictures are decoded whole; beyond this many pixels (a 1 GiB picture at 8 bytes a
// pixel) a header's size is not believed.
constexpr int64_t kMaxPixels = int64_t(1) << 27;

int32_t truncated(double value) {
    if (std::isnan(value))
        return 0;
    if (value >= double(INT32_MAX))
        return INT32_MAX;
    if (value <= double(INT32_MIN))
        return INT32_MIN;
    return int32_t(value);
}

double angleOf(int32_t orientation) {
    switch (orientation) {
    case 2:
        return -kHalfPi;
    case 3:
        return 2 * kHalfPi;
    case 4:
        return kHalfPi;
    default:
        return 0;
    }
}

// The text of an ASCII tag, up to its first zero byte and never past its length.
std::string tagText(FITAG* tag) {
    const char* value = static_cast<const char*>(FreeImage_GetTagValue(tag));
    if (!value)
        return {};
    const size_t length = FreeImage_GetTagLength(tag);
    return std::string(value, strnlen(value, length));
}

int64_t decimalOr(const std::string& text, int64_t fallback) {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end != text.data() ? value : fallback;
}

} // namespace

CFreeImageReader::CFreeImageReader(tessel::IMutex* lock, tessel::ILog* log, const void* data, int64_t size)
    : m_lock(lock), m_log(log), m_isMemory(true), m_data(static_cast<const uint8_t*>(data)), m_size(size) {
    if (!m_log)
        m_log = tessel::getLogManager();
}

CFreeImageReader::CFreeImageReader(tessel::IMutex* lock, tessel::ILog* log, const tessel::String& path,
                                   tessel::IMemoryManager* memory)
    : m_lock(lock), m_log(log), m_memory(memory) {
    if (!m_log)
        m_log = tessel::getLogManager();
    tessel::String normalised = path;
    try {
        tessel::P<tessel::IURI> uri = tessel::getPathes()->toURI(path);
        if (uri) {
            tessel::String native = tessel::getPathes()->toNativePath(*uri, false);
            if (native.get() && !native->isNull() && !native->isEmpty())
                normalised = native;
        }
    } catch (...) {
        // The path stays as given.
    }
    m_path = detail::utf8Of(normalised);
}

CFreeImageReader::~CFreeImageReader() {
    try {
        close();
    } catch (...) {
    }
}

std::string CFreeImageReader::describeSource() const {
    if (m_isMemory)
        return "Memory block (" + std::to_string(m_size) + " bytes)";
    std::string path = m_path;
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.rfind("//", 0) == 0)
        return "file:" + path;
    if (path.rfind("/", 0) == 0)
        return "file://" + path;
    return "file:///" + path;
}

void CFreeImageReader::fail(const std::string& text) {
    m_lastError = text;
    m_log->warning(u"CFreeImageReader", detail::stringOf(text));
}

void CFreeImageReader::onError(int format, const char* message) {
    m_freeImageError = std::string(message ? message : "Unknown error") + " @ " + describeSource() + " (" +
                       detail::formatName(format) + ")";
    m_log->warning(u"CFreeImageReader", detail::stringOf(m_freeImageError));
}

tessel::String CFreeImageReader::getFreeImageError() {
    return detail::stringOf(m_freeImageError);
}

tessel::String CFreeImageReader::getLastError() {
    std::string text = m_lastError;
    if (!m_freeImageError.empty())
        text += "\n" + m_freeImageError;
    return detail::stringOf(text);
}

int CFreeImageReader::loadFlags(int format, bool metadataOnly) const {
    if (format == -1)
        return 0;
    int flags = 0;
    if (metadataOnly && FreeImage_FIFSupportsNoPixels(FREE_IMAGE_FORMAT(format)) == 1)
        flags |= kNoPixels;
    if (format == kJpeg) {
        // FreeImage's JPEG size hint sits in the upper 16 bits.
        const int32_t request = std::clamp(std::max(m_targetWidth, m_targetHeight), 0, 0xFFFF);
        flags |= request << 16;
    }
    return flags;
}

bool CFreeImageReader::loadFile(int format, int flags) {
    if ((flags & kNoPixels) == 0 &&
        !acceptsSize(format, [&](int headerFlags) {
            return FreeImage_Load(FREE_IMAGE_FORMAT(format), m_path.c_str(), headerFlags);
        }))
        return false;
    m_bitmap = FreeImage_Load(FREE_IMAGE_FORMAT(format), m_path.c_str(), flags);
    return m_bitmap != nullptr;
}

template <class Load> bool CFreeImageReader::acceptsSize(int format, Load load) {
    // Only formats that can read their header alone are asked first.
    if (FreeImage_FIFSupportsNoPixels(FREE_IMAGE_FORMAT(format)) != 1)
        return true;
    FIBITMAP* header = load(kNoPixels);
    if (!header)
        return true;
    const int64_t width = FreeImage_GetWidth(header);
    const int64_t height = FreeImage_GetHeight(header);
    FreeImage_Unload(header);
    if (width * height <= kMaxPixels)
        return true;
    fail("openInt: Picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels too large for " +
         describeSource());
    return false;
}

int CFreeImageReader::detectFromContent() {
    const int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    int format = -1;
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        const int32_t want = int32_t(std::min<int64_t>(info.st_size, kDetectionBytes));
        tessel::P<tessel::IMemoryBlock> block;
        std::vector<uint8_t> own;
        uint8_t* buffer = nullptr;
        if (m_memory) {
            block = m_memory->allocate(want);
            buffer = block->getData();
        } else {
            own.resize(size_t(want));
            buffer = own.data();
        }
        int32_t filled = 0;
        while (filled < want) {
            const ssize_t got = ::read(fd, buffer + filled, size_t(want - filled));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            filled += int32_t(got);
        }
        if (filled > 0) {
            if (FIMEMORY* stream = FreeImage_OpenMemory(buffer, DWORD(filled))) {
                format = FreeImage_GetFileTypeFromMemory(stream, filled);
                FreeImage_CloseMemory(stream);
            }
        }
    }
    ::close(fd);
    return format;
}

bool CFreeImageReader::openInt(bool metadataOnly) {
    if (m_isMemory) {
        if (!m_data || m_size <= 0)
            return false;
        // FreeImage's memory streams count in 32 bits.
        if (m_size > int64_t(INT32_MAX)) {
            m_format = -1;
            return false;
        }
        m_stream = FreeImage_OpenMemory(const_cast<BYTE*>(m_data), DWORD(m_size));
        if (!m_stream) {
            m_format = -1;
            return false;
        }
        m_format = FreeImage_GetFileTypeFromMemory(m_stream, int(m_size));
        if (m_format == -1) {
            FreeImage_CloseMemory(m_stream);
            m_stream = nullptr;
            return false;
        }
        if (metadataOnly || acceptsSize(m_format, [&](int flags) {
                FreeImage_SeekMemory(m_stream, 0, SEEK_SET);
                return FreeImage_LoadFromMemory(FREE_IMAGE_FORMAT(m_format), m_stream, flags);
            })) {
            FreeImage_SeekMemory(m_stream, 0, SEEK_SET);
            m_bitmap =
                FreeImage_LoadFromMemory(FREE_IMAGE_FORMAT(m_format), m_stream, loadFlags(m_format, metadataOnly));
        }
        if (!m_bitmap) {
            FreeImage_CloseMemory(m_stream);
            m_stream = nullptr;
        }
    } else {
        m_format = FreeImage_GetFileType(m_path.c_str(), 0);
        if (m_format == -1)
            m_format = FreeImage_GetFIFFromFilename(m_path.c_str());
        if (m_format != -1)
            loadFile(m_format, loadFlags(m_format, metadataOnly));
        if (!m_bitmap) {
            m_format = detectFromContent();
            if (m_format != -1)
                loadFile(m_format, loadFlags(m_format, metadataOnly));
        }
    }
    if (!m_bitmap)
        return false;

    m_pictureWidth = int32_t(FreeImage_GetWidth(m_bitmap));
    m_pictureHeight = int32_t(FreeImage_GetHeight(m_bitmap));
    const int32_t request = std::max(m_targetWidth, m_targetHeight);
    m_fullWidth = m_pictureWidth;
    m_fullHeight = m_pictureHeight;
    if (m_format == kJpeg && request > 0) {
        FITAG* tag = nullptr;
        if (FreeImage_GetMetadata(FIMD_COMMENTS, m_bitmap, "OriginalJPEGWidth", &tag) && tag)
            m_fullWidth = truncated(double(decimalOr(tagText(tag), m_pictureWidth)));
        tag = nullptr;
        if (FreeImage_GetMetadata(FIMD_COMMENTS, m_bitmap, "OriginalJPEGHeight", &tag) && tag)
            m_fullHeight = truncated(double(decimalOr(tagText(tag), m_pictureHeight)));
    }
    // A header without pixels cannot be reduced; its size is what the layout needs.
    if (m_format != kJpeg && request > 0 && request < std::max(m_pictureWidth, m_pictureHeight) &&
        FreeImage_HasPixels(m_bitmap)) {
        FIBITMAP* thumbnail = FreeImage_MakeThumbnail(m_bitmap, request, TRUE);
        FreeImage_Unload(m_bitmap);
        m_bitmap = thumbnail;
        if (!m_bitmap)
            fail("openInt: MakeThumbnail failed for " + describeSource());
    }
    return m_bitmap != nullptr;
}

void CFreeImageReader::readTags(FIBITMAP* bitmap, int model) {
    try {
        const FREE_IMAGE_MDMODEL which = FREE_IMAGE_MDMODEL(model);
        if (FreeImage_GetMetadataCount(which, bitmap) == 0)
            return;
        FITAG* tag = nullptr;
        FIMETADATA* walk = FreeImage_FindFirstMetadata(which, bitmap, &tag);
        if (!walk)
            return;
        do {
            const char* key = tag ? FreeImage_GetTagKey(tag) : nullptr;
            if (!key)
                continue;
            const void* value = FreeImage_GetTagValue(tag);
            const size_t length = FreeImage_GetTagLength(tag);
            auto first = [&](auto sample) -> bool {
                if (!value || length < sizeof(sample))
                    return false;
                std::memcpy(&sample, value, sizeof(sample));
                m_numbers[key] = int64_t(sample);
                return true;
            };
            switch (FreeImage_GetTagType(tag)) {
            case FIDT_ASCII:
                m_texts[key] = tagText(tag);
                break;
            case FIDT_BYTE:
                first(uint8_t());
                break;
            case FIDT_SHORT:
                first(uint16_t());
                break;
            case FIDT_LONG:
                first(uint32_t());
                break;
            case FIDT_SBYTE:
                first(int8_t());
                break;
            case FIDT_SSHORT:
                first(int16_t());
                break;
            case FIDT_SLONG:
                first(int32_t());
                break;
            default:
                break;
            }
        } while (FreeImage_FindNextMetadata(walk, &tag));
        FreeImage_FindCloseMetadata(walk);
    } catch (const std::exception& e) {
        fail("std::exception @ readTags for " + describeSource() + "\n" + e.what());
    } catch (...) {
        fail("Unknown exception @ readTags for " + describeSource());
    }
}

void CFreeImageReader::unload() {
    if (m_bitmap) {
        FreeImage_Unload(m_bitmap);
        m_bitmap = nullptr;
    }
}

void CFreeImageReader::open(bool alpha) {
    close();
    m_lock->lock();
    m_lockHeld = true;
    m_alpha = alpha;
    detail::setCurrentListener(this);
    try {
        if (openInt(false)) {
            readTags(m_bitmap, FIMD_EXIF_MAIN);
            readTags(m_bitmap, FIMD_EXIF_EXIF);
            readTags(m_bitmap, FIMD_IPTC);
            const double angle = angleOf(getOrientation()) + m_rotation;
            if (angle != 0) {
                const double degrees = std::trunc(angle * 90.0 / kHalfPi);
                FIBITMAP* turned = FreeImage_Rotate(m_bitmap, degrees, nullptr);
                FreeImage_Unload(m_bitmap);
                m_bitmap = turned;
            }
            if (m_bitmap) {
                const int32_t bytes = int32_t(FreeImage_GetBPP(m_bitmap) / 8);
                const bool plain = FreeImage_GetImageType(m_bitmap) == FIT_BITMAP;
                if (plain && ((!alpha && bytes == 3) || (alpha && bytes == 4))) {
                    m_bytesPerPixel = bytes;
                } else {
                    m_bytesPerPixel = 4;
                    FIBITMAP* converted = FreeImage_ConvertTo32Bits(m_bitmap);
                    FreeImage_Unload(m_bitmap);
                    m_bitmap = converted;
                    if (!m_bitmap)
                        fail("ConvertTo32Bits failed for " + describeSource());
                }
            }
            if (m_bitmap) {
                const int32_t bytes = int32_t(FreeImage_GetBPP(m_bitmap) / 8);
                if (bytes != 3 && bytes != 4) {
                    fail("Convertion to 32 or 24 bit format failed for " + describeSource());
                    unload();
                } else {
                    m_bytesPerPixel = bytes;
                }
            }
        }
    } catch (const std::exception& e) {
        fail("std::exception @ open for " + describeSource() + "\n" + e.what());
        unload();
    } catch (...) {
        fail("Unknown exception @ open for " + describeSource());
        unload();
    }
    computeLayout();
    if (m_bitmap)
        return;
    close();
    throw CError(0, describeSource());
}

void CFreeImageReader::openOnlyMetadata() {
    close();
    m_lock->lock();
    detail::setCurrentListener(this);
    try {
        if (openInt(true)) {
            readTags(m_bitmap, FIMD_EXIF_MAIN);
            readTags(m_bitmap, FIMD_EXIF_EXIF);
            readTags(m_bitmap, FIMD_IPTC);
            computeLayout();
        }
    } catch (const std::exception& e) {
        fail("std::exception @ openOnlyMetadata for " + describeSource() + "\n" + e.what());
    } catch (...) {
        fail("Unknown exception @ openOnlyMetadata for " + describeSource());
    }
    unload();
    detail::clearCurrentListener(this);
    if (m_stream) {
        FreeImage_CloseMemory(m_stream);
        m_stream = nullptr;
    }
    m_lock->unlock();
}

void CFreeImageReader::close() {
    unload();
    detail::clearCurrentListener(this);
    if (m_stream) {
        FreeImage_CloseMemory(m_stream);
        m_stream = nullptr;
    }
    m_bytesPerPixel = m_alpha ? 4 : 3;
    if (m_lockHeld) {
        m_lockHeld = false;
        m_lock->unlock();
    }
}

void CFreeImageReader::setRotation(int32_t orientation) {
    m_rotation = angleOf(orientation);
}

void CFreeImageReader::setRotationAngle(double angle) {
    m_rotation = std::isfinite(angle) ? angle : 0;
}

void CFreeImageReader::setTargetSize(int32_t width, int32_t height, bool enlarge, bool fit) {
    m_targetWidth = width;
    m_targetHeight = height;
    m_enlarge = enlarge;
    m_fit = fit;
}

void CFreeImageReader::setCropRect(double x, double y, double width, double height) {
    m_cropX = x;
    m_cropY = y;
    m_cropWidthFactor = width;
    m_cropHeightFactor = height;
}

void CFreeImageReader::setBorderAlpha(int32_t alpha) {
    m_borderAlpha = uint8_t(alpha & 0xFF);
}

void CFreeImageReader::computeLayout() {
    if (!m_bitmap) {
        m_pictureWidth = m_pictureHeight = 0;
        m_cropLeft = m_cropTop = m_cropWidth = m_cropHeight = 0;
        return;
    }
    m_pictureWidth = int32_t(FreeImage_GetWidth(m_bitmap));
    m_pictureHeight = int32_t(FreeImage_GetHeight(m_bitmap));
    m_cropLeft = truncated(double(m_pictureWidth) * m_cropX);
    m_cropTop = truncated(double(m_pictureHeight) * m_cropY);
    m_cropWidth = truncated(double(m_pictureWidth) * m_cropWidthFactor);
    m_cropHeight = truncated(double(m_pictureHeight) * m_cropHeightFactor);
    if (m_targetWidth <= 0 || m_targetHeight <= 0 || !m_fit) {
        m_targetWidth = m_cropWidth;
        m_targetHeight = m_cropHeight;
    }
    if (m_cropWidth > 0 && m_cropHeight > 0 && m_targetWidth > 0 && m_targetHeight > 0) {
        float scale = std::min(float(m_targetWidth) / float(m_cropWidth), float(m_targetHeight) / float(m_cropHeight));
        if (!m_enlarge)
            scale = std::min(scale, 1.0f);
        // Rounding never lets the picture outgrow the output.
        m_scaledWidth = std::min(m_targetWidth, truncated(std::round(double(float(m_cropWidth) * scale))));
        m_scaledHeight = std::min(m_targetHeight, truncated(std::round(double(float(m_cropHeight) * scale))));
        m_offsetX = (m_targetWidth - m_scaledWidth) / 2;
        m_offsetY = (m_targetHeight - m_scaledHeight) / 2;
    } else {
        m_scaledWidth = m_cropWidth;
        m_scaledHeight = m_cropHeight;
    }
}

int32_t CFreeImageReader::getWidth() {
    return m_targetWidth > 0 && m_targetHeight > 0 ? m_targetWidth : m_cropWidth;
}

int32_t CFreeImageReader::getHeight() {
    return m_targetWidth > 0 && m_targetHeight > 0 ? m_targetHeight : m_cropHeight;
}

SImageRect CFreeImageReader::getImageRect() {
    if (m_scaledWidth > 0 && m_scaledHeight > 0)
        return {m_offsetX, m_offsetY, m_offsetX + m_scaledWidth, m_offsetY + m_scaledHeight};
    return {0, 0, m_targetWidth, m_targetHeight};
}

tessel::String CFreeImageReader::getDateTime() {
    auto found = m_texts.find("DateTimeOriginal");
    if (found == m_texts.end())
        found = m_texts.find("DateTime");
    return detail::stringOf(found == m_texts.end() ? std::string() : found->second);
}

tessel::String CFreeImageReader::getModel() {
    auto found = m_texts.find("Model");
    return detail::stringOf(found == m_texts.end() ? std::string() : found->second);
}

int32_t CFreeImageReader::getOrientation() {
    auto found = m_numbers.find("Orientation");
    if (found == m_numbers.end())
        return 1;
    switch (found->second) {
    case 3:
        return 3;
    case 6:
        return 2;
    case 8:
        return 4;
    default:
        return 1;
    }
}

tessel::P<tessel::gui::IRGBAPixelFormat> CFreeImageReader::getPixelFormat() {
    if (m_bytesPerPixel == 4)
        return tessel::make<tessel::gui::CRGBAPixelFormat>(32, 8, 16, 8, 8, 8, 0, 8, 24);
    return tessel::make<tessel::gui::CRGBAPixelFormat>(24, 8, 16, 8, 8, 8, 0, 0, 0);
}

void CFreeImageReader::copyPixels(uint8_t* buffer, int32_t lineDistance) {
    if (!buffer || lineDistance == 0 || !m_bitmap)
        return;
    const int64_t pixels = std::abs(int64_t(lineDistance)) / m_bytesPerPixel;
    if (pixels < m_targetWidth) {
        // Writing a row would run into the next one, or past the buffer's end.
        m_log->warning(u"CFreeImageReader",
                       detail::stringOf("The given buffer has a line distance of " + std::to_string(pixels) +
                                        " pixels of " + std::to_string(m_bytesPerPixel) + " bytes each. Expected are " +
                                        std::to_string(m_targetWidth) + " pixels."));
        return;
    }
    const int64_t distance = lineDistance;
    const int32_t bpp = m_bytesPerPixel;
    auto fill = [&](int32_t row, int32_t from, int32_t to) {
        uint8_t* pixel = buffer + distance * row + int64_t(from) * bpp;
        for (int32_t x = from; x < to; ++x, pixel += bpp) {
            pixel[0] = pixel[1] = pixel[2] = 0;
            if (bpp == 4)
                pixel[3] = m_borderAlpha;
        }
    };
    for (int32_t y = 0; y < m_targetHeight; ++y) {
        if (y < m_offsetY || y >= m_offsetY + m_scaledHeight) {
            fill(y, 0, m_targetWidth);
        } else {
            fill(y, 0, std::min(m_offsetX, m_targetWidth));
            fill(y, std::max(0, m_offsetX + m_scaledWidth), m_targetWidth);
        }
    }
    if (m_scaledWidth <= 0 || m_scaledHeight <= 0 || m_offsetX < 0 || m_offsetY < 0 ||
        m_offsetX + m_scaledWidth > m_targetWidth || m_offsetY + m_scaledHeight > m_targetHeight)
        return;
    if (bpp == 3)
        copy24(buffer, distance);
    else
        copy32(buffer, distance);
}

void CFreeImageReader::copy24(uint8_t* buffer, int64_t lineDistance) {
    FIBITMAP* cropped = nullptr;
    FIBITMAP* picture = m_bitmap;
    if (m_cropLeft != 0 || m_cropTop != 0 || m_cropWidth != m_pictureWidth || m_cropHeight != m_pictureHeight) {
        cropped = FreeImage_Copy(m_bitmap, m_cropLeft, m_cropTop, m_cropLeft + m_cropWidth, m_cropTop + m_cropHeight);
        if (!cropped) {
            fail("openInt: Crop failed for " + describeSource());
            throw CError(0, describeSource());
        }
        picture = cropped;
    }
    FIBITMAP* scaled = nullptr;
    if (int32_t(FreeImage_GetWidth(picture)) != m_scaledWidth ||
        int32_t(FreeImage_GetHeight(picture)) != m_scaledHeight) {
        // Straight to the output's size: a thumbnail never grows and may round its sides
        // otherwise.
        scaled = FreeImage_Rescale(picture, m_scaledWidth, m_scaledHeight, FILTER_BILINEAR);
        if (!scaled || FreeImage_GetBPP(scaled) != 24) {
            if (scaled)
                FreeImage_Unload(scaled);
            if (cropped)
                FreeImage_Unload(cropped);
            fail("openInt: MakeThumbnail failed for " + describeSource());
            throw CError(0, describeSource());
        }
        picture = scaled;
    }
    const int32_t height = int32_t(FreeImage_GetHeight(picture));
    for (int32_t row = 0; row < m_scaledHeight; ++row) {
        const uint8_t* source = FreeImage_GetScanLine(picture, height - 1 - row);
        uint8_t* destination = buffer + lineDistance * (m_offsetY + row) + int64_t(m_offsetX) * 3;
        std::memcpy(destination, source, size_t(m_scaledWidth) * 3);
    }
    if (scaled)
        FreeImage_Unload(scaled);
    if (cropped)
        FreeImage_Unload(cropped);
}

void CFreeImageReader::copy32(uint8_t* buffer, int64_t lineDistance) {
    // A crop rectangle reaching outside the picture is cut to it.
    const int32_t left = std::clamp(m_cropLeft, 0, m_pictureWidth);
    const int32_t top = std::clamp(m_cropTop, 0, m_pictureHeight);
    const int32_t width = std::clamp(m_cropWidth, 0, m_pictureWidth - left);
    const int32_t height = std::clamp(m_cropHeight, 0, m_pictureHeight - top);
    if (width == 0 || height == 0)
        return;
    std::vector<const uint8_t*> rows(static_cast<size_t>(height));
    for (int32_t r = 0; r < height; ++r)
        rows[size_t(r)] = FreeImage_GetScanLine(m_bitmap, m_pictureHeight - 1 - (top + r)) + int64_t(left) * 4;
    uint8_t* destination = buffer + lineDistance * m_offsetY + int64_t(m_offsetX) * 4;
    if (width == m_scaledWidth && height == m_scaledHeight) {
        for (int32_t r = 0; r < height; ++r)
            std::memcpy(destination + lineDistance * r, rows[size_t(r)], size_t(width) * 4);
        return;
    }
    scaleBilinear(rows.data(), width, height, destination, lineDistance, m_scaledWidth, m_scaledHeight);
}

void CFreeImageReader::scaleBilinear(const uint8_t* const* sourceRows, int32_t sw, int32_t sh, uint8_t* destination,
                                     int64_t lineDistance, int32_t dw, int32_t dh) {
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0)
        return;
    const int64_t stepX = dw > 1 ? (int64_t(sw - 1) << 20) / (dw - 1) : 0;
    const int64_t stepY = dh > 1 ? (int64_t(sh - 1) << 20) / (dh - 1) : 0;
    int64_t positionY = 0;
    for (int32_t y = 0; y < dh; ++y, positionY += stepY) {
        // The steps are rounded down; the last row and column sit on the source's own.
        if (y == dh - 1 && dh > 1)
            positionY = int64_t(sh - 1) << 20;
        const int32_t row = std::min(int32_t(positionY >> 20), sh - 1);
        const int32_t next = std::min(row + 1, sh - 1);
        const uint32_t fy = uint32_t(positionY >> 13) & 127;
        const uint8_t* upper = sourceRows[row];
        const uint8_t* lower = sourceRows[next];
        uint8_t* out = destination + lineDistance * y;
        int64_t positionX = 0;
        for (int32_t x = 0; x < dw; ++x, positionX += stepX, out += 4) {
            if (x == dw - 1 && dw > 1)
                positionX = int64_t(sw - 1) << 20;
            const int32_t column = std::min(int32_t(positionX >> 20), sw - 1);
            const int32_t right = std::min(column + 1, sw - 1);
            const uint32_t fx = uint32_t(positionX >> 13) & 127;
            const uint32_t w00 = (128 - fx) * (128 - fy);
            const uint32_t w01 = fx * (128 - fy);
            const uint32_t w10 = (128 - fx) * fy;
            const uint32_t w11 = fx * fy;
            const uint8_t* t00 = upper + column * 4;
            const uint8_t* t01 = upper + right * 4;
            const uint8_t* t10 = lower + column * 4;
            const uint8_t* t11 = lower + right * 4;
            for (int c = 0; c < 4; ++c)
                out[c] = uint8_t((t00[c] * w00 + t01[c] * w01 + t10[c] * w10 + t11[c] * w11) >> 14);
        }
    }
}

tessel::P<tessel::gui::IImage> CFreeImageReader::createImage() {
    tessel::P<tessel::gui::IRGBAPixelFormat> format = getPixelFormat();
    tessel::P<tessel::gui::CRGBAImage> image =
        tessel::make<tessel::gui::CRGBAImage>(tessel::gui::CSize{m_targetWidth, m_targetHeight}, *format);
    copyPixels(image->getFirstRow(), int32_t(image->getStride()));
    image->setOpaque(m_bytesPerPixel == 3);
    return image;
}

} // namespace freeimage

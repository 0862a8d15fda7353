#include "freeimage/CFreeImageWriter.h"

#include "freeimage/CError.h"
#include "freeImageSupport.h"

#include "tessel/ILogManager.h"
#include "tessel/IPathes.h"
#include "tessel/IString.h"
#include "tessel/gui/CRGBAPixelFormat.h"
#include "tessel/gui/IImageScan.h"

#include <FreeImage.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace freeimage {

namespace {

// The depths tried in turn; the first the format can save is taken.
constexpr int kDepths[] = {32, 24, 16, 15, 8, 4};

FIBITMAP* convertTo(FIBITMAP* bitmap, int depth) {
    switch (depth) {
    case 32:
        return bitmap;
    case 24:
        return FreeImage_ConvertTo24Bits(bitmap);
    case 16:
        return FreeImage_ConvertTo16Bits565(bitmap);
    case 15:
        return FreeImage_ConvertTo16Bits555(bitmap);
    case 8: {
        // FreeImage's own 8-bit conversion of colour pictures is grey; a palette keeps
        // the colours.
        FIBITMAP* colour = FreeImage_ConvertTo24Bits(bitmap);
        if (!colour)
            return nullptr;
        FIBITMAP* palette = FreeImage_ColorQuantize(colour, FIQ_WUQUANT);
        FreeImage_Unload(colour);
        return palette;
    }
    default:
        return FreeImage_ConvertTo4Bits(bitmap);
    }
}

constexpr const char* kSaveFailed = "Please ensure that you have enough free disk space and that the file is not "
                                    "opened in any other application.";

} // namespace

CFreeImageWriter::CFreeImageWriter(tessel::IMutex* lock, tessel::ILog* log) : m_lock(lock), m_log(log) {
    if (!m_log)
        m_log = tessel::getLogManager();
}

CFreeImageWriter::~CFreeImageWriter() {
    detail::clearCurrentListener(this);
}

void CFreeImageWriter::warn(const std::string& text) {
    m_log->warning(u"CFreeImageWriter", detail::stringOf(text));
}

void CFreeImageWriter::onError(int format, const char* message) {
    m_freeImageError = std::string(message ? message : "Unknown error") + " @ " +
                       (m_currentFile.empty() ? std::string("Unknown file") : m_currentFile) + " (" +
                       detail::formatName(format) + ")";
    warn(m_freeImageError);
}

tessel::String CFreeImageWriter::getFreeImageError() {
    return detail::stringOf(m_freeImageError);
}

tessel::String CFreeImageWriter::getLastError() {
    std::string text = m_lastError;
    if (!m_freeImageError.empty())
        text += "\n" + m_freeImageError;
    return detail::stringOf(text);
}

FIBITMAP* CFreeImageWriter::imageToBitmap(tessel::gui::IImage* image, int64_t* byteCount) {
    if (!image)
        throw std::runtime_error("Error creating FreeImage bitmap.");
    const tessel::gui::CSize size = image->getSize();
    FIBITMAP* bitmap = size.width > 0 && size.height > 0
                           ? FreeImage_Allocate(size.width, size.height, 32, 0xFF0000, 0x00FF00, 0x0000FF)
                           : nullptr;
    if (!bitmap)
        throw std::runtime_error("Error creating FreeImage bitmap.");
    if (byteCount)
        *byteCount = int64_t(size.width) * size.height * 4;
    try {
        const bool opaque = image->isOpaque();
        tessel::P<tessel::gui::CRGBAPixelFormat> format =
            tessel::make<tessel::gui::CRGBAPixelFormat>(32, 8, 16, 8, 8, 8, 0, opaque ? 0 : 8, opaque ? 0 : 24);
        tessel::P<tessel::gui::IImageScan> scan = image->createScan(format.get(), nullptr, false, nullptr);
        const size_t rowBytes = size_t(size.width) * 4;
        for (int32_t y = 0; y < size.height; ++y) {
            if (!scan->nextRow()) {
                m_lastError = "Unexpected missing next line in imageToBitmap " + m_currentFile;
                warn(m_lastError);
                break;
            }
            const uint8_t* row = scan->getRowData(0);
            const size_t available = size_t(std::max<int64_t>(0, scan->getRowSize(0)));
            uint8_t* target = FreeImage_GetScanLine(bitmap, size.height - 1 - y);
            std::memcpy(target, row, std::min(rowBytes, available));
            if (opaque) {
                // The scan's fourth byte carries no alpha; the bitmap's says opaque.
                for (int32_t x = 0; x < size.width; ++x)
                    target[x * 4 + 3] = 0xFF;
            }
        }
        bool transparent = false;
        if (!opaque) {
            for (int32_t y = 0; y < size.height && !transparent; ++y) {
                const uint8_t* row = FreeImage_GetScanLine(bitmap, y);
                for (int32_t x = 0; x < size.width; ++x) {
                    if (row[x * 4 + 3] < 255) {
                        transparent = true;
                        break;
                    }
                }
            }
        }
        FreeImage_SetTransparent(bitmap, transparent ? TRUE : FALSE);
    } catch (...) {
        FreeImage_Unload(bitmap);
        throw;
    }
    return bitmap;
}

void CFreeImageWriter::saveImage(tessel::gui::IImage* image, const tessel::IURI& target) {
    m_lock->lock();
    FIBITMAP* bitmap = nullptr;
    bool failed = true;
    try {
        m_currentFile = detail::utf8Of(tessel::getPathes()->toNativePath(target, false));
    } catch (...) {
        m_currentFile.clear();
    }
    const std::string path = m_currentFile;
    detail::setCurrentListener(this);
    try {
        if (path.empty())
            throw std::runtime_error("File extension not supported.");
        int format = FreeImage_GetFileType(path.c_str(), 0);
        if (format == -1) {
            const std::string name = detail::utf8Of(target.getFileName());
            format = FreeImage_GetFIFFromFilename(name.c_str());
        }
        if (format == -1)
            throw std::runtime_error("File extension not supported.");
        bitmap = imageToBitmap(image);
        FIBITMAP* converted = nullptr;
        for (int depth : kDepths) {
            // 32-bit JPEG in FreeImage means CMYK, which a picture with alpha is not.
            if (format == FIF_JPEG && depth == 32)
                continue;
            if (FreeImage_FIFSupportsExportBPP(FREE_IMAGE_FORMAT(format), depth)) {
                converted = convertTo(bitmap, depth);
                break;
            }
        }
        if (!converted)
            throw std::runtime_error(kSaveFailed);
        const int flags = format == FIF_JPEG ? 90 : 0;
        const BOOL saved = FreeImage_Save(FREE_IMAGE_FORMAT(format), converted, path.c_str(), flags);
        if (converted != bitmap)
            FreeImage_Unload(converted);
        if (!saved)
            throw std::runtime_error(kSaveFailed);
        FreeImage_Unload(bitmap);
        bitmap = nullptr;
        failed = false;
    } catch (const std::exception& e) {
        m_lastError = "Exception @ saveImage for " + path + "\n" + e.what();
        warn(m_lastError);
    } catch (...) {
        m_lastError = "Unknown exception @ saveImage for " + path;
        warn(m_lastError);
    }
    detail::clearCurrentListener(this);
    m_currentFile.clear();
    if (bitmap)
        FreeImage_Unload(bitmap);
    m_lock->unlock();
    if (failed)
        throw CError(0, path);
}

} // namespace freeimage

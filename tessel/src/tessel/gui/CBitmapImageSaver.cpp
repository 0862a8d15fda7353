#include "tessel/gui/CBitmapImageSaver.h"

#include "tessel/CException.h"
#include "tessel/CURIError.h"
#include "tessel/IStreamManager.h"
#include "tessel/gui/CRGBAPixelFormat.h"

#include <cstring>
#include <limits>

namespace tessel::gui {

namespace {

constexpr int32_t kHeaderSize = 54;

void put16(uint8_t* at, uint32_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

void put32(uint8_t* at, uint32_t value) {
    for (int k = 0; k < 4; ++k)
        at[k] = static_cast<uint8_t>(value >> (8 * k));
}

} // namespace

bool CBitmapImageSaver::canSave(int32_t type, int32_t, bool) {
    return type == 0;
}

bool CBitmapImageSaver::trySave(IImage* image, IOutStream* stream, int32_t, int32_t, bool) {
    if (!image || !stream)
        throw CInvalidArgError(image ? u"stream" : u"image", u"CBitmapImageSaver::trySave");
    const CSize size = image->getSize();
    const int64_t rowBytes = static_cast<int64_t>(size.width) * 4;
    const int64_t dataSize = rowBytes * size.height;
    // The header's size fields are 32-bit, and a row goes out in one write.
    if (dataSize + kHeaderSize > std::numeric_limits<int32_t>::max())
        throw CError(u"The image is too large.");

    uint8_t header[kHeaderSize] = {};
    header[0] = 'B';
    header[1] = 'M';
    put32(header + 2, static_cast<uint32_t>(kHeaderSize + dataSize));
    put32(header + 10, kHeaderSize);
    put32(header + 14, 40);
    put32(header + 18, static_cast<uint32_t>(size.width));
    put32(header + 22, static_cast<uint32_t>(size.height));
    put16(header + 26, 1);
    put16(header + 28, 32);
    put32(header + 34, static_cast<uint32_t>(dataSize));
    put32(header + 38, 2835);
    put32(header + 42, 2835);

    CRGBAPixelFormat bgra(32, 8, 16, 8, 8, 8, 0, 8, 24);
    P<IImageScan> scan = image->createScan(&bgra, nullptr, true, nullptr);
    stream->write(header, kHeaderSize);
    // Bottom row first, as a positive height asks.
    for (int32_t y = size.height - 1; y >= 0; --y) {
        scan->reset();
        if (scan->skipRows(y + 1) != y + 1 || scan->getRowSize(0) < rowBytes)
            throw CError(u"The image delivered fewer pixels than its size.");
        stream->write(scan->getRowData(0), static_cast<int32_t>(rowBytes));
    }
    return true;
}

bool CBitmapImageSaver::trySave(IImage* image, const IURI& uri, int32_t type, int32_t option, bool flag) {
    P<IOutStream> stream = getStreamManager()->createOutStream(uri, eShareExclusive, eCreateAlways, false);
    const bool written = trySave(image, stream.get(), type, option, flag);
    stream->close();
    return written;
}

void CBitmapImageSaver::save(IImage* image, IOutStream* stream, int32_t type, int32_t option, bool flag) {
    if (!trySave(image, stream, type, option, flag))
        throw CFileFormatNotSupportedError(stream ? stream->getURI().get() : nullptr);
}

void CBitmapImageSaver::save(IImage* image, const IURI& uri, int32_t type, int32_t option, bool flag) {
    if (!trySave(image, uri, type, option, flag))
        throw CFileFormatNotSupportedError(&uri);
}

} // namespace tessel::gui

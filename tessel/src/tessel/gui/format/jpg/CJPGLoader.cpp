#include "tessel/gui/format/jpg/CJPGLoader.h"

#include "tessel/CArray.h"
#include "tessel/CException.h"
#include "tessel/CFileCorruptedError.h"
#include "tessel/CURIError.h"
#include "tessel/ISeekableInStream.h"
#include "tessel/IStreamManager.h"
#include "tessel/cast.h"
#include "tessel/gui/CRGBAImage.h"

#include "jpegDecompress.h"

#include <cstring>

namespace tessel::gui::format::jpg {

namespace {

bool hasJpegExtension(const IURI& uri) {
    return uri.isExtension(String(u".jpg")) || uri.isExtension(String(u".jpeg"));
}

// A seekable stream must start with the start-of-image marker; it is left where it was.
bool startsLikeJpeg(IInStream* stream) {
    auto* seekable = queryCast<ISeekableInStream>(stream);
    if (!seekable)
        return true;
    const int64_t position = seekable->getPosition();
    uint8_t marker[2] = {0, 0};
    const int32_t got = seekable->read(marker, 2);
    seekable->seek(position);
    return got == 2 && marker[0] == 0xFF && marker[1] == 0xD8;
}

} // namespace

P<IImage> CJPGLoader::tryLoad(IInStream* stream, IValueList*, bool) {
    if (!stream)
        throw CInvalidArgError(u"stream", u"CJPGLoader::tryLoad");
    if (!startsLikeJpeg(stream))
        return nullptr;
    DecodedJpeg decoded;
    switch (jpegDecompress(stream, CRGBAImage::kMaxBufferSize, decoded)) {
    case EJpegResult::eTooLarge:
        throw CError(u"The image is too large.");
    case EJpegResult::eFailed:
        throw CFileCorruptedError(stream->getURI().get());
    case EJpegResult::eDecoded:
        break;
    }
    if (decoded.components == 4) {
        // Each colour byte scaled by the fourth (black) byte, as libjpeg gives CMYK.
        for (size_t i = 0; i + 3 < decoded.pixels.size(); i += 4) {
            const uint32_t k = decoded.pixels[i + 3];
            for (size_t c = 0; c < 3; ++c)
                decoded.pixels[i + c] = uint8_t(decoded.pixels[i + c] * k / 255);
            decoded.pixels[i + 3] = 255;
        }
    }
    const CRGBAPixelFormat format = decoded.components == 4 ? CRGBAPixelFormat(32, 8, 0, 8, 8, 8, 16, 0, 24)
                                                            : CRGBAPixelFormat(24, 8, 0, 8, 8, 8, 16, 0, 0);
    P<CRGBAImage> image = make<CRGBAImage>(CSize{decoded.width, decoded.height}, format);
    const int64_t rowBytes = int64_t(decoded.width) * decoded.components;
    for (int32_t y = 0; y < decoded.height; ++y)
        std::memcpy(image->getFirstRow() + y * image->getStride(), decoded.pixels.data() + y * rowBytes,
                    size_t(rowBytes));
    return image;
}

P<IImage> CJPGLoader::tryLoad(const IURI& uri, IValueList* options, bool flag) {
    if (!hasJpegExtension(uri))
        return nullptr;
    P<IInStream> stream = getStreamManager()->createInStream(uri, eShareRead);
    return tryLoad(stream.get(), options, flag);
}

P<IImage> CJPGLoader::load(IInStream* stream, IValueList* options, bool flag) {
    if (P<IImage> image = tryLoad(stream, options, flag))
        return image;
    throw CFileFormatNotSupportedError(stream->getURI().get());
}

P<IImage> CJPGLoader::load(const IURI& uri, IValueList* options, bool flag) {
    if (!hasJpegExtension(uri))
        throw CFileFormatNotSupportedError(&uri);
    P<IInStream> stream = getStreamManager()->createInStream(uri, eShareRead);
    return load(stream.get(), options, flag);
}

P<IConstEnum> CJPGLoader::getExtensions() {
    P<IArray> list = make<CArray>(10);
    list->add(String(u".jpg").get());
    list->add(String(u".jpeg").get());
    return list->getConstEnum();
}

} // namespace tessel::gui::format::jpg
